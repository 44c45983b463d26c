// Inside the emulated PC: the state of its devices and the calls between them.
//
// Only platform/*.cpp include this. Everything is single-threaded: the program, its interrupt
// handlers and the host hooks all run on the thread that calls into the machine.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"

namespace pc::dev {

constexpr uint32_t MEGABYTE = 1u << 20;
constexpr uint32_t WINDOW_SIZE = 65536;
constexpr uint16_t PROGRAM_CODE_SELECTOR = 0x00A7;
constexpr uint16_t EXTENDER_CODE_SELECTOR = 0x00F0;  // the extender's default handlers

// ---- Memory (memory.cpp) ----
extern std::vector<uint8_t> low_memory;  // the first megabyte
void reset_memory();
void reset_heap_use();
// Video bus time for bytes moved through the window (at the profile's throughput).
void charge_bus(std::size_t bytes);

// ---- The processor (processor.cpp) ----
void reset_processor();
// Charges picoseconds of emulated time; what is left below a nanosecond carries over.
void charge_ps(uint64_t picoseconds);
// One report of work, for the busy hook's turn (machine.h).
void count_work();
// Picoseconds that bytes take at the processor's memory throughput, and on the video bus.
uint64_t memory_ps(std::size_t bytes);
uint64_t bus_ps(std::size_t bytes);
// Fills bytes (a multiple of 4) with copies of a 32-bit word.
void fill_words(uint8_t* destination, uint32_t value, std::size_t bytes);

// ---- Time and interrupt delivery (clock.cpp, interrupts.cpp) ----
// The values before power-on are those of power-on in text mode, so that a machine call made
// before it (a test that forgot it) still sees time pass instead of stalling.
struct Clock {
  uint64_t now = 0;               // emulated ns since power-on
  uint64_t next_tick = 54'925'401;     // time of the next timer tick
  uint64_t tick_index = 1;             // the number of the next tick
  uint64_t frame_start = 0;       // start of the current display frame (its retrace begins here)
  uint64_t frame_period = 14'285'714;  // ns per frame at the current mode's refresh
  uint64_t next_frame = 14'285'714;
  uint64_t next_wake = NO_WAKE;   // when the owner's wake hook is due
  // Real-time mode: the emulated clock follows the host's from an anchor, at a rate (emulated
  // per host second; 0 leaves it unpaced, as fast as the host computes).
  int64_t wall_origin_ns = 0;     // host clock at the anchor
  uint64_t anchor_now = 0;        // emulated time at the anchor
  double rate = 1.0;
};
extern Clock clock;
void reset_clock();
// Charges emulated time for work the program did, then brings the machine up to date.
void charge(uint64_t ns);
// Runs time forward to the given moment, processing every event on the way in order.
void run_until(uint64_t moment);
// Delivers pending interrupts if the program has them enabled and is not inside a handler.
void deliver_pending();
void on_refresh_change();  // the mode's refresh rate changed
uint64_t retrace_length();

struct ProgramRoutine {
  InterruptRoutine interrupt = nullptr;
  MouseEventRoutine mouse = nullptr;
  bool operator==(const ProgramRoutine&) const = default;
};

struct InterruptState {
  bool enabled = true;
  int handler_depth = 0;
  std::array<FarPointer, 256> vectors{};
  std::vector<ProgramRoutine> routines;  // code offset -> routine, see code_offset()
};
extern InterruptState irq;
void reset_interrupts();

// ---- The interrupt controller (interrupt_controller.cpp) ----
constexpr uint8_t IRQ_TIMER = 0;
constexpr uint8_t IRQ_KEYBOARD = 1;
constexpr uint8_t IRQ_MOUSE = 4;  // a serial mouse on COM1
struct InterruptController {
  uint8_t irr = 0;  // requests latched, one per line
  uint8_t isr = 0;  // lines in service, until their end of interrupt
  uint8_t imr = 0;  // masked lines
  bool read_isr = false;  // port 20h reads the ISR instead of the IRR
};
extern InterruptController pic;
void reset_interrupt_controller();
void raise_irq(uint8_t line);
void end_of_interrupt();  // non-specific: the highest-priority line in service
// The line the controller would hand to the processor now (-1 for none), and taking it.
int next_interrupt_request();
bool interrupt_request_waiting();
int acknowledge_interrupt();
bool interrupt_controller_port_read(uint16_t port, uint8_t& value);
bool interrupt_controller_port_write(uint16_t port, uint8_t value);
bool is_program_routine(FarPointer p);
void call_interrupt_routine(FarPointer p);
void call_mouse_routine(FarPointer p, const Registers& regs);

// ---- Video (vga_ports.cpp, svga_adapter.cpp, video_window.cpp, video_bios.cpp) ----
struct Video {
  std::vector<uint8_t> vram;           // video memory plus a guard bank
  uint32_t vram_size = 0;              // without the guard
  std::array<uint8_t, 768> dac{};
  uint8_t dac_address = 0;             // the DAC's one address register
  uint8_t dac_step = 0;                // red, green or blue of the entry in transfer
  uint8_t dac_state = 0;               // 0 after a write address, 3 after a read address
  std::array<uint8_t, 3> dac_read_latch{}, dac_write_latch{};
  uint8_t seq_index = 0, gr_index = 0;
  std::array<uint8_t, 256> seq{}, gr{};
  // Where the window's two 32 KB halves (offsets 0 and 8000h) load from and store to, in bytes of
  // video memory; a card with one window keeps each second half 32 KB after the first.
  std::array<uint32_t, 2> load_base{0, 0x8000}, store_base{0, 0x8000};
  uint32_t mirrored = 0;               // bytes past the end that mirror the start (see place_window)
  DisplayMode mode;
  std::vector<uint8_t> blank_window;   // what loads give outside graphics modes (0xFF)
  std::vector<uint8_t> lost_stores;    // where stores go outside graphics modes
  std::vector<uint16_t> bios_calls;
  std::array<uint8_t, 768> power_on_dac{};
  uint8_t cursor_row = 0, cursor_col = 0;
};
extern Video video;
void reset_video();
void place_window();  // point loads and stores through the window where the card decodes them
void fold_mirror();
// One window: loads from video memory at `read`, stores to `write` (bytes).
void set_window_bases(uint32_t read, uint32_t write);
// Two halves: offsets 0-7FFFh at `low`, 8000h-FFFFh at `high`, loads and stores alike.
void set_window_halves(uint32_t low, uint32_t high);
bool video_port_read(uint16_t port, uint8_t& value);
bool video_port_write(uint16_t port, uint8_t value);
void video_bios(Registers& regs, uint16_t& es);
// INT 10h function 00h, and the mode it sets (video_bios.cpp).
bool set_bios_mode(uint8_t number, bool clear);
void enter_mode(uint16_t number, bool graphics, uint16_t width, uint16_t height, bool clear);
// Where the video BIOS ROM is, or 0 when there is none.
uint32_t video_rom_address();
// The VESA BIOS Extensions (vbe_bios.cpp): INT 10h AH = 4Fh, and their tables in the ROM.
void vbe_bios(Registers& regs, uint16_t es);
void write_vbe_rom_data(uint8_t* rom);
void start_in_text_mode();  // the ROM image and the power-on mode 3
// DOS's console output through the BIOS teletype (console_output.cpp): in a text mode the bytes
// appear at the cursor, which moves on; newline, carriage return, backspace, tab and bell act as
// on the console, and the screen scrolls at the bottom.
void console_output(const char* text);

// ---- DPMI (dpmi.cpp) ----
void reset_dpmi();
void dpmi(Registers& regs, void* es_edi);

// ---- Keyboard controller and BIOS keyboard (keyboard.cpp) ----
void reset_keyboard();
bool keyboard_port_read(uint16_t port, uint8_t& value);
bool keyboard_port_write(uint16_t port, uint8_t value);
void keyboard_interrupt();  // IRQ 1: vector 09h, or the BIOS's handler while that is the original

// ---- Mouse driver (mouse_driver.cpp) ----
void reset_mouse();
void mouse_int33(Registers& regs, SegmentRegisters* sregs);
void mouse_interrupt();  // IRQ 4: the driver takes one packet
bool mouse_handler_is_original();  // no event routine of the program is installed

// ---- Machine-wide (machine.cpp) ----
struct Host {
  Profile profile;
  std::function<void()> frame_hook;
  bool in_frame_hook = false;
  std::function<void()> wake_hook;
  bool in_wake_hook = false;
  std::function<void()> busy_hook;
  bool in_busy_hook = false;
  uint32_t work_since_busy_hook = 0;
  Counters counters;
  std::string stdout_text;
  bool stdout_echo = true;
  int fail_allocation_in = -1;
  std::size_t live_allocations = 0;
};
extern Host host;

}  // namespace pc::dev
