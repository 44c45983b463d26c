// The emulated PC as the benchmarks run it: a free video bus, free port accesses and the host's
// own processor (as --speed max --cpu host), so what is measured is the system's own work plus
// the emulation's overhead, switched on and in 640 x 480 x 256.
#pragma once

#include "display/adapter.h"
#include "display/graphics_state.h"
#include "input/service_flags.h"
#include "platform/machine.h"

// The machine switched on with the host's own processor (as --cpu host) and the rest of the
// profile as given, its console echo off and the graphics state fresh.
inline void power_on_with_host_processor(pc::Profile profile = {}) {
  profile.processor.clock_khz = 0;
  pc::power_on(profile);
  pc::set_stdout_echo(false);
  graphics_state = GraphicsState{};
}

inline void start_free_bus_640x480() {
  pc::Profile profile;
  profile.video_bus_bytes_per_second = 0;
  profile.port_access_ns = 0;
  power_on_with_host_processor(profile);
  service_flags = 0;
  detect_adapter();
  enter_svga_640x480();
}
