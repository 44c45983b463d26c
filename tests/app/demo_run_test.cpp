// Whole runs of the program through scripted input: the demonstration from the fade-in to the
// closing lines, and the start-ups that have to stop because the picture cannot be shown.
#include <fstream>

#include "tests/app/demo_fixture.h"
#include "tests/app/pcx_test_files.h"
#include "text/file_font.h"
#include "text/font_registry.h"

namespace demo_test {
namespace {

constexpr uint16_t DIALOG_POINTER_X = 600;  // where the pointer is put while a dialog is up
constexpr uint16_t DIALOG_POINTER_Y = 420;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start) + " (no newline)");
  return lines;
}

void expect_closing_lines() {
  const std::vector<std::string> lines = lines_of(pc::stdout_text());
  ASSERT_EQ(lines.size(), 3u) << pc::stdout_text();
  EXPECT_EQ(static_cast<uint8_t>(lines[0][0]), 0xFE);
  for (const std::string& line : lines) EXPECT_GT(line.size(), 20u) << line;
}

// Escape at `seconds`, then Y once the dialog is up: a run that ends by itself.
void quit_at(Timeline& timeline, double seconds) {
  timeline.tap(seconds, KEY_ESCAPE);
  timeline.tap(seconds + 0.5, KEY_Y);
}

class DemoRun : public ::testing::Test {
 protected:
  void SetUp() override { switch_on(); }
  void TearDown() override { pc::set_frame_hook(nullptr); }
};

TEST_F(DemoRun, WholeRunFromFadeInToTheClosingLines) {
  WorkingDirectory in(LOUPE_DATA_DIR);
  Timeline timeline;
  Snapshot faded_in, first_dialog, resumed, second_dialog, closing;
  timeline.snapshot(1.5, faded_in);
  timeline.tap(3.0, KEY_ESCAPE);
  timeline.place(3.2, DIALOG_POINTER_X, DIALOG_POINTER_Y);
  timeline.snapshot(4.0, first_dialog);
  timeline.tap(4.5, KEY_N);
  timeline.snapshot(5.2, resumed);
  timeline.buttons(5.5, MOUSE_RIGHT);
  timeline.buttons(5.6, 0);
  timeline.snapshot(6.5, second_dialog);
  timeline.tap(7.0, KEY_Y);
  timeline.snapshot(8.0, closing);
  timeline.start();

  const int status = app_main();
  pc::set_frame_hook(nullptr);

  EXPECT_EQ(status, 0);
  expect_closing_lines();
  expect_everything_put_back();

  ASSERT_TRUE(faded_in.taken && first_dialog.taken && resumed.taken && second_dialog.taken && closing.taken);
  EXPECT_TRUE(dac_is(faded_in, picture_palette)) << "the fade-in has reached the picture's colours";
  EXPECT_FALSE(faded_in.pointer_visible);
  EXPECT_EQ(pixel(faded_in, 14, 200), 0) << "the border stays black";

  // Draw the texts the dialog must show, with the demonstration's fonts, for comparison. The
  // run has freed its copy of the font file, so it is loaded again (into the next slot) for this.
  ASSERT_TRUE(set_mode(MODE_640X480));
  ASSERT_EQ(load_file_font(), 1);
  ASSERT_EQ(select_ascii_font(static_cast<uint8_t>(ascii_font_count - 1)), 1);
  const Bytes texts = reference_dialog_texts();
  pc::mem_free(file_font_buffer);
  file_font_buffer = nullptr;

  for (const Snapshot* dialog : {&first_dialog, &second_dialog}) {
    const char* which = dialog == &first_dialog ? "Escape" : "right click";
    EXPECT_TRUE(dac_is(*dialog, sky_palette)) << which;
    EXPECT_TRUE(dialog->pointer_visible) << which;
    EXPECT_EQ(pixel(*dialog, 153, 103), sky_picture[170 * 640 + 60]) << which << ": the texture's corner";
    EXPECT_EQ(dialog_faults(*dialog, texts, DIALOG_POINTER_X, DIALOG_POINTER_Y), 0) << which;
    EXPECT_TRUE(button_is(*dialog, 240, 244, true)) << which << ": Yes";
    EXPECT_TRUE(button_is(*dialog, 332, 244, true)) << which << ": No";
  }

  EXPECT_TRUE(dac_is(resumed, picture_palette)) << "No brings the picture's colours back";
  EXPECT_FALSE(resumed.pointer_visible);
  EXPECT_NE(resumed.motion.x, first_dialog.motion.x) << "the lens moves again";
  EXPECT_NE(pixel(resumed, 153, 103), pixel(first_dialog, 153, 103)) << "the dialog is gone";

  EXPECT_NE(std::memcmp(closing.dac.data(), picture_palette.bytes, 768), 0) << "the closing brightens";
  EXPECT_EQ(graphics_state.colour, 192) << "the closing transition put the caption colour back";
}

// A picture file that cannot serve: the run stops at once with one line on the text screen.
struct StartupCase {
  const char* what;
  std::function<pcx_test::Bytes()> file;  // nothing: no file at all
  const char* message;
};

pcx_test::Bytes plain_picture(uint16_t width, uint16_t height, uint8_t planes = 1) {
  PcxHeader header = pcx_test::header_for(width, height);
  header.plane_count = planes;
  // Literal pixels of 1..0xBF only, so that every byte is one pixel.
  pcx_test::Bytes pixels(uint32_t{width} * height);
  for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(1 + i % 0xBF);
  return pcx_test::pcx_file(header, pixels);
}

void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.what; }

