// The command line, read with CLI11: every value is checked before anything runs, and a bad one
// ends the program with a message and exit status 2.
#include "host/cli/options.h"

#include "host/cli/bus_speeds.h"
#include "host/cli/processors.h"
#include "host/frontend/hotkeys.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#ifndef LOUPE_VERSION
#define LOUPE_VERSION "0.1"
#endif
// The commit the build was made from, in a header the build writes (cmake/write_build_commit.cmake).
#ifdef LOUPE_COMMIT_HEADER
#include LOUPE_COMMIT_HEADER
#endif
#ifndef LOUPE_COMMIT
#define LOUPE_COMMIT "unknown"
#endif
#ifndef LOUPE_BUILD_TYPE
#define LOUPE_BUILD_TYPE "unknown"
#endif

namespace host {

namespace {

// Emulated seconds, applied by effective_timeout() to a run that has neither a window nor a
// --timeout.
constexpr double DEFAULT_HEADLESS_TIMEOUT = 120.0;
constexpr std::size_t MAX_ROM_SIGNATURE = 64;  // room in the ROM's identification text

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char above 0x7F can be.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A hexadecimal number, written bare, with 0x in front or h behind (101, 0x101, 101h).
bool parse_hex(std::string text, uint32_t limit, uint32_t& value) {
  // The prefix and the suffix exclude each other: 0x101h loses its 0x and then fails on the h. A
  // bare 0x or h is not stripped and fails as well. value is written only on success.
  text = lower(text);
  if (text.size() > 2 && text.compare(0, 2, "0x") == 0) {
    text.erase(0, 2);
  } else if (text.size() > 1 && text.back() == 'h') {
    text.pop_back();
  }
  // At most eight digits fit 32 bits, so the 64-bit sum cannot overflow before the limit is
  // tested. For 101 it goes 1, 16, 257.
  if (text.empty() || text.size() > 8) return false;
  uint64_t v = 0;
  for (const char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    v = v * 16 + static_cast<uint64_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
  }
  if (v > limit) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// A decimal number of seconds: finite and not negative.
bool parse_seconds(const std::string& text, double& seconds) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    // std::stod stops at the first character it cannot use, so used is compared with the length to
    // refuse text such as 5s. It also reads inf and nan, which the isfinite test refuses. On a
    // false return seconds may already have been overwritten.
    seconds = std::stod(text, &used);
  } catch (const std::exception&) {
    // Both text without a number and a number out of double's range end here.
    return false;
  }
  return used == text.size() && std::isfinite(seconds) && seconds >= 0;
}

// The ROM's place: the segment (c000) or the physical address (c0000), or none.
bool parse_rom_address(const std::string& text, uint32_t& address) {
  const std::string t = lower(text);
  if (t == "none") {
    address = 0;
    return true;
  }
  uint32_t value = 0;
  if (!parse_hex(t, 0xFFFFF, value)) return false;
  // A segment is the physical address divided by 16, so c000 becomes 0xC0000; the address written
  // in full passes unshifted. Anything else in the 20-bit range is refused.
  if (value == 0xC000 || value == 0xD000 || value == 0xE000) value <<= 4;
  if (value != 0xC0000 && value != 0xD0000 && value != 0xE0000) return false;
  address = value;
  return true;
}

// A check whose complaint names the value; the help shows the option's type name only.
CLI::Validator validator(std::function<bool(const std::string&)> accepts, std::string complaint) {
  return CLI::Validator(
      [accepts = std::move(accepts), complaint = std::move(complaint)](std::string& value) {
        // CLI11 takes an empty result as acceptance and any other text as the error message.
        return accepts(value) ? std::string() : "'" + value + "' " + complaint;
      },
      "");
}

std::string absolute(const std::string& path) {
  // An empty path stays empty, so an option left out does not become a path.
  if (path.empty()) return path;
  // Ties the path to the current directory of this moment, so a later change of working directory
  // does not move it. lexically_normal() works on the text alone: a/../b becomes b without asking
  // whether a is a link.
  return std::filesystem::absolute(path).lexically_normal().string();
}

constexpr const char* exit_status_text =
    "Exit status: 0 when the program ended normally, a script said quit, or the machine was powered off\n"
    "(a second close of the window, Ctrl+C or SIGTERM: the outputs are written first); 1 when the program\n"
    "could not start (the reason is on the text screen and on standard error); 2 for a bad command line\n"
    "or script, an output whose directory is missing or two outputs with one file: nothing ran; 3 when\n"
    "--timeout stopped the run; 4 when the run went on but an output could not be written or taken (no\n"
    "part of it is left behind). Without a display (no DISPLAY or WAYLAND_DISPLAY, or one SDL cannot\n"
    "reach), or with --headless, the run is headless.";

// The footer of --help: the headless tour, the window's keys, the exit statuses.
std::string footer_text() {
  return "Headless and without a script, the demonstration plays a built-in tour and ends by itself:\n"
         "about eight seconds of the lens, Escape at 9 s, the exit dialog, Y at 11 s, the closing lines\n"
         "(status 0 at about 18 s). Any script turns the tour off; --script-text '' gives none at all, and\n"
         "the run goes on until the program ends or --timeout passes.\n"
         "\n"
         "Keys of the window (every other key is the program's):\n" +
         hotkey_lines(2) +
         "  Closing the window types Escape (the program's dialog opens); closing it again powers off.\n"
         "\n" +
         exit_status_text;
}

}  // namespace

