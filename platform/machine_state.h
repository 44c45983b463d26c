// The whole state of the emulated PC in one record (machine.cpp): power-on replaces it with a
// fresh one, so nothing a run left behind outlives it, and two machines compare as wholes. The
// devices reach their parts through the references their headers declare.
//
// Only platform/ and the tests that compare whole machines include this.
#pragma once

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

namespace pc::dev {

struct MachineState {
  Owner owner;
  Memory memory;
  ProcessorTime processor_time;
  Clock clock;
  InterruptState cpu_interrupts;
  InterruptController pic;
  Video video;
  DpmiHost dpmi_host;
  KeyboardController keyboard;
  MouseDriver mouse_driver;
  bool operator==(const MachineState&) const = default;
};
extern MachineState machine;

}  // namespace pc::dev
