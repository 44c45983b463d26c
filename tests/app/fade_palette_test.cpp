// set_black_palette and fade_in_palette: how many palettes reach the DAC, one per retrace, and
// what each of them holds.
#include <algorithm>
#include <vector>

#include "app/palette_fades.h"
#include "display/palette.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"

namespace fade_test {
namespace {

using Dac = std::vector<uint8_t>;

Dac dac_now() { return Dac(pc::dac(), pc::dac() + 768); }

// Records the DAC at the start of every retrace. Each palette write waits for one retrace start
// and lands right after it, so the k-th snapshot shows the DAC after k - 1 of the writes.
class FadeTest : public loupe_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    pc::set_frame_hook([this] { snapshots.push_back(dac_now()); });
  }
  void TearDown() override { pc::set_frame_hook(nullptr); }

  // Runs the effect; returns the DAC after each of its palette writes, in order.
  template <typename Effect>
  std::vector<Dac> dac_after_each_write(Effect effect) {
    snapshots.clear();
    const uint64_t port_writes = pc::counters().port_writes;
    effect();
    const uint64_t writes = (pc::counters().port_writes - port_writes) / 769;
    EXPECT_EQ((pc::counters().port_writes - port_writes) % 769, 0u) << "index and 768 bytes per write";
    EXPECT_EQ(snapshots.size(), writes) << "one retrace per palette write";
    std::vector<Dac> after;
    for (std::size_t k = 1; k < snapshots.size(); ++k) after.push_back(snapshots[k]);
    if (writes > 0) after.push_back(dac_now());
    return after;
  }

  std::vector<Dac> snapshots;
};

Palette palette_of(const std::vector<uint8_t>& components) {
  Palette palette{};
  std::copy(components.begin(), components.end(), palette.bytes);
  return palette;
}

TEST_F(FadeTest, SetBlackPaletteWritesOneBlackPalette) {
  write_palette(palette_of(std::vector<uint8_t>(768, 40)));
  const auto after = dac_after_each_write([] { set_black_palette(); });
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], Dac(768, 0));
  EXPECT_EQ(pc::live_allocations(), 0u);
}

TEST_F(FadeTest, FadeInRaisesEveryComponentByOnePerRetrace) {
  struct Case {
    const char* what;
    std::vector<uint8_t> target;
    std::size_t writes;
  };
  std::vector<uint8_t> ramp(768);
  for (int i = 0; i < 768; ++i) ramp[i] = static_cast<uint8_t>(i % 64);
  std::vector<uint8_t> dim(768, 0);
  dim[5] = 3;
  dim[700] = 9;
  const Case cases[] = {
      {"an all-zero target is written once", std::vector<uint8_t>(768, 0), 1},
      {"a target whose largest component is 63 takes 64 writes", ramp, 64},
      {"a dim target takes its largest component plus one", dim, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fade starts from black whatever the DAC held.
    write_palette(palette_of(std::vector<uint8_t>(768, 63)));
    const Palette target = palette_of(c.target);
    const auto after = dac_after_each_write([&] { fade_in_palette(target); });
    ASSERT_EQ(after.size(), c.writes);
    for (std::size_t n = 1; n <= after.size(); ++n) {
      for (int i = 0; i < 768; ++i) {
        ASSERT_EQ(after[n - 1][i], std::min<int>(static_cast<int>(n), c.target[i])) << "write " << n << ", component " << i;
      }
    }
    EXPECT_EQ(pc::live_allocations(), 0u);
  }
}

TEST_F(FadeTest, WithoutMemoryTheDacStaysAsItWas) {
  const std::vector<uint8_t> bright(768, 50);
  write_palette(palette_of(std::vector<uint8_t>(768, 0)));
  pc::fail_allocation(0);
  EXPECT_TRUE(dac_after_each_write([&] { fade_in_palette(palette_of(bright)); }).empty());
  EXPECT_EQ(dac_now(), Dac(768, 0));

  write_palette(palette_of(bright));
  pc::fail_allocation(0);
  EXPECT_TRUE(dac_after_each_write([] { set_black_palette(); }).empty());
  EXPECT_EQ(dac_now(), Dac(768, 50));
  EXPECT_EQ(pc::live_allocations(), 0u);
}

}  // namespace
}  // namespace fade_test
