// Loads SDL2 by its runtime name (the same for every SDL2 release, whose interface only grows)
// and looks up each function the window calls.
#include "host/window/sdl_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>

namespace host {

namespace {

constexpr const char* SDL_SONAME = "libSDL2-2.0.so.0";

struct Loaded {
  SdlLibrary library;
  bool ok = false;
  std::string error;
};

Loaded load() {
  Loaded loaded;
  // Global, so that its own libraries (libX11 among them) are found by the display's fault
  // handling as well. Bound lazily, as a program linked with it is: its fifty-odd libraries'
  // symbols are looked up as they are first called, not all before the window can open.
  void* const handle = ::dlopen(SDL_SONAME, RTLD_LAZY | RTLD_GLOBAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    loaded.error = std::string("SDL2's ") + SDL_SONAME + " could not be loaded (" + (why ? why : "no reason given") +
                   "); install SDL2 to open a window";
    return loaded;
  }
#define LOUPE_SDL_LOOK_UP(name)                                                              \
  loaded.library.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));         \
  if (loaded.library.name == nullptr) {                                                      \
    loaded.error = std::string("SDL2's ") + SDL_SONAME + " has no " #name "; install a newer SDL2 to open a window"; \
    return loaded;                                                                           \
  }
  LOUPE_SDL_FUNCTIONS(LOUPE_SDL_LOOK_UP)
#undef LOUPE_SDL_LOOK_UP
  loaded.ok = true;
  return loaded;
}

const Loaded& loaded() {
  static const Loaded library = load();  // loaded once, kept to the end of the run
  return library;
}

}  // namespace

void prepare_sdl_environment() {
  ::setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus) return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    struct stat socket_file {};
    if (::stat((std::string(runtime) + "/bus").c_str(), &socket_file) == 0 && S_ISSOCK(socket_file.st_mode)) return;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

const SdlLibrary* load_sdl_library(std::string& error) {
  const Loaded& library = loaded();
  if (!library.ok) {
    error = library.error;
    return nullptr;
  }
  return &library.library;
}

const SdlLibrary& sdl() { return loaded().library; }

}  // namespace host
