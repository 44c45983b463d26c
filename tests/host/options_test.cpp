// The command line: machine profiles, run options, and the bad lines that refuse to run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/cli/bus_speeds.h"
#include "host/cli/data_dir.h"
#include "host/cli/options.h"
#include "host/cli/processors.h"
#include "host/frontend/hotkeys.h"

namespace {

// What one command line led to: the verdict of parse_options and the options it filled in, kept
// together so that a test can check both.
struct Parsed {
  host::ParseOutcome outcome;
  host::Options options;
};

Parsed parse(std::vector<std::string> args) {
  // The program's name takes the place of argv[0]. It goes in before the pointers are gathered,
  // because inserting moves the strings and would leave earlier c_str() pointers dangling.
  // parse({"--cpu", "host"}) therefore passes a count of 3.
  args.insert(args.begin(), "loupe");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  Parsed p;
  // The array has no null pointer at its end, so the count alone bounds it.
  p.outcome = host::parse_options(static_cast<int>(argv.size()), argv.data(), p.options);
  return p;
}

TEST(Options, DefaultsAreAnEt4000WithVbe) {
  const Parsed p = parse({});
  ASSERT_TRUE(p.outcome.run);
  EXPECT_EQ(p.options.profile.chipset, pc::Chipset::et4000);
  EXPECT_TRUE(p.options.profile.vbe);
  EXPECT_EQ(p.options.profile.rom_address, 0xC0000u);
  EXPECT_FALSE(p.options.profile.custom_rom_signature);
  // Unset is a third state beside true (--real-time) and false (--virtual-time): neither option
  // was given.
  EXPECT_FALSE(p.options.real_time.has_value());
  EXPECT_FALSE(p.options.headless);
  // Without --timeout the second argument decides: false gives 120, true gives no limit. A given
  // time holds even with true, as RunOptions checks with 2.5.
  EXPECT_EQ(host::effective_timeout(p.options, false), 120.0);
  EXPECT_EQ(host::effective_timeout(p.options, true), std::nullopt);
}

TEST(Options, MachineProfiles) {
  {
    const Parsed p = parse({"--adapter", "vesa"});
    EXPECT_EQ(p.options.profile.chipset, pc::Chipset::vga);
    EXPECT_TRUE(p.options.profile.vbe);
  }
  {
    // Capitals are accepted in adapter names. Of the two figures checked, vga differs from vesa
    // only in having no VBE.
    const Parsed p = parse({"--adapter", "VGA"});
    EXPECT_EQ(p.options.profile.chipset, pc::Chipset::vga);
    EXPECT_FALSE(p.options.profile.vbe);
  }
  {
    const Parsed p = parse({"--adapter", "cirrus", "--no-vbe", "--no-mouse", "--vram-kb", "1024"});
    EXPECT_EQ(p.options.profile.chipset, pc::Chipset::cirrus);
    EXPECT_FALSE(p.options.profile.vbe);
    EXPECT_FALSE(p.options.profile.mouse);
    EXPECT_EQ(p.options.profile.vram_kb, 1024u);
  }
  {
    // Mode numbers are hexadecimal with or without 0x or h, so 101 means 0x101 and not decimal
    // 101. Each repeat of the option adds to the list, in the order given.
    const Parsed p = parse({"--vbe-refuse", "101", "--vbe-refuse", "0x103", "--vbe-refuse", "105h"});
    EXPECT_EQ(p.options.profile.vbe_refused_modes, (std::vector<uint16_t>{0x101, 0x103, 0x105}));
  }
  // The text is a real-mode segment and the address is sixteen times that: c000 becomes 0xC0000.
  // Address 0 stands for no ROM.
  const std::pair<const char*, uint32_t> rom_places[] = {
      {"c000", 0xC0000}, {"D000", 0xD0000}, {"e0000", 0xE0000}, {"0xd0000", 0xD0000}, {"none", 0}};
  for (const auto& [text, address] : rom_places) {
    const Parsed p = parse({"--rom-at", text});
    ASSERT_TRUE(p.outcome.run) << text;
    EXPECT_EQ(p.options.profile.rom_address, address) << text;
  }
  {
    // An empty signature is a choice of its own: the ROM then names no family.
    const Parsed p = parse({"--rom-signature", ""});
    ASSERT_TRUE(p.outcome.run) << p.outcome.message;
    EXPECT_TRUE(p.options.profile.custom_rom_signature);
    EXPECT_EQ(p.options.profile.rom_signature, "");
  }
  {
    // Zero is a valid size here, unlike for --timeout or --scale. Both spellings of the option set
    // the same field.
    const Parsed p = parse({"--conventional-memory", "0"});
    EXPECT_EQ(p.options.profile.conventional_kb, 0u);
    EXPECT_EQ(parse({"--conventional-kb", "64"}).options.profile.conventional_kb, 64u);
  }
  // Walking the table itself means that a profile added to it is tested without a change here.
  for (const host::BusSpeedProfile& bus : host::bus_speed_profiles) {
    const Parsed p = parse({"--speed", std::string(bus.name)});
    EXPECT_EQ(p.options.profile.video_bus_bytes_per_second, bus.video_bus_bytes_per_second) << bus.name;
    EXPECT_EQ(p.options.profile.port_access_ns, bus.port_access_ns) << bus.name;
  }
  // A number in place of a name is taken as millions of bytes a second: 8 gives 8,000,000.
  EXPECT_EQ(parse({"--speed", "8"}).options.profile.video_bus_bytes_per_second, 8'000'000u);
  // The lookup's result is dereferenced, so 486 has to remain a known name as well as the default.
  EXPECT_EQ(parse({}).options.profile.processor, host::processor_by_name("486")->figures);
  for (const host::ProcessorProfile& processor : host::processor_profiles) {
    EXPECT_EQ(parse({"--cpu", std::string(processor.name)}).options.profile.processor, processor.figures) << processor.name;
  }
  EXPECT_EQ(parse({"--cpu", "Pentium"}).options.profile.processor.clock_khz, 100'000u);
  EXPECT_EQ(parse({"--cpu", "host"}).options.profile.processor.clock_khz, 0u);
}

TEST(Options, RunOptions) {
  // The later screenshot is given first, so the checks below fail if the list is left in
  // command-line order.
  const Parsed p = parse({"--headless", "--virtual-time", "--timeout", "2.5", "--screenshot-at", "3:b.png",
                          "--screenshot-at", "0.5:a.png", "--dump-state", "out/state.json", "--script-text",
                          "tap esc"});
  ASSERT_TRUE(p.outcome.run) << p.outcome.message;
  EXPECT_TRUE(p.options.headless);
  // An optional compared with false is equal only when it holds false; an unset one would fail
  // here.
  EXPECT_EQ(p.options.real_time, false);
  EXPECT_EQ(host::effective_timeout(p.options, true), 2.5);
  ASSERT_EQ(p.options.screenshots_at.size(), 2u);
  // In time order, with paths made absolute (the program later runs in the data directory).
  EXPECT_EQ(p.options.screenshots_at[0].seconds, 0.5);
  const auto cwd = std::filesystem::current_path();
  EXPECT_EQ(p.options.screenshots_at[0].file, (cwd / "a.png").string());
  EXPECT_EQ(p.options.screenshots_at[1].file, (cwd / "b.png").string());
  EXPECT_EQ(p.options.dump_state, (cwd / "out/state.json").string());
  EXPECT_TRUE(p.options.has_script_text);
  EXPECT_EQ(p.options.script_text, "tap esc");
  EXPECT_EQ(parse({"--real-time"}).options.real_time, true);
}

TEST(Options, HelpAndVersionRunNothing) {
  const Parsed help = parse({"--help"});
  // Not running is no error by itself: the exit status tells help and version (0) from a bad line
  // (2).
  EXPECT_FALSE(help.outcome.run);
  EXPECT_EQ(help.outcome.exit_status, 0);
  for (const char* option : {"--adapter", "--rom-at", "--screenshot-at", "--dump-state", "--script", "--timeout"}) {
    EXPECT_NE(help.outcome.message.find(option), std::string::npos) << option;
  }
  const Parsed version = parse({"--version"});
  EXPECT_FALSE(version.outcome.run);
  EXPECT_EQ(version.outcome.exit_status, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(version.outcome.message.rfind("loupe ", 0), 0u);
  EXPECT_NE(version.outcome.message.find("(commit "), std::string::npos) << version.outcome.message;
  EXPECT_NE(version.outcome.message.find(" build)"), std::string::npos) << version.outcome.message;
}

// The help tells what a user looks for there: the window's keys and the headless tour that plays
// when no script is given, with the way to turn it off.
TEST(Options, HelpListsTheWindowKeysAndTheHeadlessTour) {
  const std::string help = parse({"--help"}).outcome.message;
  for (const host::HotkeyHelp& key : host::hotkey_help) {
    // The keys fill a column of 11 characters: a name of 7 gets 4 blanks. A name longer than 11
    // would wrap the unsigned subtraction round, so a wider column has to change here and in the
    // help together.
    EXPECT_NE(help.find(std::string(key.keys) + std::string(11 - key.keys.size(), ' ') + std::string(key.description)),
              std::string::npos)
        << key.keys;
  }
  EXPECT_NE(help.find("built-in tour"), std::string::npos);
  EXPECT_NE(help.find("--script-text ''"), std::string::npos);
  EXPECT_NE(help.find("closing it again powers off"), std::string::npos);
}

// The README and --help tell the same: every option of the help is in the README, and both list
// the same exit statuses.
TEST(Options, HelpAndReadmeAgreeOnOptionsAndExitStatuses) {
  const std::string help = parse({"--help"}).outcome.message;
  std::ifstream in(LOUPE_SOURCE_DIR "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened reads as empty, and stops the test here instead of reporting
  // every option as absent.
  ASSERT_FALSE(readme.empty());
  const std::regex option("--[a-z][a-z0-9-]+");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
    // The option must follow a backtick or a blank, and the lookahead stops it from matching the
    // start of a longer one: --script-text does not count as --script. Option names hold only
    // letters, digits and dashes, so they need no escaping in the pattern.
    EXPECT_TRUE(std::regex_search(readme, std::regex("[` ]" + it->str() + "(?![a-z0-9-])")))
        << it->str() << " is not in the README";
  }
  // Sets, because a status may be mentioned more than once and in any order.
  std::set<int> readme_statuses, help_statuses;
  // Only a single digit alone in a row's first cell counts. The match ends at the cell's closing
  // bar, which leaves the next row's line break free to begin the next match.
  const std::regex table_row("\n\\| ([0-9]) \\|");
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), table_row); it != std::sregex_iterator(); ++it) {
    readme_statuses.insert(std::stoi((*it)[1].str()));
  }
  // In the help's prose a status is a lone digit before "when" or "for". In "10 when" the 0
  // follows another digit, so nothing is taken.
  const std::regex help_status("(?:^|[ (;])([0-9]) (?:when|for)");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), help_status); it != std::sregex_iterator(); ++it) {
    help_statuses.insert(std::stoi((*it)[1].str()));
  }
  // The README is held to fixed numbers first; otherwise two patterns that both found nothing
  // would agree.
  EXPECT_EQ(readme_statuses, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(help_statuses, readme_statuses);
  // Each key of the window is in the first column of a row of the README's table of keys.
  for (const host::HotkeyHelp& key : host::hotkey_help) {
    bool found = false;
    // The search starts at the first row that begins with Ctrl+ and then steps through every later
    // table row, so keys without Ctrl are found too if their rows come after it.
    for (std::size_t row = readme.find("\n| Ctrl+"); row != std::string::npos && !found;
         row = readme.find("\n| ", row + 1)) {
      // The row's position is that of its line break, and adding 3 skips the break, the bar and
      // the blank to look for the cell's closing bar.
      const std::string first_column = readme.substr(row, readme.find(" |", row + 3) - row);
      // A cell may list several keys. The blank before and the comma after make only whole names
      // match, and the comma added to the cell lets its last name match too: " F1," is not found
      // in " F10,".
      found = (first_column + ",").find(std::string(" ").append(key.keys).append(",")) != std::string::npos;
    }
    EXPECT_TRUE(found) << key.keys << " is not in the README's keys";
  }
}

