// The host display failing under the window: the X server going away (a stopped Xvfb, a lost
// SSH forwarding, a logged-out session) and the window destroyed by another client
// (`xdotool windowclose`, a window manager's kill). Xlib's own handlers end the process for
// either, with exit() on the window's thread while the machine's thread still runs: these are
// handled instead, and the window's thread asks what happened after each of its calls into SDL.
//
// Only the X11 video driver has these faults; with any other the watch does nothing.
#pragma once

#include <SDL.h>

#include <string>

namespace host {

enum class DisplayFault {
  none,
  lost,       // the connection to the display is broken: no call reaches it again
  destroyed,  // the window is gone; the display is still there
};

// Watches the display and the window (after SDL has opened it), forgetting any earlier fault.
void watch_display_faults(SDL_Window* window);
// Takes an event SDL passes on from the window system (SDL_SYSWMEVENT), where the window's
// destruction is seen before any call fails on it.
void note_window_system_event(const SDL_Event& event);
// What happened to the display since the watch began.
DisplayFault display_fault();
// A line for standard error about it (without "loupe: ").
std::string describe_display_fault(DisplayFault fault);

}  // namespace host
