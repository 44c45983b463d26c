// Finds the adapter family from the signature texts of its video BIOS ROM, or else asks whether
// the VESA BIOS Extensions answer.
#include <array>

#include "display/adapter.h"

#include <iterator>
#include "display/text_console.h"
#include "platform/pc.h"

namespace {

constexpr std::array<uint32_t, 3> rom_addresses{0xC0000, 0xD0000, 0xE0000};
constexpr uint32_t SIGNATURE_SEARCH_OFFSETS = 512;
constexpr uint16_t VESA_BUFFER_PARAGRAPHS = 16;

struct Signature {
  const char* text;
  AdapterId adapter;
};

// In the order tested: the first signature present names the family, so a ROM that names both
// Tseng chips is taken as the ET3000.
constexpr Signature signatures[] = {
    {"ET3000", ADAPTER_ET3000},
    {"ET4000", ADAPTER_ET4000},
    {"ARA Tech", ADAPTER_ET4000},
    {"Cirrus", ADAPTER_CIRRUS},
    {"Acumos", ADAPTER_CIRRUS},
    {"PARADISE", ADAPTER_PARADISE},
    {"TRIDENT", ADAPTER_TRIDENT},
    {"761295520", ADAPTER_ATI},  // the part number this family's ROMs carry
    {"AHEAD", ADAPTER_AHEAD},
    {"GENOA", ADAPTER_GENOA},
    {"POACH", ADAPTER_POACH},
    {"ZyMOS", ADAPTER_POACH},
};
static_assert(std::size(signatures) == 12, "two signatures for the ET4000, Cirrus and Poach families, one for the others");

uint8_t ascii_upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// The video BIOS ROM: the first of the option-ROM places that starts with 55h AAh. The system
// BIOS at 0xF0000 carries the same mark and is never taken.
const uint8_t* find_video_rom() {
  for (uint32_t address : rom_addresses) {
    const uint8_t* rom = pc::linear(address);
    if (rom[0] == 0x55 && rom[1] == 0xAA) return rom;
  }
  return nullptr;
}

}  // namespace

// Case-insensitive (ASCII letters only) search for the signature starting at offsets 0 to 511;
// a match that starts near the end runs on past the first 512 bytes of the ROM.
bool rom_contains(const uint8_t* rom, const char* signature) {
  for (uint32_t start = 0; start < SIGNATURE_SEARCH_OFFSETS; ++start) {
    uint32_t i = 0;
    while (signature[i] != '\0' &&
           ascii_upper(rom[start + i]) == ascii_upper(static_cast<uint8_t>(signature[i]))) {
      ++i;
    }
    if (signature[i] == '\0') return true;
  }
  return false;
}

// Sets adapter to the family the ROM names, or to ADAPTER_VESA when VBE answers (keeping the DOS
// buffer for later VBE calls), or to ADAPTER_NONE. Returns whether something was found. When no
// conventional memory can be had for the VBE probe, adapter is left as it was.
bool detect_adapter() {
  if (const uint8_t* rom = find_video_rom()) {
    for (const Signature& s : signatures) {
      if (rom_contains(rom, s.text)) {
        graphics_state.adapter = s.adapter;
        return true;
      }
    }
  }
  if (!alloc_dos_buffer(VESA_BUFFER_PARAGRAPHS)) {
    console_write_line("lack of convential memory(640k)");
    return false;
  }
  if (probe_vesa()) {
    graphics_state.adapter = ADAPTER_VESA;
    return true;
  }
  free_dos_buffer();
  graphics_state.adapter = ADAPTER_NONE;
  return false;
}
