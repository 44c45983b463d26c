// Length of an open file. The routine lives with the font loader, the lowest layer that needs
// it; the demonstration's picture reader and checks reach it through this header.
#pragma once

#include "text/file_length.h"
