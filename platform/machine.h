// The emulated PC as its owner sees it: the host (frontends, the script runner) and the tests.
//
// The program itself never includes this; it reaches the machine through pc.h only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pc {

// The SVGA chipset families the adapter model can be, and a plain VGA with no SVGA extensions.
enum class Chipset : uint8_t { et4000, et3000, cirrus, paradise, ahead, trident, genoa, poach, ati, vga };

// Name used on the command line and in the window title ("et4000", ..., "vga").
const char* chipset_name(Chipset chipset);
bool chipset_from_name(const std::string& name, Chipset& chipset);
// The text that the chipset's video BIOS ROM carries, as the detection looks for it.
const char* chipset_rom_signature(Chipset chipset);

// The processor of the machine, as the cost of the program's own work: the runtime's copies and
// fills in plain memory at its memory throughput, and the loops that report their work with
// pc::cpu_work at so many clock cycles per unit. A clock of 0 is the host's own speed: the
// program's work costs nothing.
struct Processor {
  uint32_t clock_khz = 66'000;                      // a 486DX2-66
  uint32_t memory_bytes_per_second = 25'000'000;    // rep movsd / rep stosd through the cache to DRAM
  uint16_t stepped_pixel_cycles = 64;               // pc::Work::stepped_pixels
  uint16_t masked_pixel_cycles = 7;                 // pc::Work::masked_pixels
  uint16_t decoded_byte_cycles = 10;                // pc::Work::decoded_bytes
  bool operator==(const Processor&) const = default;
};

struct Profile {
  Chipset chipset = Chipset::et4000;
  // The VESA BIOS Extensions are present (4F00h answers 004Fh), and the VBE modes they refuse.
  bool vbe = true;
  std::vector<uint16_t> vbe_refused_modes;
  // Where the video BIOS ROM sits (0xC0000, 0xD0000 or 0xE0000), or 0 for no ROM at all.
  uint32_t rom_address = 0xC0000;
  // The ROM's identification text; empty means the chipset's own signature.
  std::string rom_signature;
  bool custom_rom_signature = false;
  // Conventional memory that DPMI function 0100h can hand out, in KB.
  uint32_t conventional_kb = 512;
  bool mouse = true;
  uint32_t vram_kb = 2048;
  // Extended memory the DOS extender's heap can hand out, in KB.
  uint32_t heap_kb = 16 * 1024;
  // Real time: the emulated clock keeps pace with the host clock. Virtual time: the clock moves
  // only by the modelled cost of what the program does, and jumps ahead when the program idles,
  // so runs are fast and repeat exactly.
  bool real_time = false;
  // Video bus throughput for transfers through the video window (bytes per second); 0 makes
  // them free. 16-bit ISA cards of the era moved 2 to 4 MB/s.
  uint32_t video_bus_bytes_per_second = 3'000'000;
  // Cost of one port access in nanoseconds (an ISA bus cycle is about a microsecond).
  uint32_t port_access_ns = 1000;
  // The processor: what the program's own work costs (see Processor). The default is a 486.
  Processor processor;
  bool operator==(const Profile&) const = default;
};

// Powers the machine on with a profile: memory, devices, vectors and time all start afresh.
void power_on(const Profile& profile);
const Profile& profile();

// ---- Time -----------------------------------------------------------------------------------

// Emulated nanoseconds since power-on.
uint64_t now_ns();
// Lets emulated time pass (delivering whatever falls due), as if the program waited.
void advance_ns(uint64_t ns);
// Real-time mode: from this moment the emulated clock runs at `rate` times the host clock (1 is
// real time, 0 drops the pacing: the machine runs as fast as the host computes it). Host time
// that passed before the call is never caught up, so calling it after the machine was held (a
// pause) resumes from where the clock stood. Virtual time ignores the rate.
void set_time_rate(double rate);
double time_rate();
// Changes the video bus figures of the running machine (see Profile): from the next transfer
// on, the window and the ports cost what the new bus takes.
void set_bus_speed(uint32_t video_bus_bytes_per_second, uint32_t port_access_ns);

// Called at the start of every modelled vertical retrace (about 60 Hz in graphics modes, 70 Hz in
// text mode), from inside whatever machine call crossed that moment. Frontends present the screen
// and take host input here; the script runner feeds its commands. The hook must not call into the
// program, only into this interface.
void set_frame_hook(std::function<void()> hook);

// Called at the moment last asked for with wake_at(), from inside whatever machine call crosses
// it, like the frame hook: input played against emulated time (the script runner) reaches the
// keyboard controller and the mouse at its own moment, not at the next retrace. The hook asks
// for its next moment itself; NO_WAKE asks for none.
constexpr uint64_t NO_WAKE = ~uint64_t{0};
void set_wake_hook(std::function<void()> hook);
void wake_at(uint64_t moment_ns);

// Called every few thousand units of the program's work (however little emulated time they
// cost), from inside whatever machine call reported them, like the frame hook: a frontend that
// shares its thread with others (the page in the browser) can note that it is due back in the
// middle of long work between two retraces, and give it back at the yield hook below. The hook
// must not change the machine's state.
void set_busy_hook(std::function<void()> hook);

