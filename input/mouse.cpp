// The mouse driver calls, the event handler and the software pointer.
#include "input/mouse.h"

#include "display/screen.h"
#include "input/service_flags.h"

MouseState mouse_state;

namespace {
constexpr uint8_t MOUSE_INTERRUPT = 0x33;
constexpr uint16_t MOUSE_RESET = 0x00;
constexpr uint16_t MOUSE_SHOW_CURSOR = 0x01;
constexpr uint16_t MOUSE_HIDE_CURSOR = 0x02;
constexpr uint16_t MOUSE_SET_POSITION = 0x04;
constexpr uint16_t MOUSE_SET_HORIZONTAL_LIMITS = 0x07;
constexpr uint16_t MOUSE_SET_VERTICAL_LIMITS = 0x08;
constexpr uint16_t MOUSE_SET_EVENT_ROUTINE = 0x0C;
constexpr uint16_t MOUSE_EXCHANGE_EVENT_ROUTINE = 0x14;
constexpr uint16_t MOUSE_SET_SENSITIVITY = 0x1A;
constexpr uint16_t MOUSE_GET_SENSITIVITY = 0x1B;
// Movement, left pressed, left released, right pressed, right released.
constexpr uint16_t POINTER_EVENTS = 0x1F;
constexpr uint16_t FIRST_256_COLOUR_MODE = 0x13;
constexpr uint16_t DRIVER_UNITS_SHIFT = 3;  // eight driver units per pixel
constexpr uint16_t POINTER_SIDE = 16;

uint16_t driver_units(uint16_t pixels) { return static_cast<uint16_t>(pixels << DRIVER_UNITS_SHIFT); }

pc::Registers mouse_call(uint16_t function, uint32_t bx = 0, uint32_t cx = 0, uint32_t dx = 0) {
  pc::Registers regs;
  regs.eax = function;
  regs.ebx = bx;
  regs.ecx = cx;
  regs.edx = dx;
  pc::int86(MOUSE_INTERRUPT, regs);
  return regs;
}

// The pointer's drawing is made of put_pixel and get_pixel calls, and each of them enables
// interrupts again after a bank change. While the main program draws or removes the pointer, a
// driver event that gets in that way must not move the pointer half-way through: the handler
// then only notes the new position, and the main program carries the move out when its own
// drawing is done.
// The handler writes the deferred move and the main program polls it, so all four are volatile.
volatile bool pointer_busy = false;
volatile bool move_deferred = false;
volatile uint16_t deferred_x = 0;
volatile uint16_t deferred_y = 0;

const CursorShape& current_shape() { return cursor_shapes[mouse_state.shape]; }
int16_t sprite_column(uint16_t x) { return static_cast<int16_t>(x - current_shape().hot_column); }
int16_t sprite_row(uint16_t y) { return static_cast<int16_t>(y - current_shape().hot_row); }

void draw_pointer() {
  save_sprite_background(mouse_state.background, sprite_column(mouse_state.x), sprite_row(mouse_state.y),
                         POINTER_SIDE);
  put_sprite(current_shape().pixels, sprite_column(mouse_state.x), sprite_row(mouse_state.y), POINTER_SIDE);
}

void erase_pointer() {
  restore_sprite_background(mouse_state.background, sprite_column(mouse_state.x), sprite_row(mouse_state.y),
                            POINTER_SIDE);
}

// Takes the pointer to (x, y) in pixels, redrawing it there when it is shown and has moved. The
// bank that was selected before is selected again, so that a screen write that the event
// interrupted goes on in its own bank.
void move_pointer(uint16_t x, uint16_t y) {
  if (mouse_state.visible && (x != mouse_state.x || y != mouse_state.y)) {
    const uint8_t bank = graphics_state.current_bank;
    erase_pointer();
    mouse_state.x = x;
    mouse_state.y = y;
    draw_pointer();
    select_bank(bank);
  }
  mouse_state.x = x;
  mouse_state.y = y;
}

void begin_pointer_drawing() {
  pc::disable();
  pointer_busy = true;
}

void end_pointer_drawing() {
  pc::disable();
  while (move_deferred) {
    move_deferred = false;
    move_pointer(deferred_x, deferred_y);
    pc::disable();
  }
  pointer_busy = false;
  pc::enable();
}
}  // namespace

void reset_mouse() {
  mouse_state = MouseState{};
  pointer_busy = false;
  move_deferred = false;
  deferred_x = 0;
  deferred_y = 0;
}

