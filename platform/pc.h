// The machine as the program sees it: a 32-bit DOS extender on a PC/AT with a VGA-class adapter.
//
// This is the whole of what the system code (app, display, raster, text, input, editor) may use of
// the machine. It is shaped like the runtime of the era: the first megabyte addressed flat, byte and
// word port I/O, cli/sti, protected-mode interrupt vectors, software interrupts with register
// blocks, DPMI calls, a clock in hundredths of a second and a millisecond delay.
//
// Interrupts (timer tick, keyboard, mouse driver events) are delivered synchronously at the entry
// points of this interface while interrupts are enabled, never from another thread; see
// docs/ARCHITECTURE.md.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// ---- Memory ---------------------------------------------------------------------------------

// The first megabyte at its physical addresses (text screen 0xB8000, ROMs at 0xC0000..0xEFFFF).
// The video window 0xA0000..0xAFFFF is not reached through this: see "The video window" below.
uint8_t* linear(uint32_t physical);

// ---- The video window ------------------------------------------------------------------------
//
// The 64 KB window at 0xA0000, reached as the extender's runtime reaches memory outside the
// program's own segment: through a selector, with far peeks and pokes and block moves. Loads come
// from the bank the adapter decodes for reads and stores go to the bank it decodes for writes; on
// a card that sets the two apart they are different parts of video memory, so a program that
// reads the screen must select its read bank as well. Outside the graphics modes the window
// decodes nothing: stores are lost and loads give 0xFF. Offsets count from the window's start; a
// block move stops at the window's end.

namespace detail {
// Where loads and stores through each 32 KB half of the window go now (a card may map the halves
// apart; with one window the second half follows the first).
extern const uint8_t* window_loads[2];
extern uint8_t* window_stores[2];
}  // namespace detail

inline uint8_t window_peek(uint16_t offset) { return detail::window_loads[offset >> 15][offset & 0x7FFF]; }
inline void window_poke(uint16_t offset, uint8_t value) { detail::window_stores[offset >> 15][offset & 0x7FFF] = value; }

// Block moves through the window; they cost video bus time for every byte.
void window_put(uint32_t offset, const void* source, std::size_t bytes);
void window_get(void* destination, uint32_t offset, std::size_t bytes);
// Rows of a rectangle within the window, as one window_put (or window_get) per row: row r is at
// offset + r * window_stride in the window and at r * image_stride in the image. The rows move
// at the speed of one bulk copy.
void window_put_rows(uint32_t offset, uint32_t window_stride, const void* source,
                     std::size_t image_stride, std::size_t width, std::size_t rows);
void window_get_rows(void* destination, std::size_t image_stride, uint32_t offset,
                     uint32_t window_stride, std::size_t width, std::size_t rows);
void window_fill(uint32_t offset, uint8_t value, std::size_t bytes);
// 32-bit word fill (the count is in words): each word holds the value's four bytes.
void window_fill32(uint32_t offset, uint32_t value, std::size_t words);
// A move within the window (rep movsb with both selectors on the window): each byte is loaded
// through the read bank and stored through the write bank.
void window_move(uint32_t destination, uint32_t source, std::size_t bytes);

// Heap of the program (the runtime's malloc and free). Allocation failures can be injected by
// the machine's owner; the program sees a null pointer as it would on an exhausted heap.
void* mem_alloc(std::size_t bytes);
void mem_free(void* block);

// The runtime's memory functions, for the program's own memory and the first megabyte.
void mem_copy(void* destination, const void* source, std::size_t bytes);
// Rows of a rectangle between two images that do not overlap, as one mem_copy per row: row r is
// at r * destination_stride and at r * source_stride. The rows move at the speed of one bulk copy.
void mem_copy_rows(void* destination, std::size_t destination_stride, const void* source,
                   std::size_t source_stride, std::size_t width, std::size_t rows);
void mem_set(void* destination, uint8_t value, std::size_t bytes);
// 32-bit word fill (the count is in words): each word holds the value's four bytes.
void mem_set32(void* destination, uint32_t value, std::size_t words);

// ---- Ports and the interrupt flag -----------------------------------------------------------

