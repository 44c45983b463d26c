// The timer-tick counter and the time base over the runtime's clock.
//
// The tick counter runs on the BIOS user timer-tick hook (vector 1Ch, about 18.2 ticks a second);
// the animation loop clears it each frame and reads how many ticks the frame took. The time base
// turns two clock readings (hundredths of a second) into seconds at clock_rate units a second.
#pragma once

#include <cstdint>

#include "platform/pc.h"

// Timer ticks since the last reset; written by tick_interrupt and the animation loop.
extern volatile uint32_t tick_counter;
// Clock units per second; 99.0 unless calibrate_clock_rate has measured it.
extern float clock_rate;
// The routine that held vector 1Ch before install_tick_counter.
extern pc::FarPointer saved_timer_vector;
// Puts the counter, the rate (99.0) and the saved vector back to their start values.
void reset_time_base();

// Puts tick_interrupt on vector 1Ch and clears the counter; nothing if already installed.
void install_tick_counter();
// Puts the saved vector 1Ch back; nothing if the counter is not installed.
void remove_tick_counter();
// The routine on vector 1Ch: counts one tick.
void tick_interrupt();
// The runtime's clock: hundredths of a second since the program started.
uint32_t clock_reading();
// Seconds from start to end; a reading that has wrapped past 2^32 still counts forward.
double seconds_between(uint32_t start, uint32_t end);
// Measures the clock units that one second of delay takes and makes that the rate.
void calibrate_clock_rate();
