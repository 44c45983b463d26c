// The --dump-state record: the display, the program's global records and what it left behind.
#include "host/run/state_dump.h"

#include <cstring>
#include <vector>

#include "app/observation.h"
#include "host/capture/output_file.h"
#include "host/screen/cp437_font.h"
#include "host/screen/screen_image.h"
#include "platform/machine.h"

namespace host {

namespace {

// Collects the state of the emulated machine and the program into one JSON object and writes it as
// indented text. describe_state reads the machine, the screen and observe_system as they are when
// it is called, fills the fixed keys with the help of the record builders, and last passes the
// object to each registered section in order of registration. The sections sit in one list for the
// whole process, built on first use, so add_state_section works even during static initialisation.
// A section must be registered before the describe_state call that is to include it.
std::vector<std::function<void(nlohmann::json&)>>& sections() {
  static std::vector<std::function<void(nlohmann::json&)>> list;
  return list;
}

// The rows of the colour text screen, trailing blanks dropped.
nlohmann::json text_screen_rows() {
  const pc::DisplayMode mode = pc::display_mode();
  // In a graphics mode the width and height are not text cells, so an 80 x 25 grid is read instead
  // and the list still has 25 rows.
  const int columns = mode.graphics ? 80 : mode.width;
  const int rows = mode.graphics ? 25 : mode.height;
  const uint8_t* cells = pc::text_screen();
  nlohmann::json list = nlohmann::json::array();
  for (int row = 0; row < rows; ++row) {
    std::string bytes;
    // A cell is two bytes with the character first: row 1, column 2 of an 80-column screen is at
    // byte (80 + 2) * 2 = 164. The second byte, the attribute, is skipped.
    for (int column = 0; column < columns; ++column) bytes += static_cast<char>(cells[(row * columns + column) * 2]);
    // The explicit length 2 keeps the NUL in the set; without it the string would end there and
    // hold just the space. A row with neither kind of byte removed to a last character gives npos
    // and becomes an empty string, so row numbers stay right.
    const std::size_t end = bytes.find_last_not_of(std::string(" \0", 2));
    bytes.resize(end == std::string::npos ? 0 : end + 1);
    // Trimming comes before this conversion because one screen byte can become several bytes of
    // UTF-8.
    list.push_back(cp437_to_utf8(bytes, ControlCodes::as_glyphs));
  }
  return list;
}

nlohmann::json graphics_state_record(const GraphicsObservation& g) {
  return {
      {"mode", g.mode},
      {"adapter", g.adapter},
      {"current_bank", g.current_bank},
      {"colour", g.colour},
      {"face_colour", g.face_colour},
      {"bevel_left_colour", g.bevel_left_colour},
      {"bevel_top_colour", g.bevel_top_colour},
      {"bevel_right_colour", g.bevel_right_colour},
      {"bevel_bottom_colour", g.bevel_bottom_colour},
      {"screen_width", g.screen_width},
      {"screen_height", g.screen_height},
      {"buffer_width", g.buffer_width},
      {"buffer_height", g.buffer_height},
      {"bank_count", g.bank_count},
      {"bank_routine_set", g.bank_routine_set},
  };
}

// Gives two top-level keys, the program's own view of the mouse and the emulated driver's, so that
// a reader can compare them. A routine counts as installed when either half of its address is
// nonzero.
nlohmann::json mouse_records(const PointerObservation& pointer) {
  const pc::MouseDriverState driver = pc::mouse_driver_state();
  return {
      {"mouse_state",
       {{"x", pointer.x},
        {"y", pointer.y},
        {"buttons", pointer.buttons},
        {"initialised", pointer.initialised},
        {"visible", pointer.visible},
        {"shape", pointer.shape},
        {"event_state", pointer.event_state}}},
      {"mouse_driver",
       {{"present", driver.present},
        {"x", driver.x},
        {"y", driver.y},
        {"buttons", driver.buttons},
        {"routine_installed", driver.routine_offset != 0 || driver.routine_selector != 0},
        {"event_mask", driver.event_mask}}},
  };
}

}  // namespace

// The xor comes before the multiplication, which is what makes this FNV-1a and not FNV-1; the
// product wraps modulo 2^64. With size 0 no byte is read and the result is the starting value,
// cbf29ce484222325.
std::string fnv1a_hex(const uint8_t* bytes, std::size_t size) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001B3ull;
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the last digit backwards, four bits at a time, so leading zeros stay: 0x1F gives
  // fourteen zeros and then 1f.
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 0xF];
  return text;
}

