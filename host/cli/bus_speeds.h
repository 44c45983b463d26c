// The machine speeds of --speed: the video bus of the era's cards, as emulated time charged for
// transfers through the video window and for each port access.
//
// Figures from published measurements of cards of the era and the timing models of PC
// emulators: an 8-bit ISA card moved about 1 MB/s through the window, a 16-bit ISA card 2 to 4,
// a VESA local-bus card 8 to 20 and a PCI card 20 to 33; an I/O cycle on the ISA bus takes about
// a microsecond, a local-bus or PCI card answers its ports in a fraction of that.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace host {

struct BusSpeedProfile {
  std::string_view name;  // as --speed takes it
  std::string_view bus;   // as the window title and the status line say it
  uint32_t video_bus_bytes_per_second;
  uint32_t port_access_ns;
};

// `max` makes the window free but keeps a port access's cost, so that a loop polling the
// retrace bit still sees emulated time pass.
constexpr std::array bus_speed_profiles = {
    BusSpeedProfile{"isa8", "8-bit ISA", 1'000'000, 1000},
    BusSpeedProfile{"isa", "16-bit ISA", 3'000'000, 1000},
    BusSpeedProfile{"vlb", "VESA local bus", 16'000'000, 250},
    BusSpeedProfile{"pci", "PCI", 30'000'000, 250},
    BusSpeedProfile{"max", "free video bus", 0, 250},
};

// The throughputs --speed takes in MB/s. Below the least a 640 x 480 frame still takes half a
// minute; a figure that rounds to no bytes at all would otherwise mean the free bus.
constexpr double MIN_BUS_MB_PER_SECOND = 0.01;
constexpr double MAX_BUS_MB_PER_SECOND = 4000;

// The profile of a name, or null.
constexpr const BusSpeedProfile* bus_speed_by_name(std::string_view name) {
  for (const BusSpeedProfile& profile : bus_speed_profiles) {
    if (profile.name == name) return &profile;
  }
  return nullptr;
}

// The profile whose figures these are, or null for figures of the user's own.
constexpr const BusSpeedProfile* bus_speed_of(uint32_t video_bus_bytes_per_second, uint32_t port_access_ns) {
  for (const BusSpeedProfile& profile : bus_speed_profiles) {
    if (profile.video_bus_bytes_per_second == video_bus_bytes_per_second && profile.port_access_ns == port_access_ns) {
      return &profile;
    }
  }
  return nullptr;
}

}  // namespace host
