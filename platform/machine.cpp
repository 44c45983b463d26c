// Power-on, the profile, and what the machine's owner can observe and inject.
#include <cstdio>
#include <cstring>

#include "platform/devices.h"

namespace pc {
namespace dev {
Host host;
}

namespace {
struct ChipsetInfo {
  Chipset chipset;
  const char* name;
  const char* signature;
};
constexpr ChipsetInfo chipsets[] = {
    {Chipset::et4000, "et4000", "ET4000"},     {Chipset::et3000, "et3000", "ET3000"},
    {Chipset::cirrus, "cirrus", "Cirrus"},     {Chipset::paradise, "paradise", "PARADISE"},
    {Chipset::ahead, "ahead", "AHEAD"},        {Chipset::trident, "trident", "TRIDENT"},
    {Chipset::genoa, "genoa", "GENOA"},        {Chipset::poach, "poach", "POACH"},
    {Chipset::ati, "ati", "761295520"},        {Chipset::vga, "vga", ""},
};
}  // namespace

const char* chipset_name(Chipset chipset) { return chipsets[static_cast<int>(chipset)].name; }
const char* chipset_rom_signature(Chipset chipset) {
  return chipsets[static_cast<int>(chipset)].signature;
}
bool chipset_from_name(const std::string& name, Chipset& chipset) {
  for (const auto& info : chipsets) {
    if (name == info.name) {
      chipset = info.chipset;
      return true;
    }
  }
  return false;
}

void power_on(const Profile& profile) {
  dev::host.profile = profile;
  dev::host.counters = {};
  dev::host.stdout_text.clear();
  dev::host.fail_allocation_in = -1;
  dev::host.in_frame_hook = false;
  dev::host.in_wake_hook = false;
  dev::host.in_busy_hook = false;
  dev::reset_memory();
  dev::reset_heap_use();
  dev::reset_interrupts();
  dev::reset_interrupt_controller();
  dev::reset_video();
  dev::reset_clock();
  dev::reset_processor();
  dev::reset_dpmi();
  dev::reset_keyboard();
  dev::reset_mouse();
}

const Profile& profile() { return dev::host.profile; }

void set_bus_speed(uint32_t video_bus_bytes_per_second, uint32_t port_access_ns) {
  dev::host.profile.video_bus_bytes_per_second = video_bus_bytes_per_second;
  dev::host.profile.port_access_ns = port_access_ns;
}
void set_frame_hook(std::function<void()> hook) { dev::host.frame_hook = std::move(hook); }
void set_wake_hook(std::function<void()> hook) { dev::host.wake_hook = std::move(hook); }
void set_busy_hook(std::function<void()> hook) { dev::host.busy_hook = std::move(hook); }
void wake_at(uint64_t moment_ns) { dev::clock.next_wake = moment_ns; }
const Counters& counters() { return dev::host.counters; }
const std::string& stdout_text() { return dev::host.stdout_text; }
void set_stdout_echo(bool echo) { dev::host.stdout_echo = echo; }
void fail_allocation(int n) { dev::host.fail_allocation_in = n; }
std::size_t live_allocations() { return dev::host.live_allocations; }

// Standard output is the console, as DOS gives a program that is not redirected: the text screen
// shows it, and the host gets the same bytes.
void write_stdout(const char* text) {
  dev::host.stdout_text += text;
  dev::console_output(text);
  if (dev::host.stdout_echo) {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
}

}  // namespace pc
