// Xlib's I/O error handler and exit handler (the display is gone), and its error handler and
// the window system's events (the window is gone).
#include "host/window/sdl_display_faults.h"

#include <SDL_syswm.h>

#include <atomic>

#ifdef LOUPE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace host {

namespace {

std::atomic<DisplayFault> fault{DisplayFault::none};
std::atomic<unsigned long> watched_window{0};
std::string display_name;

#ifdef LOUPE_HAVE_X11
// Called when the connection breaks; Xlib marks the display dead, so that later calls on it
// return at once, and then calls the exit handler below instead of exit().
int on_io_error(Display*) {
  fault.store(DisplayFault::lost);
  return 0;
}
void on_io_exit(Display*, void*) { fault.store(DisplayFault::lost); }

// An error on the window means it was destroyed under us; others are SDL's to live with (the
// default handler would end the process over any of them).
int on_error(Display*, XErrorEvent* error) {
  const unsigned long window = watched_window.load();
  if (window != 0 && error->resourceid == window && fault.load() == DisplayFault::none) {
    fault.store(DisplayFault::destroyed);
  }
  return 0;
}
#endif

}  // namespace

void watch_display_faults([[maybe_unused]] SDL_Window* window) {
  fault.store(DisplayFault::none);
  watched_window.store(0);
#ifdef LOUPE_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const char* name = DisplayString(display);
  display_name = name ? name : "";
  watched_window.store(info.info.x11.window);
  XSetIOErrorHandler(on_io_error);
  XSetIOErrorExitHandler(display, on_io_exit, nullptr);
  XSetErrorHandler(on_error);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void note_window_system_event([[maybe_unused]] const SDL_Event& event) {
#ifdef LOUPE_HAVE_X11
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == watched_window.load() &&
      fault.load() == DisplayFault::none) {
    fault.store(DisplayFault::destroyed);
  }
#endif
}

DisplayFault display_fault() { return fault.load(); }

std::string describe_display_fault(DisplayFault what) {
  switch (what) {
    case DisplayFault::lost: return "the display " + display_name + " was lost";
    case DisplayFault::destroyed: return "the window was destroyed by another program";
    case DisplayFault::none: break;
  }
  return {};
}

}  // namespace host
