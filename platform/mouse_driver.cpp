// The resident mouse driver behind INT 33h, and the mouse that feeds it.
//
// The driver keeps the position in its own units, eight per screen pixel, clamped to the limits
// that functions 7 and 8 set. The host moves the mouse in mickeys (one screen pixel of host motion
// each), places it at a pixel, or changes the buttons; each of these is one packet from the mouse
// and becomes a mouse interrupt, in which the driver updates its state and calls the installed
// event routine when one of the events in its mask happened. Without a mouse in the profile
// there is no driver: INT 33h returns with the registers unchanged, so function 0 answers AX = 0.
//
// Functions: 00h reset (AX FFFFh, BX buttons), 01h show and 02h hide the driver's cursor (a
// counter; the driver draws nothing on SVGA screens), 03h status (BX buttons, CX/DX position),
// 04h set position (CX, DX), 07h/08h horizontal/vertical limits (CX least, DX greatest), 0Ch set
// the event routine (CX mask, ES:EDX routine), 14h exchange it (the old mask and routine come back
// in CX and ES:EDX), 1Ah set and 1Bh get the sensitivity (BX horizontal, CX vertical, DX
// double-speed threshold).
//
// Event mask and AX bits of the routine's call: 0 moved, 1 left pressed, 2 left released, 3 right
// pressed, 4 right released, 5 middle pressed, 6 middle released. The routine gets BX the buttons
// (bit 0 left, 1 right, 2 middle), CX and DX the position, SI and DI the running mickey counts.
#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/interrupt_controller.h"
#include "platform/interrupts.h"
#include "platform/mouse_driver.h"
#include "platform/owner.h"
#include "platform/video/video.h"

