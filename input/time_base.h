// The timer-tick counter and the time base over the runtime's clock.
#pragma once

#include <cstdint>

extern volatile uint32_t tick_counter;
extern float clock_rate;

void install_tick_counter();
void remove_tick_counter();
void tick_interrupt();
uint32_t clock_reading();
double seconds_between(uint32_t start, uint32_t end);
void calibrate_clock_rate();
