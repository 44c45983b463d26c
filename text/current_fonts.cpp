/*
 * Defines the single shared record, without fonts until one is selected.
 */
#include "text/current_fonts.h"

CurrentFonts current_fonts;