namespace pc {
namespace dev {

namespace {

constexpr int UNITS_PER_PIXEL = 8;
constexpr uint16_t BUTTON_COUNT = 3;
constexpr uint64_t DRIVER_CALL_NS = 2000;

constexpr uint16_t EVENT_MOVED = 0x01;
constexpr uint16_t EVENT_LEFT_PRESSED = 0x02;
constexpr uint16_t EVENT_LEFT_RELEASED = 0x04;
constexpr uint16_t EVENT_RIGHT_PRESSED = 0x08;
constexpr uint16_t EVENT_RIGHT_RELEASED = 0x10;
constexpr uint16_t EVENT_MIDDLE_PRESSED = 0x20;
constexpr uint16_t EVENT_MIDDLE_RELEASED = 0x40;


bool present() { return owner.profile.mouse; }

// The screen the driver assumes after a reset: the graphics mode's pixels, or in text mode the
// 640 x 200 grid of 8 x 8 character cells.
std::pair<int, int> virtual_screen() {
  if (video.mode.graphics) return {video.mode.width, video.mode.height};
  return {video.mode.width * 8, video.mode.height * 8};
}

void clamp_position() {
  mouse_driver.x = std::clamp(mouse_driver.x, mouse_driver.min_x, mouse_driver.max_x);
  mouse_driver.y = std::clamp(mouse_driver.y, mouse_driver.min_y, mouse_driver.max_y);
}

void reset_driver() {
  const auto [width, height] = virtual_screen();
  mouse_driver.min_x = 0;
  mouse_driver.max_x = (width - 1) * UNITS_PER_PIXEL;
  mouse_driver.min_y = 0;
  mouse_driver.max_y = (height - 1) * UNITS_PER_PIXEL;
  mouse_driver.x = width / 2 * UNITS_PER_PIXEL;
  mouse_driver.y = height / 2 * UNITS_PER_PIXEL;
  mouse_driver.cursor_level = -1;
  mouse_driver.event_mask = 0;  // the routine stays recorded but is called no more
  mouse_driver.carry_x = mouse_driver.carry_y = 0;
  mouse_driver.mickeys_x = mouse_driver.mickeys_y = 0;
}

// Mickeys to driver units at the sensitivity in force, carrying the fractions over.
int scale_motion(int mickeys, uint16_t speed, int& carry) {
  carry += mickeys * UNITS_PER_PIXEL * speed;
  const int units = carry / NORMAL_SENSITIVITY;
  carry -= units * NORMAL_SENSITIVITY;
  return units;
}

// Limits come as signed 16-bit values; a least above the greatest is taken the other way round.
void set_limits(uint16_t least, uint16_t greatest, int& min, int& max) {
  min = static_cast<int16_t>(least);
  max = static_cast<int16_t>(greatest);
  if (min > max) std::swap(min, max);
  clamp_position();
}

uint16_t button_events(uint8_t before, uint8_t after) {
  uint16_t events = 0;
  const auto changed = [&](uint8_t bit, uint16_t pressed, uint16_t released) {
    if (!(before & bit) && (after & bit)) events |= pressed;
    if ((before & bit) && !(after & bit)) events |= released;
  };
  changed(0x01, EVENT_LEFT_PRESSED, EVENT_LEFT_RELEASED);
  changed(0x02, EVENT_RIGHT_PRESSED, EVENT_RIGHT_RELEASED);
  changed(0x04, EVENT_MIDDLE_PRESSED, EVENT_MIDDLE_RELEASED);
  return events;
}

// One packet from the mouse: the driver's state follows it, and the events it makes are handed to
// the event routine when the mask asks for any of them.
void process(const MousePacket& packet) {
  uint16_t events = 0;
  switch (packet.kind) {
    case MousePacket::Kind::motion: {
      mouse_driver.mickeys_x = static_cast<uint16_t>(mouse_driver.mickeys_x + packet.a);
      mouse_driver.mickeys_y = static_cast<uint16_t>(mouse_driver.mickeys_y + packet.b);
      const int old_x = mouse_driver.x, old_y = mouse_driver.y;
      mouse_driver.x += scale_motion(packet.a, mouse_driver.horizontal_speed, mouse_driver.carry_x);
      mouse_driver.y += scale_motion(packet.b, mouse_driver.vertical_speed, mouse_driver.carry_y);
      clamp_position();
      if (mouse_driver.x != old_x || mouse_driver.y != old_y) events |= EVENT_MOVED;
      break;
    }
    case MousePacket::Kind::place: {
      const int old_x = mouse_driver.x, old_y = mouse_driver.y;
      mouse_driver.x = packet.a * UNITS_PER_PIXEL;
      mouse_driver.y = packet.b * UNITS_PER_PIXEL;
      clamp_position();
      mouse_driver.mickeys_x = static_cast<uint16_t>(mouse_driver.mickeys_x + (mouse_driver.x - old_x) / UNITS_PER_PIXEL);
      mouse_driver.mickeys_y = static_cast<uint16_t>(mouse_driver.mickeys_y + (mouse_driver.y - old_y) / UNITS_PER_PIXEL);
      if (mouse_driver.x != old_x || mouse_driver.y != old_y) events |= EVENT_MOVED;
      break;
    }
    case MousePacket::Kind::buttons: {
      const auto after = static_cast<uint8_t>(packet.a & 0x07);
      events = button_events(mouse_driver.buttons, after);
      mouse_driver.buttons = after;
      break;
    }
  }
  if ((events & mouse_driver.event_mask) == 0) return;
  Registers regs;
  regs.eax = events;
  regs.ebx = mouse_driver.buttons;
  regs.ecx = static_cast<uint16_t>(mouse_driver.x);
  regs.edx = static_cast<uint16_t>(mouse_driver.y);
  regs.esi = mouse_driver.mickeys_x;
  regs.edi = mouse_driver.mickeys_y;
  call_mouse_routine(mouse_driver.routine, regs);
}

// The mouse sends its packets one at a time: the next raises IRQ 4 once the driver has taken the
// one before.
void queue_packet(MousePacket packet) {
  if (!present()) return;  // no mouse on this machine
  mouse_driver.packets.push_back(packet);
  if (mouse_driver.packets.size() == 1) raise_irq(IRQ_MOUSE);
  deliver_pending();
}

}  // namespace

void start_mouse() { reset_driver(); }

void mouse_int33(Registers& regs, SegmentRegisters* sregs) {
  charge(DRIVER_CALL_NS);
  if (!present()) return;
  switch (regs.ax()) {
    case 0x00:
      reset_driver();
      regs.set_ax(0xFFFF);
      regs.set_bx(BUTTON_COUNT);
      break;
    case 0x01:
      if (mouse_driver.cursor_level < 0) ++mouse_driver.cursor_level;
      break;
    case 0x02:
      --mouse_driver.cursor_level;
      break;
    case 0x03:
      regs.set_bx(mouse_driver.buttons);
      regs.set_cx(static_cast<uint16_t>(mouse_driver.x));
      regs.set_dx(static_cast<uint16_t>(mouse_driver.y));
      break;
    case 0x04:
      mouse_driver.x = static_cast<int16_t>(regs.cx());
      mouse_driver.y = static_cast<int16_t>(regs.dx());
      clamp_position();
      break;
    case 0x07:
      set_limits(regs.cx(), regs.dx(), mouse_driver.min_x, mouse_driver.max_x);
      break;
    case 0x08:
      set_limits(regs.cx(), regs.dx(), mouse_driver.min_y, mouse_driver.max_y);
      break;
    case 0x0C:
      mouse_driver.event_mask = regs.cx();
      mouse_driver.routine = {regs.edx, sregs != nullptr ? sregs->es : uint16_t{0}};
      break;
    case 0x14: {
      const FarPointer old_routine = mouse_driver.routine;
      const uint16_t old_mask = mouse_driver.event_mask;
      mouse_driver.event_mask = regs.cx();
      mouse_driver.routine = {regs.edx, sregs != nullptr ? sregs->es : uint16_t{0}};
      regs.set_cx(old_mask);
      regs.edx = old_routine.offset;
      if (sregs != nullptr) sregs->es = old_routine.selector;
      break;
    }
    case 0x1A:
      mouse_driver.horizontal_speed = regs.bx();
      mouse_driver.vertical_speed = regs.cx();
      mouse_driver.double_speed = regs.dx();
      break;
    case 0x1B:
      regs.set_bx(mouse_driver.horizontal_speed);
      regs.set_cx(mouse_driver.vertical_speed);
      regs.set_dx(mouse_driver.double_speed);
      break;
    default:
      break;  // functions this driver model does not offer leave the registers alone
  }
}


bool mouse_handler_is_original() { return !is_program_routine(mouse_driver.routine); }

// The driver's IRQ 4 handler: one packet, the event routine if the packet makes an event it
// asks for, then the end of interrupt.
void mouse_interrupt() {
  if (!mouse_driver.packets.empty()) {
    const MousePacket packet = mouse_driver.packets.front();
    process(packet);
    mouse_driver.packets.pop_front();
  }
  end_of_interrupt();
  if (!mouse_driver.packets.empty()) raise_irq(IRQ_MOUSE);
}

}  // namespace dev

void mouse_motion(int dx, int dy) { dev::queue_packet({dev::MousePacket::Kind::motion, dx, dy}); }
void mouse_place(int x, int y) { dev::queue_packet({dev::MousePacket::Kind::place, x, y}); }
void mouse_buttons(uint8_t mask) { dev::queue_packet({dev::MousePacket::Kind::buttons, mask, 0}); }
int mouse_driver_x() { return dev::mouse_driver.x; }
int mouse_driver_y() { return dev::mouse_driver.y; }

MouseDriverState mouse_driver_state() {
  const auto& d = dev::mouse_driver;
  MouseDriverState state;
  state.present = dev::present();
  state.x = d.x;
  state.y = d.y;
  state.min_x = d.min_x;
  state.max_x = d.max_x;
  state.min_y = d.min_y;
  state.max_y = d.max_y;
  state.buttons = d.buttons;
  state.cursor_level = d.cursor_level;
  state.routine_offset = d.routine.offset;
  state.routine_selector = d.routine.selector;
  state.event_mask = d.event_mask;
  state.horizontal_speed = d.horizontal_speed;
  state.vertical_speed = d.vertical_speed;
  state.double_speed = d.double_speed;
  return state;
}

}  // namespace pc
