// Every card with every family's ROM signature (and none), with and without the VESA BIOS: the
// program either shows the picture its own family shows, pixel for pixel, or does not start; it
// never runs on with a routine that draws a wrong picture.
#include <optional>
#include <string>

#include "app/observation.h"
#include "tests/app/demo_fixture.h"

namespace demo_test {
namespace {

struct Machine {
  pc::Chipset chipset;
  bool vbe;
};

std::string machine_name(const Machine& m) {
  const bool plain = m.chipset == pc::Chipset::vga;
  return plain ? (m.vbe ? "vesa" : "vga") : std::string(pc::chipset_name(m.chipset)) + (m.vbe ? "_vbe" : "_no_vbe");
}

void PrintTo(const Machine& m, std::ostream* out) { *out << machine_name(m); }

// What a run showed: its exit status and, when it got there, the screen with the exit dialog
// open over the lens's first frame.
struct Outcome {
  int status = -1;
  std::optional<Snapshot> dialog;
  std::string adapter;
};

// Escape as soon as the lens's loop is about to start (the tick counter is its last service), so
// that the dialog opens over the first frame wherever the start-up spent its time; the screen a
// second later, then Y.
Outcome run_to_dialog(const pc::Profile& profile) {
  switch_on(profile);
  WorkingDirectory in(LOUPE_DATA_DIR);
  Outcome outcome;
  int step = 0;
  uint64_t pressed_at = 0;
  pc::set_frame_hook([&] {
    const uint64_t now = pc::now_ns();
    if (step == 0 && (service_flags & SERVICE_TICKS) != 0) {
      pc::keyboard_byte(KEY_ESCAPE);
      pressed_at = now;
      step = 1;
    } else if (step == 1 && now >= pressed_at + ns(0.3)) {  // longer than the loop's first frame
      pc::keyboard_byte(KEY_ESCAPE | 0x80);
      step = 2;
    } else if (step == 2 && now >= pressed_at + ns(1.0)) {
      outcome.dialog = snapshot_now();
      outcome.adapter = observe_system().graphics.adapter_name;
      pc::keyboard_byte(KEY_Y);
      step = 3;
    } else if (step == 3 && now >= pressed_at + ns(1.1)) {
      pc::keyboard_byte(KEY_Y | 0x80);
      step = 4;
    }
  });
  outcome.status = app_main();
  pc::set_frame_hook(nullptr);
  return outcome;
}

pc::Profile profile_for(const Machine& m, const std::optional<std::string>& signature) {
  pc::Profile profile;
  profile.chipset = m.chipset;
  profile.vbe = m.vbe;
  if (signature) {
    profile.rom_signature = *signature;
    profile.custom_rom_signature = true;
  }
  return profile;
}

constexpr pc::Chipset families[] = {pc::Chipset::et4000, pc::Chipset::et3000, pc::Chipset::cirrus,
                                    pc::Chipset::paradise, pc::Chipset::ahead, pc::Chipset::trident,
                                    pc::Chipset::genoa, pc::Chipset::poach, pc::Chipset::ati};

class AdapterMatrix : public ::testing::TestWithParam<Machine> {
 protected:
  void TearDown() override { pc::set_frame_hook(nullptr); }
};

TEST_P(AdapterMatrix, EverySignatureGivesTheFamilysOwnPictureOrNoStart) {
  const Machine machine = GetParam();
  const Outcome own = run_to_dialog(profile_for(machine, std::nullopt));
  // A card of a family starts with its own routine; the plain VGA needs its VESA BIOS.
  const bool starts = machine.chipset != pc::Chipset::vga || machine.vbe;
  ASSERT_EQ(own.status, starts ? 0 : 1);
  ASSERT_EQ(own.dialog.has_value(), starts);
  if (own.dialog) {
    EXPECT_EQ(pixel(*own.dialog, 153, 103), sky_picture[170 * 640 + 60]) << "the dialog is open";
    EXPECT_EQ(own.dialog->motion.x, LensMotion{}.x + LensMotion{}.vx) << "over the first frame";
  }

  std::vector<std::string> signatures{""};
  for (pc::Chipset family : families) signatures.emplace_back(pc::chipset_rom_signature(family));
  for (const std::string& signature : signatures) {
    SCOPED_TRACE("ROM signature \"" + signature + "\"");
    const Outcome run = run_to_dialog(profile_for(machine, signature));
    EXPECT_EQ(run.status, own.status);
    ASSERT_EQ(run.dialog.has_value(), own.dialog.has_value());
    if (!run.dialog) continue;
    EXPECT_TRUE(run.dialog->screen == own.dialog->screen) << "drawn through the " << run.adapter << " routine";
    EXPECT_TRUE(run.dialog->dac == own.dialog->dac);
  }
}

std::string case_name(const ::testing::TestParamInfo<Machine>& param) { return machine_name(param.param); }

std::vector<Machine> machines() {
  std::vector<Machine> all;
  for (pc::Chipset family : families) {
    all.push_back({family, true});
    all.push_back({family, false});
  }
  all.push_back({pc::Chipset::vga, true});
  all.push_back({pc::Chipset::vga, false});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Cards, AdapterMatrix, ::testing::ValuesIn(machines()), case_name);

}  // namespace
}  // namespace demo_test
