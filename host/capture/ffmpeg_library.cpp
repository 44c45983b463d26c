// Loads libavformat (which brings libavcodec and libavutil with it) by the sonames of the
// headers' major versions, so that the layouts of the structures the recorder reads are the
// ones it was compiled against, and looks up each function the recorder calls.
#include "host/capture/ffmpeg_library.h"

#include <dlfcn.h>

#include <utility>

namespace host {

namespace {

std::string soname(const char* library, int major) {
  return "lib" + std::string(library) + ".so." + std::to_string(major);
}

struct Loaded {
  FfmpegLibrary library;
  bool ok = false;
  std::string error;
};

Loaded load() {
  Loaded loaded;
  // Each library by its own soname first, so that one whose major version differs from the
  // headers' is refused by name rather than found through another's dependencies.
  for (const auto& [name, major] : {std::pair{"avutil", LIBAVUTIL_VERSION_MAJOR},
                                    std::pair{"avcodec", LIBAVCODEC_VERSION_MAJOR},
                                    std::pair{"avformat", LIBAVFORMAT_VERSION_MAJOR}}) {
    const std::string file = soname(name, major);
    if (::dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
      const char* why = ::dlerror();
      loaded.error = "FFmpeg's " + file + " could not be loaded (" + (why ? why : "no reason given") +
                     "); install FFmpeg's libraries to record video";
      return loaded;
    }
  }
  void* const everywhere = RTLD_DEFAULT;
#define LOUPE_FFMPEG_LOOK_UP(name)                                                              \
  loaded.library.name = reinterpret_cast<decltype(&::name)>(::dlsym(everywhere, #name));        \
  if (loaded.library.name == nullptr) {                                                         \
    loaded.error = "FFmpeg's libraries have no " #name "; install FFmpeg's libraries to record video"; \
    return loaded;                                                                              \
  }
  LOUPE_FFMPEG_FUNCTIONS(LOUPE_FFMPEG_LOOK_UP)
#undef LOUPE_FFMPEG_LOOK_UP
  loaded.ok = true;
  return loaded;
}

}  // namespace

const FfmpegLibrary* ffmpeg_library(std::string& error) {
  static const Loaded loaded = load();  // the libraries stay loaded to the end of the run
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

bool ffmpeg_library_loaded() {
  void* const handle = ::dlopen(soname("avformat", LIBAVFORMAT_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  ::dlclose(handle);
  return true;
}

}  // namespace host
