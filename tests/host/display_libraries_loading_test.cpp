// SDL2 and Xlib are loaded by the runs that open a window and by no other: the loader's own
// account of the files it opens (LD_DEBUG=files) names neither for a headless run, whether a
// display is there or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/loupe_binary.h"

namespace {

TEST(DisplayLibrariesLoading, AHeadlessRunLoadsNeitherSdlNorXlib) {
  if (!std::filesystem::exists(loupe_binary::loupe)) GTEST_SKIP() << "loupe is not built";
  for (const loupe_binary::Display display : {loupe_binary::Display::hidden, loupe_binary::Display::kept}) {
    SCOPED_TRACE(display == loupe_binary::Display::hidden ? "no display" : "display kept");
    const loupe_binary::Result result =
        loupe_binary::run("--headless --speed max --timeout 0.5", display, "LD_DEBUG=files ");
    EXPECT_EQ(result.status, 3) << result.output.substr(0, 2000);  // stopped by --timeout
    EXPECT_NE(result.output.find("file=libpng"), std::string::npos) << "the loader's account is missing";
    EXPECT_EQ(result.output.find("libSDL2"), std::string::npos);
    EXPECT_EQ(result.output.find("libX11"), std::string::npos);
  }
}

}  // namespace