TEST(Options, BadLinesEndWithStatus2AndSayWhy) {
  // A script that exists, so that giving --script together with --script-text is what is wrong
  // with that line, not a file that cannot be found.
  const std::string existing_file = LOUPE_SOURCE_DIR "/CMakeLists.txt";
  // Each line has one thing wrong: a missing or unknown value, a number just outside its range
  // (641, 4001), or options that exclude each other though each is valid alone.
  const std::vector<std::vector<std::string>> cases = {
      {"--adapter", "s3"},
      {"--adapter"},
      {"--rom-at", "b000"},
      {"--rom-at", "c800"},
      {"--vbe-refuse", "xyz"},
      {"--vbe-refuse", "10000"},
      {"--conventional-memory", "641"},
      {"--conventional-memory", "lots"},
      {"--vram-kb", "1000"},
      {"--timeout", "0"},
      {"--timeout", "-1"},
      {"--timeout", "nan"},
      {"--screenshot-at", "5"},
      {"--screenshot-at", "x:f.png"},
      {"--screenshot-at", "5:"},
      {"--real-time", "--virtual-time"},
      {"--speed", "fast"},
      {"--speed", "0"},
      {"--speed", "0.0000004"},  // would round to no bytes a second: the free bus
      {"--speed", "1e-300"},
      {"--speed", "0.009"},
      {"--speed", "4001"},
      {"--cpu", "586"},
      {"--cpu", ""},
      {"--scale", "0"},
      {"--rom-signature", std::string(65, 'A')},
      {"--script", "/nonexistent/script.txt"},
      {"--script", existing_file, "--script-text", "tap a"},
      {"--data-dir", "/nonexistent/data"},
      {"--bogus"},
      {"extra"},
  };
  for (const auto& args : cases) {
    const Parsed p = parse(args);
    // Names the option in each failure below; lines that share an option are told apart by the
    // printed message.
    SCOPED_TRACE(args.front());
    EXPECT_FALSE(p.outcome.run);
    EXPECT_EQ(p.outcome.exit_status, 2);
    EXPECT_EQ(p.outcome.message.rfind("loupe: ", 0), 0u) << p.outcome.message;
    EXPECT_NE(p.outcome.message.find("--help"), std::string::npos);
  }
}

