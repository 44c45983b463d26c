// Xlib's I/O error handler and exit handler (the display is gone), and its error handler and
// the window system's events (the window is gone).
#include "host/window/sdl_display_faults.h"

#include <atomic>

#include "host/window/sdl_library.h"

#ifdef LOUPE_HAVE_X11
#include <X11/Xlib.h>
#include <dlfcn.h>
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

// Xlib's handler setters, looked up in the libX11 that SDL's X11 driver has loaded (the program
// does not link it, so that a run without a window never loads it).
struct XlibHandlers {
  decltype(&::XSetIOErrorHandler) set_io_error = nullptr;
  decltype(&::XSetIOErrorExitHandler) set_io_error_exit = nullptr;
  decltype(&::XSetErrorHandler) set_error = nullptr;
};

bool look_up_xlib(XlibHandlers& xlib) {
  void* const handle = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  xlib.set_io_error = reinterpret_cast<decltype(xlib.set_io_error)>(::dlsym(handle, "XSetIOErrorHandler"));
  xlib.set_io_error_exit = reinterpret_cast<decltype(xlib.set_io_error_exit)>(::dlsym(handle, "XSetIOErrorExitHandler"));
  xlib.set_error = reinterpret_cast<decltype(xlib.set_error)>(::dlsym(handle, "XSetErrorHandler"));
  ::dlclose(handle);  // only drops the count taken here: SDL keeps the library loaded
  return xlib.set_io_error && xlib.set_io_error_exit && xlib.set_error;
}
#endif

}  // namespace

void watch_display_faults([[maybe_unused]] SDL_Window* window) {
  fault.store(DisplayFault::none);
  watched_window.store(0);
#ifdef LOUPE_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !sdl().SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XlibHandlers xlib;
  if (!look_up_xlib(xlib)) return;
  Display* display = info.info.x11.display;
  const char* name = DisplayString(display);
  display_name = name ? name : "";
  watched_window.store(info.info.x11.window);
  xlib.set_io_error(on_io_error);
  xlib.set_io_error_exit(display, on_io_exit, nullptr);
  xlib.set_error(on_error);
  sdl().SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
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
