// The window: SDL2 shows the emulated screen and takes the host's keyboard and mouse.
//
// The frontend drives it from the window's thread: present() when the screen changed, then
// pump_events(); an exposed or resized window is drawn again from the last picture. Presenting
// never waits for the host display's refresh (no vertical sync).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/frontend/hotkeys.h"
#include "host/frontend/screen_placement.h"
#include "host/screen/screen_image.h"

namespace host {

// How the mouse reaches the emulated one.
enum class MouseMode {
  seamless,  // the emulated pointer follows the host pointer over the window
  captured,  // the host mouse is grabbed and moves the emulated one relatively
};

struct WindowSettings {
  // The window is 640 x 480 times this; 0: the largest that fits the desktop. A scale larger
  // than the desktop is brought down to what fits, with a warning.
  unsigned scale = 0;
  bool fullscreen = false;
  Fit fit = Fit::whole;
  MouseMode mouse = MouseMode::seamless;
  std::string title = "Loupe";
  // Refuse SDL's drivers that show nothing (offscreen, dummy), which SDL falls back on when the
  // display it was given cannot be reached: the error then begins with "no display".
  bool visible_only = false;
};

// Where the window sends what the host's devices do.
struct WindowInput {
  std::function<void(int, bool)> key;             // an SDL scancode went down (true) or up
  std::function<void(int, int)> mouse_place;      // the picture pixel under the host pointer
  std::function<void(int, int)> mouse_motion;     // relative motion in picture pixels
  std::function<void(uint8_t)> mouse_buttons;     // bit 0 left, 1 right, 2 middle
  // A hotkey the window does not handle itself went down (true) or, for one held, came up.
  std::function<void(HostAction, bool)> action;
  std::function<void()> close;                    // the user closed the window
  std::function<void()> quit;                     // Ctrl+C or SIGTERM: end now
};

// Loads SDL and starts its video (the display's connection), as a window's opening does first;
// false with the reason as for SdlWindow::open. The window opened after it finds it started.
bool start_sdl_video(bool visible_only, std::string& error);

class SdlWindow {
 public:
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Starts SDL's video and opens the window. False, with SDL's reason, where there is no
  // display or the window cannot be made.
  bool open(const WindowSettings& settings, WindowInput input, std::string& error);
  bool is_open() const;
  // Closes the window and gives the host's mouse and display back.
  void close();

  // Shows a screen: its pixels through its palette into a streaming texture at the screen's own
  // size, which the renderer scales into the window.
  void present(const ScreenImage& image);
  // Takes every host event that is waiting: keys and mouse go to the input, the hotkeys stay
  // here (fullscreen, mouse capture and help handled at once, the others as actions).
  void pump_events();

  // The title (the window adds the mouse's release key while it holds the mouse).
  void set_title(const std::string& title);
  std::string title() const;
  // Lines of text in a panel over the picture's top left corner (host/screen/message_panel.h), for
  // `shown_ms` of host time or until the next panel; no lines take the panel away. Ctrl+F1 shows
  // the window's keys in it, and takes them away again.
  void show_panel(const std::vector<std::string>& lines, uint32_t shown_ms);
  // The lines the panel shows now (none when it is not shown).
  std::vector<std::string> panel() const;
  void toggle_fullscreen();
  bool fullscreen() const;
  bool mouse_grabbed() const;
  // Pictures presented since the window opened, and draws of the last one again (expose, resize).
  uint64_t presents() const;
  uint64_t redraws() const;
  // SDL's number for the window (its events carry it).
  uint32_t id() const;
  // Where the last present put the picture in the drawable area, and that area's size.
  Placement placement() const;
  void drawable_size(int& width, int& height) const;
  // Reads the drawable area back as RGB rows, exactly as the last present showed it (for checks
  // of the scaling); where the renderer does not keep its frame, the last picture is drawn again.
  bool read_drawable(std::vector<uint8_t>& rgb, int& width, int& height);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
