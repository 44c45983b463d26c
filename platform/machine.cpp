// Power-on, the profile, and what the machine's owner can observe and inject.
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/machine_state.h"

namespace pc {
namespace dev {
MachineState machine;
Owner& owner = machine.owner;
Memory& memory = machine.memory;
ProcessorTime& processor_time = machine.processor_time;
Clock& clock = machine.clock;
InterruptState& cpu_interrupts = machine.cpu_interrupts;
InterruptController& pic = machine.pic;
Video& video = machine.video;
DpmiHost& dpmi_host = machine.dpmi_host;
KeyboardController& keyboard = machine.keyboard;
MouseDriver& mouse_driver = machine.mouse_driver;

OwnerHooks owner_hooks;
}  // namespace dev

// A fresh machine record with the profile, then what the devices' power-on computes from it.
void power_on(const Profile& profile) {
  dev::MachineState fresh;
  fresh.owner.profile = profile;
  dev::machine = std::move(fresh);
  dev::start_video();
  dev::start_clock();
  dev::start_mouse();
}

const Profile& profile() { return dev::owner.profile; }

void set_bus_speed(uint32_t video_bus_bytes_per_second, uint32_t port_access_ns) {
  dev::owner.profile.video_bus_bytes_per_second = video_bus_bytes_per_second;
  dev::owner.profile.port_access_ns = port_access_ns;
}
void set_frame_hook(std::function<void()> hook) { dev::owner_hooks.frame_hook = std::move(hook); }
void set_wake_hook(std::function<void()> hook) { dev::owner_hooks.wake_hook = std::move(hook); }
void set_busy_hook(std::function<void()> hook) { dev::owner_hooks.busy_hook = std::move(hook); }
void set_yield_hook(std::function<void()> hook) { dev::owner_hooks.yield_hook = std::move(hook); }
void wake_at(uint64_t moment_ns) { dev::clock.next_wake = moment_ns; }
const Counters& counters() { return dev::owner.counters; }
const std::string& stdout_text() { return dev::owner.stdout_text; }
void set_stdout_echo(bool echo) { dev::owner_hooks.stdout_echo = echo; }
void fail_allocation(int n) { dev::owner.fail_allocation_in = n; }
std::size_t live_allocations() { return dev::owner_hooks.live_allocations; }

void request_yield() { dev::owner_hooks.yield_requested = true; }

void give_yield_turn() {
  dev::OwnerHooks& hooks = dev::owner_hooks;
  if (hooks.in_yield_hook || hooks.in_busy_hook || dev::owner.in_frame_hook || dev::owner.in_wake_hook ||
      dev::cpu_interrupts.handler_depth > 0) {
    return;  // the request stands for the next turn
  }
  hooks.yield_requested = false;
  if (!hooks.yield_hook) return;
  hooks.in_yield_hook = true;
  hooks.yield_hook();
  hooks.in_yield_hook = false;
}

void console_message(const char* text) { dev::console_output(text); }

// Standard output is the console, as DOS gives a program that is not redirected: the text screen
// shows it, and the host gets the same bytes.
void write_stdout(const char* text) {
  dev::owner.stdout_text += text;
  dev::console_output(text);
  if (dev::owner_hooks.stdout_echo) {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
}

}  // namespace pc