std::optional<double> effective_timeout(const Options& options, bool windowed) {
  // An explicit --timeout wins in both modes; without one, a window has no limit.
  if (options.timeout_seconds) return options.timeout_seconds;
  if (windowed) return std::nullopt;
  return DEFAULT_HEADLESS_TIMEOUT;
}

// Registers the options, lets CLI11 parse and check them, then turns the text into settings in
// options. Many values land in local variables first, because they need converting or because an
// absent option must leave the profile's default alone. outcome.run is set only at the very end,
// so help, version and errors return without it.
ParseOutcome parse_options(int argc, const char* const* argv, Options& options) {
  CLI::App app("Loupe: a convex-lens graphics demonstration on an emulated 1990s SVGA PC.", "loupe");
  app.footer(footer_text());
  app.get_formatter()->column_width(34);

  std::string adapter = "et4000";
  std::string rom_at;
  std::string rom_signature;
  std::vector<std::string> vbe_refused;
  std::string speed;
  std::string cpu;
  std::string timeout;
  std::vector<std::string> screenshots_at;
  bool no_vbe = false, no_mouse = false, real_time = false, virtual_time = false, version = false;
  // Starting from the profile's own figures makes the unconditional copy back after parsing
  // harmless when the options are absent.
  uint32_t conventional_kb = options.profile.conventional_kb;
  uint32_t vram_kb = options.profile.vram_kb;

  // The machine.
  app.add_option("--adapter", adapter,
                 "et4000 (the default, its BIOS also answers VESA), et3000, cirrus, paradise, ahead, "
                 "trident, genoa, poach, ati; vesa: a plain VGA with the VESA BIOS; vga: neither")
      ->type_name("CHIPSET")
      ->check(CLI::IsMember({"et4000", "et3000", "cirrus", "paradise", "ahead", "trident", "genoa", "poach",
                             "ati", "vga", "vesa"},
                            CLI::ignore_case)
                  .description(""))
      ->group("Machine");
  app.add_flag("--no-vbe", no_vbe, "the video BIOS has no VESA extensions")->group("Machine");
  // expected(1) limits each --vbe-refuse to one value and TakeAll gathers the repeats, so an
  // argument after the mode is not swallowed.
  app.add_option("--vbe-refuse", vbe_refused, "the VESA BIOS refuses this mode (hex: 101, 0x101; may repeat)")
      ->type_name("MODE")
      ->check(validator([](const std::string& v) { uint32_t m; return parse_hex(v, 0xFFFF, m); },
                        "is not a hexadecimal mode number"))
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group("Machine");
  // The check parses into a throwaway variable; the same function runs again after parsing to fill
  // the profile.
  app.add_option("--rom-at", rom_at, "the video BIOS ROM's segment: c000 (default), d000, e000 or none")
      ->type_name("SEGMENT")
      ->check(validator([](const std::string& v) { uint32_t a; return parse_rom_address(v, a); },
                        "is not one of c000, d000, e000, none"))
      ->group("Machine");
  // The option itself is kept, because its count tells a signature given as empty from one not
  // given.
  auto* signature_option =
      app.add_option("--rom-signature", rom_signature, "the ROM's identification text; \"\" leaves the chipset's out")
          ->type_name("TEXT")
          ->check(validator(
              [](const std::string& v) {
                return v.size() <= MAX_ROM_SIGNATURE &&
                       std::all_of(v.begin(), v.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
              },
              "is not printable ASCII of at most 64 characters"))
          ->group("Machine");
  app.add_option("--conventional-memory,--conventional-kb", conventional_kb,
                 "conventional memory for DPMI, 0 to 640 (default 512)")
      ->type_name("KB")
      ->check(CLI::Range(0u, 640u).description(""))
      ->group("Machine");
  app.add_option("--vram-kb", vram_kb, "video memory: 256, 512, 1024, 2048 (default), 4096 or 8192")
      ->type_name("KB")
      ->check(CLI::IsMember({256u, 512u, 1024u, 2048u, 4096u, 8192u}).description(""))
      ->group("Machine");
  app.add_flag("--no-mouse", no_mouse, "no mouse driver is present")->group("Machine");
  std::string bus_help = "the video bus:";
  std::string bus_names;
  // Help and complaint are built from the profile table, so a new bus appears in both. The isa
  // entry reads isa (16-bit ISA, 3 MB/s), with whole megabytes from an integer division; a rate of
  // 0 means a free bus and shows no figure.
  for (const BusSpeedProfile& bus : bus_speed_profiles) {
    bus_help += " " + std::string(bus.name) + " (" + std::string(bus.bus);
    if (bus.video_bus_bytes_per_second != 0) bus_help += ", " + std::to_string(bus.video_bus_bytes_per_second / 1'000'000) + " MB/s";
    bus_help += "),";
    bus_names += std::string(bus_names.empty() ? "" : ", ") + std::string(bus.name);
  }
  bus_help += " or the window's throughput in MB/s (default isa)";
  app.add_option("--speed", speed, bus_help)
      ->type_name("BUS")
      ->check(validator(
          [](const std::string& v) {
            double n;
            // The names are tried first, then a number; n is read only when parse_seconds() has
            // succeeded and set it. The lower bound of 0.01 keeps the later conversion at 10,000
            // bytes a second or more, clear of the 0 that stands for the free bus.
            return bus_speed_by_name(lower(v)) != nullptr ||
                   (parse_seconds(v, n) && n >= MIN_BUS_MB_PER_SECOND && n <= MAX_BUS_MB_PER_SECOND);
          },
          "is not " + bus_names + " or a throughput in MB/s (0.01 to 4000)"))
      ->group("Machine");
  std::string cpu_help = "the processor:";
  std::string cpu_names;
  for (const ProcessorProfile& processor : processor_profiles) {
    cpu_help += " " + std::string(processor.name) + " (" + std::string(processor.chip) + "),";
    cpu_names += std::string(cpu_names.empty() ? "" : ", ") + std::string(processor.name);
  }
  cpu_help += " whose speed the program's own work costs emulated time at (default 486). With host and --speed max"
              " every pass of the animation loop is computed, thousands for each retrace shown: a headless run goes"
              " slower than real time and a window takes a whole core";
  app.add_option("--cpu", cpu, cpu_help)
      ->type_name("CPU")
      ->check(validator([](const std::string& v) { return processor_by_name(lower(v)) != nullptr; },
                        "is not " + cpu_names))
      ->group("Machine");
  auto* real_option =
      app.add_flag("--real-time", real_time, "emulated time follows the host clock (default in a window)")
          ->group("Machine");
  auto* virtual_option =
      app.add_flag("--virtual-time", virtual_time,
                   "emulated time moves by modelled costs only, runs repeat exactly (default headless)")
          ->group("Machine");
  // Giving both flags is a parse error, so the order in which they are applied below does not
  // matter.
  real_option->excludes(virtual_option);

  // The run.
  app.add_flag("--headless", options.headless, "no window, even where a display is available")->group("Run");
  // Zero passes parse_seconds(), so the check adds its own test: a timeout of 0 is refused here,
  // while --record-from accepts 0.
  app.add_option("--timeout", timeout, "stop after this many emulated seconds (default 120 headless)")
      ->type_name("SECONDS")
      ->check(validator([](const std::string& v) { double s; return parse_seconds(v, s) && s > 0; },
                        "is not a positive number of seconds"))
      ->group("Run");
  auto* script_option = app.add_option("--script", options.script_file, "scripted keys and mouse, one command a line (at most 4 MB, lines of 4096 bytes)")
                            ->type_name("FILE")
                            ->check(CLI::ExistingFile.description(""))
                            ->group("Run");
  auto* script_text_option =
      app.add_option("--script-text", options.script_text, "the script's lines themselves (separated by newlines)")
          ->type_name("LINES")
          ->group("Run");
  script_option->excludes(script_text_option);
  app.add_option("--data-dir", options.data_dir, "where data.fnt and tafi3.pcx are (default: as built or installed)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""))
      ->group("Run");
  app.add_flag("--playground", options.playground, "the library's playground instead of the demonstration")
      ->group("Run");

  // What to save.
  app.add_option("--screenshot", options.screenshot, "save the screen when the run ends")
      ->type_name("FILE.png")
      ->group("Output");
  app.add_option("--screenshot-last-graphics", options.screenshot_last_graphics,
                 "save the run's last graphics frame")
      ->type_name("FILE.png")
      ->group("Output");
  app.add_option("--screenshot-at", screenshots_at, "save the screen at that emulated time (may repeat)")
      ->type_name("SECONDS:FILE.png")
      ->check(validator(
          [](const std::string& v) {
            // The first colon divides the entry, so the file name may hold more of them:
            // 2.5:a:b.png is a:b.png at 2.5 s. Both the colon and a file name after it are
            // required.
            const auto colon = v.find(':');
            double s;
            return colon != std::string::npos && colon + 1 < v.size() && parse_seconds(v.substr(0, colon), s);
          },
          "is not SECONDS:FILE"))
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->group("Output");
  app.add_option("--dump-state", options.dump_state, "write the machine's and program's state when the run ends")
      ->type_name("FILE.json")
      ->group("Output");
  app.add_option("--record", options.record,
                 "record the run at the modelled refresh: a lossless video for .mkv, .webm or .mp4, else an animated GIF")
      ->type_name("FILE.gif|mkv")
      ->group("Output");
  app.add_option("--record-from", options.record_from, "start the recording at this moment of emulated time")
      ->type_name("SECONDS")
      ->check(validator([](const std::string& v) { double s; return parse_seconds(v, s); },
                        "is not a number of seconds (0 or more)"))
      ->group("Output");
  app.add_option("--record-limit", options.record_limit_mb,
                 "the recording ends, complete, before it grows beyond this (default 100; 0: no limit)")
      ->type_name("MB")
      ->check(CLI::Range(0u, 1'000'000u).description(""))
      ->group("Output");
  app.add_flag("--verbose", options.verbose,
               "a status line on standard error each emulated second: frames drawn per second, timer ticks per frame, "
               "the display's refresh, speed against the host clock, the machine")
      ->group("Output");

  // The window.
  app.add_option("--scale", options.scale, "integer window scale, 1 to 16 (default: the largest that fits)")
      ->type_name("N")
      ->check(CLI::Range(1u, 16u).description(""))
      ->group("Window");
  app.add_flag("--fullscreen", options.fullscreen, "start in fullscreen")->group("Window");
  // Kept as text and turned into options.sharp_fit after parsing; left out, it stays empty and
  // means whole.
  std::string fit;
  app.add_option("--fit", fit,
                 "how the picture fills a larger screen: whole (whole multiples, black borders; the default) or "
                 "sharp (the full height: a whole-multiple prescale, then a smooth last step)")
      ->type_name("whole|sharp")
      ->check(CLI::IsMember({"whole", "sharp"}, CLI::ignore_case).description(""))
      ->group("Window");
  app.add_option("--capture-dir", options.capture_dir,
                 "where the window's screenshot and recording keys write (default: the directory loupe was "
                 "started in)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""))
      ->group("Window");
  app.add_flag("--mouse-capture", options.mouse_capture, "grab the host mouse, move the emulated one relatively")
      ->group("Window");
  app.add_flag("--exit-at-end", options.exit_at_end,
               "close the window as the program ends (otherwise its last screen stays until a key or close)")
      ->group("Window");

  app.add_flag("--version", version, "print the version and end");

  ParseOutcome outcome;
  try {
    // CallForHelp derives from ParseError, so its handler must come first or --help would end as a
    // bad command line.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    outcome.message = app.help();
    return outcome;
  } catch (const CLI::ParseError& error) {
    outcome.exit_status = 2;
    outcome.message = std::string("loupe: ") + error.what() + "\nRun with --help for more information.\n";
    return outcome;
  }
  // Tested after parsing, so a bad option beside --version is still reported as an error.
  if (version) {
    outcome.message = "loupe " LOUPE_VERSION " (commit " LOUPE_COMMIT ", " LOUPE_BUILD_TYPE " build)\n";
    return outcome;
  }

  pc::Profile& profile = options.profile;
  adapter = lower(adapter);
  // vesa is no chipset of its own here but the plain VGA with VBE added. Any other adapter gets
  // VBE unless its chipset is vga.
  if (adapter == "vesa") {
    profile.chipset = pc::Chipset::vga;
    profile.vbe = true;
  } else {
    pc::chipset_from_name(adapter, profile.chipset);
    profile.vbe = profile.chipset != pc::Chipset::vga;
  }
  // Has to follow the adapter, which sets vbe either way; --adapter vesa --no-vbe therefore ends
  // as plain VGA.
  if (no_vbe) profile.vbe = false;
  for (const std::string& mode : vbe_refused) {
    uint32_t number = 0;
    // The result needs no test, as the validator accepted the same text with the same limit; that
    // limit of 0xFFFF also makes the cast to 16 bits lossless.
    parse_hex(mode, 0xFFFF, number);
    profile.vbe_refused_modes.push_back(static_cast<uint16_t>(number));
  }
  if (!rom_at.empty()) parse_rom_address(rom_at, profile.rom_address);
  if (signature_option->count() > 0) {
    profile.rom_signature = rom_signature;
    profile.custom_rom_signature = true;
  }
  profile.conventional_kb = conventional_kb;
  profile.vram_kb = vram_kb;
  profile.mouse = !no_mouse;
  if (!speed.empty()) {
    // A name sets both the bus rate and the port cost. A number sets only the rate and leaves
    // port_access_ns as the profile had it: 2.5 gives 2,500,000 bytes a second. The largest, 4000,
    // gives 4,000,000,000, which still fits 32 bits.
    if (const BusSpeedProfile* bus = bus_speed_by_name(lower(speed))) {
      profile.video_bus_bytes_per_second = bus->video_bus_bytes_per_second;
      profile.port_access_ns = bus->port_access_ns;
    } else {
      profile.video_bus_bytes_per_second = static_cast<uint32_t>(std::llround(std::stod(speed) * 1e6));
    }
  }
  // processor_by_name() returned non-null for this text in the option's check, so the pointer can
  // be followed.
  if (!cpu.empty()) profile.processor = processor_by_name(lower(cpu))->figures;
  options.sharp_fit = lower(fit) == "sharp";
  // With neither flag, real_time keeps the value it came with.
  if (real_time) options.real_time = true;
  if (virtual_time) options.real_time = false;
  if (!timeout.empty()) options.timeout_seconds = std::stod(timeout);
  // --script-text with an empty text still counts as a script, and the text alone could not show
  // that.
  options.has_script_text = script_text_option->count() > 0;

  for (const std::string& entry : screenshots_at) {
    // The validator has already found the colon and a readable number, so neither is tested again.
    const auto colon = entry.find(':');
    TimedScreenshot shot;
    parse_seconds(entry.substr(0, colon), shot.seconds);
    shot.file = absolute(entry.substr(colon + 1));
    options.screenshots_at.push_back(shot);
  }
  // Ordered by time whatever the command line's order; being stable, the sort keeps shots for one
  // moment in the order given.
  std::stable_sort(options.screenshots_at.begin(), options.screenshots_at.end(),
                   [](const TimedScreenshot& a, const TimedScreenshot& b) { return a.seconds < b.seconds; });
  options.script_file = absolute(options.script_file);
  options.screenshot = absolute(options.screenshot);
  options.screenshot_last_graphics = absolute(options.screenshot_last_graphics);
  options.dump_state = absolute(options.dump_state);
  options.record = absolute(options.record);
  options.data_dir = absolute(options.data_dir);
  options.capture_dir = absolute(options.capture_dir);

  outcome.run = true;
  return outcome;
}

}  // namespace host