// The section is kept, not run; what it captures by reference must still exist when describe_state
// calls it.
void add_state_section(std::function<void(nlohmann::json&)> section) { sections().push_back(std::move(section)); }

nlohmann::json describe_state(const RunEnd& end) {
  const pc::DisplayMode mode = pc::display_mode();
  const pc::Profile& profile = pc::profile();
  const ScreenImage screen = capture_screen();
  const uint64_t now = pc::now_ns();
  const SystemObservation system = observe_system();

  nlohmann::json state;
  state["exit_reason"] = end.reason;
  state["exit_status"] = end.exit_status;
  state["emulated_ns"] = now;
  state["emulated_seconds"] = static_cast<double>(now) / 1e9;
  state["mode"] = mode.bios_mode;
  state["display"] = {{"graphics", mode.graphics},
                      {"width", mode.width},
                      {"height", mode.height},
                      {"bios_mode", mode.bios_mode},
                      {"refresh_hz", mode.refresh_millihertz / 1000.0}};
  state["adapter"] = system.graphics.adapter_name;
  state["machine"] = {{"chipset", pc::chipset_name(profile.chipset)},
                      {"vbe", profile.vbe},
                      {"vbe_refused_modes", profile.vbe_refused_modes},
                      {"rom_address", profile.rom_address},
                      {"conventional_kb", profile.conventional_kb},
                      {"mouse", profile.mouse},
                      {"vram_kb", profile.vram_kb},
                      {"real_time", profile.real_time},
                      {"video_bus_bytes_per_second", profile.video_bus_bytes_per_second}};
  state["service_flags"] = system.service_flags;
  state["lens_frames_shown"] = system.lens_frames_shown;
  // 768 bytes are the 256 palette entries of three components each.
  state["dac_is_start_palette"] = std::memcmp(pc::dac(), pc::power_on_dac(), 768) == 0;
  state["vectors_restored"] = pc::vectors_as_at_power_on();
  nlohmann::json blocks = nlohmann::json::array();
  for (const pc::DosBlockInfo& block : pc::dos_blocks()) {
    blocks.push_back({{"segment", block.segment}, {"paragraphs", block.paragraphs}, {"selector", block.selector}});
  }
  state["dos_blocks"] = blocks;
  state["text_screen"] = text_screen_rows();
  state["dac_hash"] = fnv1a_hex(pc::dac(), 768);
  state["screen_hash"] = fnv1a_hex(screen.pixels.data(), screen.pixels.size());
  state["stdout"] = cp437_to_utf8(pc::stdout_text(), ControlCodes::as_controls);
  state["graphics_state"] = graphics_state_record(system.graphics);
  // update merges the two mouse keys into the top level beside the others.
  state.update(mouse_records(system.pointer));
  const pc::Counters& counters = pc::counters();
  state["counters"] = {{"bank_register_writes", counters.bank_register_writes},
                       {"port_reads", counters.port_reads},
                       {"port_writes", counters.port_writes},
                       {"retraces", counters.retraces}};
  state["live_allocations"] = pc::live_allocations();
  // Sections run after the fixed keys are set, so they can read those, and a key they assign again
  // replaces the earlier value.
  for (const auto& section : sections()) section(state);
  return state;
}

// dump throws on a string that is not valid UTF-8, which is why screen text and program output
// pass through cp437_to_utf8 first.
bool write_state_dump(const std::string& path, const nlohmann::json& state, std::string& error) {
  return write_output_file(path, state.dump(2) + '\n', error);
}

}  // namespace host
