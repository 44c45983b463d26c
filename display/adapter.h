// Adapter detection, mode setting with the bank routines, the VESA calls and the display self-test.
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

extern const uint16_t svga_mode_table[40];

// A block of conventional memory for the VESA calls: real-mode segment and protected-mode selector.
struct DosBuffer {
  uint16_t segment = 0;
  uint16_t selector = 0;
};
extern DosBuffer dos_buffer;

// The register block of DPMI function 0300h (simulate a real-mode interrupt), 50 bytes.
#pragma pack(push, 1)
struct RealModeRegisters {
  uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
  uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
#pragma pack(pop)
static_assert(sizeof(RealModeRegisters) == 50);
extern RealModeRegisters real_mode_registers;

// The palette of the display self-test: its nine colours, the rest black.
extern const Palette test_palette;

bool detect_adapter();
bool rom_contains(const uint8_t* rom, const char* signature);
bool set_mode(uint16_t mode);
void install_bank_routine();
bool enter_svga_640x480();
bool run_display_self_test();
void load_test_palette();
bool alloc_dos_buffer(uint16_t paragraphs);
void free_dos_buffer();
bool probe_vesa();
bool vesa_set_mode(uint16_t vbe_mode);
void clear_real_mode_registers();
void call_video_bios();

void bank_et4000(uint8_t bank);
void bank_et3000(uint8_t bank);
void bank_cirrus(uint8_t bank);
void bank_paradise(uint8_t bank);
void bank_ahead(uint8_t bank);
void bank_trident(uint8_t bank);
void bank_genoa(uint8_t bank);
void bank_poach(uint8_t bank);
void bank_ati(uint8_t bank);
void bank_vesa(uint8_t bank);
