// The timer-tick counter on vector 1Ch and the time base over the runtime's clock.
#include "input/time_base.h"

#include "input/service_flags.h"

volatile uint32_t tick_counter = 0;
float clock_rate = 99.0f;
pc::FarPointer saved_timer_vector = {};

void reset_time_base() {
  tick_counter = 0;
  clock_rate = 99.0f;
  saved_timer_vector = {};
}

namespace {
constexpr uint8_t TIMER_TICK_VECTOR = 0x1C;
}

void install_tick_counter() {
  if (service_flags & SERVICE_TICKS) return;
  saved_timer_vector = pc::get_protected_vector(TIMER_TICK_VECTOR);
  pc::set_protected_vector(TIMER_TICK_VECTOR, {pc::code_offset(tick_interrupt), pc::code_selector()});
  // Cleared once the vector is in place, so the count starts from 0 whatever fell in between.
  tick_counter = 0;
  service_flags = static_cast<uint8_t>(service_flags | SERVICE_TICKS);
}

void remove_tick_counter() {
  if (!(service_flags & SERVICE_TICKS)) return;
  pc::set_protected_vector(TIMER_TICK_VECTOR, saved_timer_vector);
  service_flags = static_cast<uint8_t>(service_flags & ~SERVICE_TICKS);
}

// The BIOS timer handler calls this at every tick and sends the end of interrupt itself, so the
// routine only counts; it does not chain to the previous one.
void tick_interrupt() { tick_counter = tick_counter + 1; }

uint32_t clock_reading() { return pc::clock_hundredths(); }

double seconds_between(uint32_t start, uint32_t end) {
  const uint32_t units = end - start;  // unsigned: the forward distance, also across a wrap
  return static_cast<double>(units) / static_cast<double>(clock_rate);
}

void calibrate_clock_rate() {
  const uint32_t start = clock_reading();
  pc::delay_ms(1000);
  const uint32_t end = clock_reading();
  clock_rate = static_cast<float>(end - start);
}