uint8_t inportb(uint16_t port);
void outportb(uint16_t port, uint8_t value);
// A word output loads port p with the low byte and port p + 1 with the high byte.
void outportw(uint16_t port, uint16_t value);

void disable();  // cli
void enable();   // sti; interrupts that fell due meanwhile are delivered here
bool interrupts_enabled();

// ---- Interrupt vectors and the program's code -------------------------------------------------

// A protected-mode far address: 32-bit offset and 16-bit selector.
struct FarPointer {
  uint32_t offset = 0;
  uint16_t selector = 0;
  bool operator==(const FarPointer&) const = default;
};

struct Registers;

// An interrupt service routine of the program (vectors 09h and 1Ch).
using InterruptRoutine = void (*)();
// A routine that the mouse driver calls on mouse events: AX event flags, BX button mask, CX and DX
// the position in driver units.
using MouseEventRoutine = void (*)(const Registers& regs);

// The program's code selector, and the offset of one of its routines in that segment.
uint16_t code_selector();
uint32_t code_offset(InterruptRoutine routine);
uint32_t code_offset(MouseEventRoutine routine);

// DOS functions 35h and 25h through the extender: the protected-mode vector of an interrupt.
FarPointer get_protected_vector(uint8_t interrupt);
void set_protected_vector(uint8_t interrupt, FarPointer routine);

// ---- Software interrupts ----------------------------------------------------------------------

struct Registers {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0;
  bool carry = false;

  uint16_t ax() const { return static_cast<uint16_t>(eax); }
  uint16_t bx() const { return static_cast<uint16_t>(ebx); }
  uint16_t cx() const { return static_cast<uint16_t>(ecx); }
  uint16_t dx() const { return static_cast<uint16_t>(edx); }
  uint8_t ah() const { return static_cast<uint8_t>(eax >> 8); }
  uint8_t al() const { return static_cast<uint8_t>(eax); }
  uint8_t bh() const { return static_cast<uint8_t>(ebx >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(ebx); }
  uint8_t dh() const { return static_cast<uint8_t>(edx >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(edx); }
  void set_ax(uint16_t v) { eax = (eax & 0xFFFF0000u) | v; }
  void set_bx(uint16_t v) { ebx = (ebx & 0xFFFF0000u) | v; }
  void set_cx(uint16_t v) { ecx = (ecx & 0xFFFF0000u) | v; }
  void set_dx(uint16_t v) { edx = (edx & 0xFFFF0000u) | v; }
};

struct SegmentRegisters {
  uint16_t es = 0, cs = 0, ss = 0, ds = 0;
};

// INT n from protected mode. INT 10h and INT 33h are passed to the real-mode BIOS and mouse
// driver with the general registers; INT 31h is the DPMI host (functions 0100h and 0101h).
void int86(uint8_t interrupt, Registers& regs);
// The same with segment registers; INT 33h functions 0Ch and 14h take their routine in ES:EDX.
void int86x(uint8_t interrupt, Registers& regs, SegmentRegisters& sregs);
// DPMI calls that address a block of the program's data with ES:EDI (function 0300h, simulate a
// real-mode interrupt, with its 50-byte real-mode register block).
void int31(Registers& regs, void* es_edi);

// ---- Time and the runtime -----------------------------------------------------------------------

// Hundredths of a second of real time since the program started, as the runtime's clock gives
// them (wraps at 2^32).
uint32_t clock_hundredths();
void delay_ms(uint32_t milliseconds);
// Give up the time slice while waiting for something an interrupt will bring.
void idle();

// The processor's time for the program's own loops. The machine runs the program's code at the
// host's speed and cannot see a loop's cost on the processor it stands for, so a loop that does
// a known amount of work says how much, once, when it is done; the machine charges it at the
// profile's processor figures, as the memory functions above charge their bytes. Nothing else
// happens: no value the program computes depends on it.
enum class Work : uint8_t {
  stepped_pixels,  // a pixel of a pass that walks its source with a running float sum
  masked_pixels,   // a pixel copied or drawn after a test (transparent copies, glyph bits)
  decoded_bytes,   // a byte of run-length decoding
};
void cpu_work(Work kind, uint32_t count);

// Standard output of the program.
void write_stdout(const char* text);

}  // namespace pc
