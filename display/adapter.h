// Adapter detection, mode setting with the bank routines, the VESA calls and the display self-test.
//
// These run at start-up and shut-down with interrupts enabled; the mode set and the bank routines
// keep the bank rule of display/screen.h (a successful graphics mode set selects bank 0 through
// select_bank). Results are true for success.
#pragma once

#include <cstdint>

#include "display/graphics_state.h"
#include "display/palette.h"

constexpr uint16_t MODE_TEXT = 3;
constexpr uint16_t MODE_320X200 = 19;
constexpr uint16_t MODE_640X480 = 48;
constexpr uint16_t MODE_800X600 = 49;
constexpr uint16_t MODE_1024X768 = 50;
constexpr uint16_t MODE_1280X1024 = 51;

// The mode numbers the adapter's BIOS (below 256) or VBE (256 and above) knows for the system's
// modes 48..51, four per AdapterId from ADAPTER_ET4000 to ADAPTER_VESA; 0 where there is none.
constexpr uint32_t SVGA_MODE_TABLE_ENTRIES = (ADAPTER_VESA + 1) * 4;
extern const uint16_t svga_mode_table[];  // SVGA_MODE_TABLE_ENTRIES entries

// A block of conventional memory for the VESA calls: real-mode segment and protected-mode selector.
struct DosBuffer {
  uint16_t segment = 0;
  uint16_t selector = 0;
};
extern DosBuffer dos_buffer;  // 16 paragraphs for VBE 4F00h; 0 while none is allocated

// The register block of DPMI function 0300h (simulate a real-mode interrupt), 50 bytes.
#pragma pack(push, 1)
struct RealModeRegisters {
  uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
  uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
#pragma pack(pop)
static_assert(sizeof(RealModeRegisters) == 50);
extern RealModeRegisters real_mode_registers;  // the block of call_video_bios
// Puts dos_buffer (none allocated) and real_mode_registers (all zero) back to their start values.
void reset_vesa_calls();

// The palette of the display self-test: its nine colours, the rest black.
extern const Palette test_palette;

// Finds the video BIOS ROM (0xC0000, 0xD0000, 0xE0000) and sets graphics_state.adapter by the
// first chipset signature in it; without one, probes VBE through a new DOS buffer (kept while
// ADAPTER_VESA is in use). Fails with ADAPTER_NONE when nothing answers, and writes "lack of
// convential memory(640k)" on the console when the DOS buffer cannot be allocated.
bool detect_adapter();
// Whether the signature (zero-terminated, ASCII letters compared without case) starts at one of
// the ROM's offsets 0..511; a match at 511 reads past the first 512 bytes.
bool rom_contains(const uint8_t* rom, const char* signature);
// Switches the display to the system's mode number (3 text, 19 320 x 200, 48..51 the SVGA modes
// through svga_mode_table). mode, the bank routine and the geometry follow the request even when
// it fails; fails for ADAPTER_NONE (then nothing changes), a mode the adapter lacks, or a VBE
// refusal. A graphics mode leaves bank 0 selected and recorded.
bool set_mode(uint16_t mode);
// Sets graphics_state.bank_routine to the routine of graphics_state.adapter (none for
// ADAPTER_NONE or an unknown id).
void install_bank_routine();
// Establishes 640 x 480 x 256 on a working adapter: the detected family, else each family in
// turn, else VBE, each checked with the self-test. On success mode 48 is in force.
bool enter_svga_640x480();
// Draws the self-test pattern at 640 x 480 under test_palette and reads it back through the
// window; true when every pixel reads as written. Leaves the pattern on the screen.
bool run_display_self_test();
// Writes test_palette to the DAC (waits for the start of a vertical retrace, as write_palette).
void load_test_palette();
// DPMI 0100h: allocates a block of conventional memory into dos_buffer (replacing what it held).
bool alloc_dos_buffer(uint16_t paragraphs);
// DPMI 0101h: frees the block of dos_buffer's selector.
void free_dos_buffer();
// VBE 4F00h into dos_buffer (which must be allocated): true when the BIOS answers 004Fh.
bool probe_vesa();
// VBE 4F02h with the VBE mode number: true when the BIOS answers 004Fh.
bool vesa_set_mode(uint16_t vbe_mode);
// Sets all of real_mode_registers to 0 (SS:SP 0: the DPMI host supplies the real-mode stack).
void clear_real_mode_registers();
// DPMI 0300h: runs the real-mode INT 10h with real_mode_registers, which receive the results.
void call_video_bios();

// The bank routines, one per family: each programs the adapter so that the window addresses
// video memory 65536 x bank onwards, for reads and writes alike. Called only with interrupts
// disabled, by the operations of display/screen.h; they keep no state of their own. The bits each
// writes are those of its chipset's bank register (the device models in platform/ hold them).
void bank_et4000(uint8_t bank);
void bank_et3000(uint8_t bank);
void bank_cirrus(uint8_t bank);
void bank_paradise(uint8_t bank);
void bank_ahead(uint8_t bank);
void bank_trident(uint8_t bank);
void bank_genoa(uint8_t bank);
void bank_poach(uint8_t bank);
void bank_ati(uint8_t bank);
// VBE 4F05h for window A and then window B, the bank as the window position (64 KB granules).
void bank_vesa(uint8_t bank);