// The order of preference is both files, then one, then an existing folder without them; a missing
// folder is never chosen.
TEST(DataDir, PrefersTheDirectoryHoldingTheFiles) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / "loupe_data_dir_test";
  // Files left by a run that was cut short would change which folder wins.
  fs::remove_all(root);
  for (const char* d : {"empty", "one", "both"}) fs::create_directories(root / d);
  // One byte is enough, since the choice goes by which files are there. Each temporary stream
  // closes its file at the end of its statement, before any choice is made.
  std::ofstream(root / "one" / "tafi3.pcx") << "x";
  std::ofstream(root / "both" / "tafi3.pcx") << "x";
  std::ofstream(root / "both" / "data.fnt") << "x";
  const auto dir = [&](const char* d) { return (root / d).string(); };

  // The best folder comes last, so taking the first one that exists would fail.
  EXPECT_EQ(host::choose_data_dir({dir("missing"), dir("empty"), dir("one"), dir("both")}), dir("both"));
  EXPECT_EQ(host::choose_data_dir({dir("empty"), dir("one")}), dir("one"));
  EXPECT_EQ(host::choose_data_dir({dir("missing"), dir("empty")}), dir("empty"));
  EXPECT_EQ(host::choose_data_dir({dir("missing")}), "");
  fs::remove_all(root);
}

}  // namespace
