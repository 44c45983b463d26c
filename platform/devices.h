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

// ---- Time and interrupt delivery (clock.cpp, interrupts.cpp) ----
struct Clock {
  uint64_t now = 0;               // emulated ns since power-on
  uint64_t next_tick = 0;         // time of the next timer tick
  uint64_t tick_index = 0;        // ticks so far
  uint64_t frame_start = 0;       // start of the current display frame (its retrace begins here)
  uint64_t frame_period = 0;      // ns per frame at the current mode's refresh
  uint64_t next_frame = 0;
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
  uint32_t pending_ticks = 0;  // timer ticks not yet delivered
  std::array<FarPointer, 256> vectors{};
  std::vector<ProgramRoutine> routines;  // code offset -> routine, see code_offset()
};
extern InterruptState irq;
void reset_interrupts();
bool is_program_routine(FarPointer p);
void call_interrupt_routine(FarPointer p);
void call_mouse_routine(FarPointer p, const Registers& regs);

// ---- Video (vga_dac.cpp, svga_adapter.cpp, video_bios.cpp) ----
struct Video {
  std::vector<uint8_t> vram;           // video memory plus a guard bank
  uint32_t vram_size = 0;              // without the guard
  std::array<uint8_t, 768> dac{};
  uint8_t dac_read_index = 0, dac_write_index = 0, dac_read_step = 0, dac_write_step = 0;
  uint8_t dac_state = 0;               // 0 after a write index, 3 after a read index
  uint8_t seq_index = 0, gr_index = 0, ati_index = 0;
  std::array<uint8_t, 256> seq{}, gr{}, ati{};
  uint8_t reg_3cd = 0;
  uint32_t read_bank = 0, write_bank = 0;
  uint32_t vbe_window_a = 0, vbe_window_b = 0;
  DisplayMode mode;
  std::vector<uint8_t> dead_window;    // what the window shows outside graphics modes
  std::vector<uint16_t> bios_calls;
  std::array<uint8_t, 768> power_on_dac{};
  uint8_t cursor_row = 0, cursor_col = 0;
};
extern Video video;
void reset_video();
void place_window();  // point the window at the write bank (or the dead page)
void set_banks(uint32_t read, uint32_t write);
bool video_port_read(uint16_t port, uint8_t& value);
bool video_port_write(uint16_t port, uint8_t value);
void video_bios(Registers& regs, uint16_t& es);
void vbe_window_control(Registers& regs);
void start_in_text_mode();  // the ROM image and the power-on mode 3

// ---- DPMI (dpmi.cpp) ----
void reset_dpmi();
void dpmi(Registers& regs, void* es_edi);

// ---- Keyboard controller and BIOS keyboard (keyboard.cpp) ----
void reset_keyboard();
bool keyboard_port_read(uint16_t port, uint8_t& value);
bool keyboard_port_write(uint16_t port, uint8_t value);
bool keyboard_pending();
void keyboard_deliver();

// ---- Mouse driver (mouse_driver.cpp) ----
void reset_mouse();
void mouse_int33(Registers& regs, SegmentRegisters* sregs);
bool mouse_pending();
void mouse_deliver();
bool mouse_handler_is_original();  // no event routine of the program is installed

// ---- Machine-wide (machine.cpp) ----
struct Host {
  Profile profile;
  std::function<void()> frame_hook;
  bool in_frame_hook = false;
  Counters counters;
  std::string stdout_text;
  bool stdout_echo = true;
  int fail_allocation_in = -1;
  std::size_t live_allocations = 0;
};
extern Host host;

}  // namespace pc::dev
