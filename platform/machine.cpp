// Power-on, the profile, and what the machine's owner can observe and inject.
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/interrupt_controller.h"
#include "platform/interrupts.h"
#include "platform/keyboard_controller.h"
#include "platform/memory.h"
#include "platform/mouse_driver.h"
#include "platform/owner.h"
#include "platform/processor.h"
#include "platform/video/video.h"

namespace pc {
namespace dev {
Owner owner;
}

void power_on(const Profile& profile) {
  dev::owner.profile = profile;
  dev::owner.counters = {};
  dev::owner.stdout_text.clear();
  dev::owner.fail_allocation_in = -1;
  dev::owner.in_frame_hook = false;
  dev::owner.in_wake_hook = false;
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

const Profile& profile() { return dev::owner.profile; }

void set_bus_speed(uint32_t video_bus_bytes_per_second, uint32_t port_access_ns) {
  dev::owner.profile.video_bus_bytes_per_second = video_bus_bytes_per_second;
  dev::owner.profile.port_access_ns = port_access_ns;
}
void set_frame_hook(std::function<void()> hook) { dev::owner.frame_hook = std::move(hook); }
void set_wake_hook(std::function<void()> hook) { dev::owner.wake_hook = std::move(hook); }
void wake_at(uint64_t moment_ns) { dev::clock.next_wake = moment_ns; }
const Counters& counters() { return dev::owner.counters; }
const std::string& stdout_text() { return dev::owner.stdout_text; }
void set_stdout_echo(bool echo) { dev::owner.stdout_echo = echo; }
void fail_allocation(int n) { dev::owner.fail_allocation_in = n; }
std::size_t live_allocations() { return dev::owner.live_allocations; }

void console_message(const char* text) { dev::console_output(text); }

// Standard output is the console, as DOS gives a program that is not redirected: the text screen
// shows it, and the host gets the same bytes.
void write_stdout(const char* text) {
  dev::owner.stdout_text += text;
  dev::console_output(text);
  if (dev::owner.stdout_echo) {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
}

}  // namespace pc