class DemoStartup : public DemoRun, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(DemoStartup, StopsWithOneClearLineAndEverythingPutBack) {
  const StartupCase& c = GetParam();
  ScratchFolder folder;
  std::filesystem::copy_file(std::filesystem::path(LOUPE_DATA_DIR) / "data.fnt", folder.path() / "data.fnt");
  if (c.file) {
    const pcx_test::Bytes bytes = c.file();
    std::ofstream(folder.path() / "tafi3.pcx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  WorkingDirectory in(folder.path().string());
  Timeline timeline;
  quit_at(timeline, 3.0);  // ends the run should it go on after all
  timeline.start();

  EXPECT_EQ(app_main(), 1) << c.what;
  EXPECT_EQ(text_row(0), c.message) << c.what;
  EXPECT_EQ(text_row(1), "") << c.what << ": one line only";
  EXPECT_EQ(pc::stdout_text(), "") << c.what;
  EXPECT_LT(pc::now_ns(), ns(1.0)) << c.what << ": stopped before the fade-in";
  expect_everything_put_back();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoStartup,
    ::testing::Values(
        StartupCase{"missing", nullptr, "tafi3.pcx: cannot open the picture file (missing or unreadable)"},
        StartupCase{"too short", [] { return pcx_test::Bytes(300, 0x0A); },
                    "tafi3.pcx: too short to be a PCX picture with a palette (300 bytes)"},
        StartupCase{"three colour planes", [] { return plain_picture(640, 800, 3); },
                    "tafi3.pcx: a picture of 3 colour planes; one plane of 256 colours needed"},
        StartupCase{"a PNG file under the picture's name",
                    [] {
                      pcx_test::Bytes file = plain_picture(640, 800);
                      const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
                      std::copy(std::begin(png), std::end(png), file.begin());
                      file[65] = 16;
                      return file;
                    },
                    "tafi3.pcx: not a PCX picture (it begins with 89 50 4E 47, a PCX file with 0A)"},
        StartupCase{"small", [] { return plain_picture(320, 200); },
                    "tafi3.pcx: the picture is 320 x 200, at least 610 x 790 needed"},
        StartupCase{"a column short", [] { return plain_picture(609, 800); },
                    "tafi3.pcx: the picture is 609 x 800, at least 610 x 790 needed"},
        StartupCase{"a row short", [] { return plain_picture(640, 789); },
                    "tafi3.pcx: the picture is 640 x 789, at least 610 x 790 needed"},
        StartupCase{"xmax below xmin",
                    [] {
                      PcxHeader header = pcx_test::header_for(640, 800);
                      header.xmin = 700;
                      return pcx_test::pcx_file(header, pcx_test::Bytes(100, 1));
                    },
                    "tafi3.pcx: the header describes no picture (x 700..639, y 0..799)"},
        StartupCase{"cut short inside the pixels",
                    [] {
                      pcx_test::Bytes file = plain_picture(640, 800);
                      file.resize(file.size() / 2);
                      return file;
                    },
                    "tafi3.pcx: cut short: the pixels end early and no palette block follows them"},
        StartupCase{"more pixels than the machine's memory",
                    [] { return pcx_test::pcx_file(pcx_test::header_for(20000, 20000), pcx_test::Bytes(100, 1)); },
                    "tafi3.pcx: no memory for the 20000 x 20000 picture"}));

// The least picture that covers the lens's area, and no "data.fnt": the demonstration runs with
// the built-in ASCII font.
TEST_F(DemoRun, SmallestPictureWithoutTheFontFileRunsToTheEnd) {
  ScratchFolder folder;
  const pcx_test::Bytes bytes = plain_picture(610, 790);
  std::ofstream(folder.path() / "tafi3.pcx", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  WorkingDirectory in(folder.path().string());
  Timeline timeline;
  Snapshot dialog;
  timeline.tap(6.0, KEY_ESCAPE);
  timeline.snapshot(6.6, dialog);
  timeline.tap(7.0, KEY_Y);
  timeline.start();

  EXPECT_EQ(app_main(), 0);
  expect_closing_lines();
  expect_everything_put_back();
  EXPECT_EQ(current_fonts.ascii_glyph_width, 8) << "the built-in 8 x 16 font stayed current";
  EXPECT_TRUE(dac_is(dialog, sky_palette));
}

// Every heap allocation of a run failing in turn: the run still ends (a dialog that cannot be
// shown counts as Yes) and puts everything back; the lens image's turn stops the start-up with
// its own line.
TEST_F(DemoRun, EachFailedAllocationStillEndsCleanly) {
  WorkingDirectory in(LOUPE_DATA_DIR);
  bool lens_image_refused = false;
  int n = 0;
  for (;; ++n) {
    ASSERT_LT(n, 40) << "a run makes only a few allocations";
    switch_on();
    Timeline timeline;
    quit_at(timeline, 2.0);
    timeline.start();
    pc::fail_allocation(n);
    const int status = app_main();
    pc::set_frame_hook(nullptr);
    // Still armed: the run made fewer than n + 1 allocations, and every one has had its turn.
    void* probe = pc::mem_alloc(1);
    if (probe == nullptr) break;
    pc::mem_free(probe);

    SCOPED_TRACE("allocation " + std::to_string(n) + ": " + text_row(0));
    expect_everything_put_back();
    if (status == 0) {
      expect_closing_lines();
    } else {
      EXPECT_NE(text_row(0), "") << "a stop says why";
      lens_image_refused |= text_row(0) == "No memory for the lens image (150 x 150 pixels)";
    }
  }
  EXPECT_TRUE(lens_image_refused);
  EXPECT_GE(n, 5);
}

}  // namespace
}  // namespace demo_test