// Called once after each request_yield(), at the end of the next of the program's calls that
// look at the time or wait (clock_hundredths, delay_ms, idle) or report work (cpu_work) while
// none of the machine's own calls is under way beneath it: not in an interrupt handler the
// machine called, nor in one of the hooks above. A frontend that gives its thread back there
// (the page in the browser, whose frame and busy hooks only ask for the turn) suspends the
// program in its own code, never in the middle of the machine's work: only the program's calls
// to these few functions can then be suspended, and the machine's internals (the charge, the
// ports, the row copies) need no means of being suspended and resumed. Every loop of the program
// that runs long makes one of these calls (see docs/ARCHITECTURE.md).
void set_yield_hook(std::function<void()> hook);
void request_yield();

// ---- The display as the monitor shows it ----------------------------------------------------

struct DisplayMode {
  bool graphics = false;
  uint16_t width = 80, height = 25;  // pixels, or text columns and rows
  uint16_t bios_mode = 3;            // the BIOS or VBE mode number in force
  uint32_t refresh_millihertz = 70000;
  bool operator==(const DisplayMode&) const = default;
};
DisplayMode display_mode();
// Video memory from the start of the visible screen (graphics modes).
const uint8_t* video_memory();
uint32_t video_memory_size();
// The DAC's 256 entries of 6-bit red, green and blue.
const uint8_t* dac();
// The colour text screen at 0xB8000: a character byte and an attribute byte per cell, row by row.
const uint8_t* text_screen();
// The BIOS cursor of page 0.
uint8_t cursor_row();
uint8_t cursor_column();
// A message of the machine's own after the program has ended (as a DOS extender tells why a
// program stopped): DOS console output at the cursor of the text screen, which scrolls as it
// fills; not part of the program's standard output. Nothing shows in a graphics mode.
void console_message(const char* text);

// ---- Input devices ------------------------------------------------------------------------------

// One byte from the keyboard (scan-code set 1: make, break with bit 7, 0xE0 prefix).
void keyboard_byte(uint8_t byte);
bool keyboard_idle();  // nothing queued and nothing waiting for its end of interrupt
// The mouse: motion in mickeys (8 driver units per pixel at the default sensitivity), absolute
// placement in screen pixels, and the button state (bit 0 left, bit 1 right).
void mouse_motion(int dx, int dy);
void mouse_place(int x, int y);
void mouse_buttons(uint8_t mask);
// The position the driver holds, in driver units.
int mouse_driver_x();
int mouse_driver_y();
// What the INT 33h driver holds: position and limits in driver units, buttons, its own cursor's
// show counter (shown at 0), the installed event routine with its mask, and the sensitivity.
struct MouseDriverState {
  bool present = false;
  int x = 0, y = 0;
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  uint8_t buttons = 0;
  int cursor_level = -1;
  uint32_t routine_offset = 0;
  uint16_t routine_selector = 0;
  uint16_t event_mask = 0;
  uint16_t horizontal_speed = 0, vertical_speed = 0, double_speed = 0;
};
MouseDriverState mouse_driver_state();

// ---- Observation and fault injection for tests ----------------------------------------------

struct Counters {
  uint64_t bank_register_writes = 0;  // writes that reached a bank register (or VBE 4F05h)
  uint64_t port_reads = 0;
  uint64_t port_writes = 0;
  uint64_t retraces = 0;
  // Readings of the runtime's clock: the system's key poll and caret take one each time they look.
  uint64_t clock_reads = 0;
  bool operator==(const Counters&) const = default;
};
const Counters& counters();
// The banks the adapter decodes now for reads and writes through the window.
uint32_t read_bank();
uint32_t write_bank();
// Every INT 10h call: AX on entry (for VBE calls made through DPMI 0300h as well).
const std::vector<uint16_t>& video_bios_calls();
// Everything the program wrote to standard output.
const std::string& stdout_text();
// Make the n-th following heap allocation fail (0 = the next one); negative turns it off.
void fail_allocation(int n);
// The DAC as it was at power-on (the text-mode palette the program starts with).
const uint8_t* power_on_dac();
// Vectors 09h and 1Ch and the mouse driver's event routine are as they were at power-on.
bool vectors_as_at_power_on();
// The DOS memory blocks (DPMI 0100h) still allocated.
struct DosBlockInfo {
  uint16_t segment;
  uint16_t paragraphs;
  uint16_t selector;
};
std::vector<DosBlockInfo> dos_blocks();
// Heap blocks the program holds now.
std::size_t live_allocations();
// Gives back every heap block the program still holds, as DOS takes a program's memory back when
// it ends: for a run cut off in the middle of the program, whose own frees never come (the
// system's pointers to them are then stale, and the program does not run again).
void release_program_memory();
// Echo the program's standard output to the host's (on by default).
void set_stdout_echo(bool echo);

}  // namespace pc
