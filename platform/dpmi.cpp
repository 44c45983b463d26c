// The DPMI host: allocation of conventional memory (0100h, 0101h) and the simulation of real-mode
// interrupts (0300h) with the 50-byte real-mode register block.
#include <cstring>

#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/mouse_driver.h"
#include "platform/owner.h"
#include "platform/video/video.h"

namespace pc {
namespace dev {

namespace {

constexpr uint32_t POOL_START_SEGMENT = 0x2000;  // above the extender and the program's stub
constexpr uint32_t VIDEO_SEGMENT = 0xA000;       // conventional memory ends where video memory begins


// The pool has the profile's size, as far as it fits below the video memory area: at most the
// 512 KB between the extender and A0000h.
uint32_t pool_end_segment() {
  const uint32_t kb = std::min<uint32_t>(owner.profile.conventional_kb, 640);
  return std::min(POOL_START_SEGMENT + kb * 64, VIDEO_SEGMENT);  // 64 paragraphs per KB
}

// First fit in the pool, blocks kept in segment order.
bool find_room(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
  uint32_t at = POOL_START_SEGMENT;
  uint32_t best = 0;
  std::size_t insert = 0;
  for (std::size_t i = 0; i <= dpmi_host.blocks.size(); ++i) {
    const uint32_t end = i < dpmi_host.blocks.size() ? dpmi_host.blocks[i].segment : pool_end_segment();
    const uint32_t room = end > at ? end - at : 0;
    if (room >= paragraphs && paragraphs > 0) {
      segment = static_cast<uint16_t>(at);
      insert = i;
      dpmi_host.blocks.insert(dpmi_host.blocks.begin() + static_cast<std::ptrdiff_t>(insert), DosBlock{segment, paragraphs, 0});
      return true;
    }
    best = std::max(best, room);
    if (i < dpmi_host.blocks.size()) at = dpmi_host.blocks[i].segment + dpmi_host.blocks[i].paragraphs;
  }
  largest = static_cast<uint16_t>(std::min<uint32_t>(best, 0xFFFF));
  return false;
}

struct RealModeBlock {
  uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
  uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
} __attribute__((packed));
static_assert(sizeof(RealModeBlock) == 50);

void simulate_real_mode_interrupt(Registers& regs, void* block_address) {
  if (block_address == nullptr) {
    regs.carry = true;
    regs.set_ax(0x8021);  // invalid value
    return;
  }
  RealModeBlock block;
  std::memcpy(&block, block_address, sizeof block);
  Registers real;
  real.eax = block.eax;
  real.ebx = block.ebx;
  real.ecx = block.ecx;
  real.edx = block.edx;
  real.esi = block.esi;
  real.edi = block.edi;
  real.ebp = block.ebp;
  uint16_t es = block.es;
  switch (regs.bl()) {
    case 0x10:
      video_bios(real, es);
      break;
    case 0x33:
      mouse_int33(real, nullptr);
      break;
    default:
      break;  // other real-mode interrupts: the defaults return at once
  }
  block.eax = real.eax;
  block.ebx = real.ebx;
  block.ecx = real.ecx;
  block.edx = real.edx;
  block.esi = real.esi;
  block.edi = real.edi;
  block.ebp = real.ebp;
  block.es = es;
  block.flags = static_cast<uint16_t>((block.flags & ~1u) | (real.carry ? 1u : 0u));
  std::memcpy(block_address, &block, sizeof block);
  regs.carry = false;
}

}  // namespace

void dpmi(Registers& regs, void* es_edi) {
  charge(5000);
  switch (regs.ax()) {
    case 0x0100: {
      uint16_t segment = 0, largest = 0;
      if (find_room(regs.bx(), segment, largest)) {
        auto it = std::find_if(dpmi_host.blocks.begin(), dpmi_host.blocks.end(), [&](const DosBlock& b) { return b.segment == segment; });
        it->selector = dpmi_host.next_selector;
        dpmi_host.next_selector = static_cast<uint16_t>(dpmi_host.next_selector + 8);
        std::memset(linear(static_cast<uint32_t>(segment) * 16), 0, static_cast<std::size_t>(regs.bx()) * 16);
        regs.set_ax(segment);
        regs.set_dx(it->selector);
        regs.carry = false;
      } else {
        regs.set_ax(0x0008);  // insufficient memory
        regs.set_bx(largest);
        regs.carry = true;
      }
      return;
    }
    case 0x0101: {
      auto it = std::find_if(dpmi_host.blocks.begin(), dpmi_host.blocks.end(), [&](const DosBlock& b) { return b.selector == regs.dx(); });
      if (it == dpmi_host.blocks.end()) {
        regs.set_ax(0x8022);  // invalid selector
        regs.carry = true;
        return;
      }
      dpmi_host.blocks.erase(it);
      regs.carry = false;
      return;
    }
    case 0x0300:
      simulate_real_mode_interrupt(regs, es_edi);
      return;
    default:
      regs.set_ax(0x8001);  // unsupported function
      regs.carry = true;
      return;
  }
}

}  // namespace dev

std::vector<DosBlockInfo> dos_blocks() {
  std::vector<DosBlockInfo> out;
  for (const auto& b : dev::dpmi_host.blocks) out.push_back({b.segment, b.paragraphs, b.selector});
  return out;
}

}  // namespace pc
