// The record of the services in force, which the shut-down routine undoes in bit order.
#pragma once

#include <cstdint>

constexpr uint8_t SERVICE_KEYBOARD = 0x01;
constexpr uint8_t SERVICE_MOUSE = 0x02;
constexpr uint8_t SERVICE_PALETTE_SAVED = 0x04;
constexpr uint8_t SERVICE_TICKS = 0x08;
constexpr uint8_t SERVICE_FONTS = 0x10;

// SERVICE_* bits of the services in force; each install routine sets its bit, each remove clears it.
extern uint8_t service_flags;
// No service in force, as at program start.
void reset_service_flags();
