// The card families of the profile: each chipset's name on the command line, the signature its
// video BIOS ROM carries, and the card that decodes its registers, in one table.
#include <array>
#include <string>

#include "platform/owner.h"
#include "platform/video/cards.h"

namespace pc {
namespace dev {
namespace {

struct ChipsetInfo {
  Chipset chipset;
  const char* name;
  const char* signature;
  const Card* card;
};

constexpr std::array chipsets{
    ChipsetInfo{Chipset::et4000, "et4000", "ET4000", &et4000_card},
    ChipsetInfo{Chipset::et3000, "et3000", "ET3000", &et3000_card},
    ChipsetInfo{Chipset::cirrus, "cirrus", "Cirrus", &cirrus_card},
    ChipsetInfo{Chipset::paradise, "paradise", "PARADISE", &paradise_card},
    ChipsetInfo{Chipset::ahead, "ahead", "AHEAD", &ahead_card},
    ChipsetInfo{Chipset::trident, "trident", "TRIDENT", &trident_card},
    ChipsetInfo{Chipset::genoa, "genoa", "GENOA", &genoa_card},
    ChipsetInfo{Chipset::poach, "poach", "POACH", &poach_card},
    ChipsetInfo{Chipset::ati, "ati", "761295520", &ati_card},
    ChipsetInfo{Chipset::vga, "vga", "", &vga_card},
};
// The table is looked up by the chipset's number, so it must hold every chipset in enum order.
static_assert(chipsets.size() == static_cast<std::size_t>(Chipset::vga) + 1);
constexpr bool in_enum_order() {
  for (std::size_t i = 0; i < chipsets.size(); ++i) {
    if (static_cast<std::size_t>(chipsets[i].chipset) != i) return false;
  }
  return true;
}
static_assert(in_enum_order());

const ChipsetInfo& info(Chipset chipset) { return chipsets[static_cast<std::size_t>(chipset)]; }

// The cards alone, in the table's order.
constexpr std::array<const Card*, chipsets.size()> cards_of_chipsets() {
  std::array<const Card*, chipsets.size()> cards{};
  for (std::size_t i = 0; i < chipsets.size(); ++i) cards[i] = chipsets[i].card;
  return cards;
}

}  // namespace

constinit const std::array<const Card*, CHIPSETS> cards_by_chipset = cards_of_chipsets();

}  // namespace dev

const char* chipset_name(Chipset chipset) { return dev::info(chipset).name; }
const char* chipset_rom_signature(Chipset chipset) { return dev::info(chipset).signature; }
bool chipset_from_name(const std::string& name, Chipset& chipset) {
  for (const auto& info : dev::chipsets) {
    if (name == info.name) {
      chipset = info.chipset;
      return true;
    }
  }
  return false;
}

}  // namespace pc
