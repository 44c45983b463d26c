// SDL2, loaded when a window first opens rather than with the program: with the sound servers,
// Wayland, X11 and DRM libraries it brings, it is most of what a start-up would otherwise load,
// also for the runs that never open a window.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace host {

// The functions the window calls, each a member of the same name.
#define LOUPE_SDL_FUNCTIONS(F)                                                                      \
  F(SDL_CreateRenderer) F(SDL_CreateTexture) F(SDL_CreateWindow) F(SDL_DestroyRenderer)             \
  F(SDL_DestroyTexture) F(SDL_DestroyWindow) F(SDL_EventState) F(SDL_FlushEvents)                   \
  F(SDL_GetCurrentVideoDriver) F(SDL_GetDisplayUsableBounds) F(SDL_GetError)                        \
  F(SDL_GetRendererInfo) F(SDL_GetRendererOutputSize) F(SDL_GetTicks) F(SDL_GetWindowFlags) F(SDL_GetWindowID)             \
  F(SDL_GetWindowPixelFormat) F(SDL_GetWindowSize) F(SDL_GetWindowWMInfo) F(SDL_InitSubSystem)      \
  F(SDL_LockTexture) F(SDL_PollEvent) F(SDL_PumpEvents) F(SDL_QuitSubSystem) F(SDL_RenderClear)     \
  F(SDL_RenderCopy) F(SDL_RenderPresent) F(SDL_RenderReadPixels) F(SDL_SetHint)                     \
  F(SDL_SetHintWithPriority) F(SDL_SetRelativeMouseMode) F(SDL_SetRenderDrawColor)                  \
  F(SDL_SetTextureBlendMode) F(SDL_SetTextureScaleMode) F(SDL_SetWindowFullscreen)                  \
  F(SDL_SetWindowMinimumSize) F(SDL_SetWindowTitle) F(SDL_ShowCursor) F(SDL_StopTextInput)          \
  F(SDL_TLSCleanup) F(SDL_UnlockTexture) F(SDL_UpdateTexture) F(SDL_WasInit)

struct SdlLibrary {
#define LOUPE_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  LOUPE_SDL_FUNCTIONS(LOUPE_SDL_MEMBER)
#undef LOUPE_SDL_MEMBER
};

// SDL2 of the major version this program was built with, loaded at the first call and kept for
// the rest of the run; null when it cannot be loaded, with the reason in `error`.
const SdlLibrary* load_sdl_library(std::string& error);

// Settles what SDL and Xlib read from the environment before the window's thread starts (setenv
// is safe only while the process has one thread), to leave out work of their start that the
// window has no use for: it takes keys as scancodes and no text.
// - Xlib's input method reads the locale's Compose table (thousands of lines, a character at a
//   time, each read locked once the process has a second thread: some 10 ms of the opening).
//   Without XCOMPOSEFILE it is given an empty one; the keys' scancodes are the same.
// - Where no D-Bus session bus is named and none is at its standard place ($XDG_RUNTIME_DIR/bus),
//   SDL is told there is none: it would run dbus-launch to make one (and may leave its daemon
//   behind), for a bus on which nothing the window asks for (the screen saver's inhibition, an
//   input method) is to be found; the screen saver is still held off through the X server.
void prepare_sdl_environment();

// The library loaded by load_sdl_library (called only once that succeeded: the window calls
// into SDL only after its open has loaded it).
const SdlLibrary& sdl();

}  // namespace host