uint8_t mouse_init() {
  if (!mouse_state.initialised) {
    if (mouse_call(MOUSE_RESET).ax() == 0) return 0;
    // Text modes and the BIOS's 2-, 4- and 16-colour modes keep the driver's own cursor.
    if (graphics_state.mode < FIRST_256_COLOUR_MODE) return 0;
    mouse_call(MOUSE_HIDE_CURSOR);

    pc::Registers regs;
    pc::SegmentRegisters sregs;
    regs.eax = MOUSE_EXCHANGE_EVENT_ROUTINE;
    regs.ecx = POINTER_EVENTS;
    regs.edx = pc::code_offset(mouse_event_handler);
    sregs.es = pc::code_selector();
    pc::int86x(MOUSE_INTERRUPT, regs, sregs);
    mouse_state.saved_handler = {regs.edx, sregs.es};
    mouse_state.saved_event_mask = regs.cx();
    get_mouse_sensitivity(mouse_state.saved_sensitivity);
  }
  set_pointer_range(0, 0, static_cast<uint16_t>(graphics_state.screen_width - 1),
                    static_cast<uint16_t>(graphics_state.screen_height - 1));
  set_pointer_position(static_cast<uint16_t>(graphics_state.screen_width / 2),
                       static_cast<uint16_t>(graphics_state.screen_height / 2));
  mouse_state.initialised = 1;
  service_flags = static_cast<uint8_t>(service_flags | SERVICE_MOUSE);
  return 1;
}

// The driver's own cursor stays hidden afterwards, as mouse_init left it.
void mouse_shutdown() {
  if (!mouse_state.initialised) return;
  if (mouse_state.visible) hide_pointer();
  set_mouse_sensitivity(mouse_state.saved_sensitivity);

  pc::Registers regs;
  pc::SegmentRegisters sregs;
  regs.eax = MOUSE_SET_EVENT_ROUTINE;
  regs.ecx = mouse_state.saved_event_mask;
  regs.edx = mouse_state.saved_handler.offset;
  sregs.es = mouse_state.saved_handler.selector;
  pc::int86x(MOUSE_INTERRUPT, regs, sregs);

  mouse_state.initialised = 0;
  service_flags = static_cast<uint8_t>(service_flags & ~SERVICE_MOUSE);
}

void set_pointer_range(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
  mouse_call(MOUSE_SET_HORIZONTAL_LIMITS, 0, driver_units(x0), driver_units(x1));
  mouse_call(MOUSE_SET_VERTICAL_LIMITS, 0, driver_units(y0), driver_units(y1));
}

void set_pointer_position(uint16_t x, uint16_t y) {
  const bool was_visible = mouse_state.visible != 0;
  if (was_visible) hide_pointer();
  mouse_call(MOUSE_SET_POSITION, 0, driver_units(x), driver_units(y));
  mouse_state.x = x;
  mouse_state.y = y;
  if (was_visible) show_pointer();
}

void get_mouse_sensitivity(MouseSensitivity& sensitivity) {
  const pc::Registers regs = mouse_call(MOUSE_GET_SENSITIVITY);
  sensitivity = {regs.bx(), regs.cx(), regs.dx()};
}

void set_mouse_sensitivity(MouseSensitivity sensitivity) {
  mouse_call(MOUSE_SET_SENSITIVITY, sensitivity.horizontal, sensitivity.vertical, sensitivity.double_speed);
}

// Called by the driver, with interrupts disabled, on movement and left or right button changes.
// The position is taken in whole pixels, so driver steps within one 8 x 8 block of driver units
// draw nothing.
void mouse_event_handler(const pc::Registers& regs) {
  pc::disable();
  const uint16_t x = static_cast<uint16_t>(regs.cx() >> DRIVER_UNITS_SHIFT);
  const uint16_t y = static_cast<uint16_t>(regs.dx() >> DRIVER_UNITS_SHIFT);
  if (pointer_busy) {
    deferred_x = x;
    deferred_y = y;
    move_deferred = true;
  } else {
    pointer_busy = true;
    move_pointer(x, y);
    pointer_busy = false;
  }
  mouse_state.buttons = regs.bx();
  pc::enable();
}

// Show and hide do not nest: a second show does nothing, one hide takes the pointer away.
void show_pointer() {
  if (mouse_state.visible) return;
  if (mouse_state.initialised) {
    begin_pointer_drawing();
    draw_pointer();
    mouse_state.visible = 1;
    end_pointer_drawing();
  } else {
    mouse_call(MOUSE_SHOW_CURSOR);
    mouse_state.visible = 1;
  }
}

void hide_pointer() {
  if (!mouse_state.visible) return;
  if (mouse_state.initialised) {
    begin_pointer_drawing();
    erase_pointer();
    mouse_state.visible = 0;
    end_pointer_drawing();
  } else {
    mouse_call(MOUSE_HIDE_CURSOR);
    mouse_state.visible = 0;
  }
}

void set_pointer_shape(uint8_t shape) {
  if (shape >= CURSOR_SHAPE_COUNT) return;
  if (!mouse_state.initialised) {
    // The driver's own cursor: taken away and shown again, as hide and show would.
    const bool was_visible = mouse_state.visible != 0;
    if (was_visible) mouse_call(MOUSE_HIDE_CURSOR);
    mouse_state.shape = shape;
    if (was_visible) mouse_call(MOUSE_SHOW_CURSOR);
    return;
  }
  begin_pointer_drawing();
  // The old shape's hot spot places the pixels to restore, the new one's the pixels to draw.
  if (mouse_state.visible) erase_pointer();
  mouse_state.shape = shape;
  if (mouse_state.visible) draw_pointer();
  end_pointer_drawing();
}

uint16_t pointer_is_visible() { return mouse_state.visible; }
