// The Debian package as dpkg-deb unpacks it into a staging root: its desktop
// entry starts the packaged program in the packaged show folder, where the
// intro shows in a real window and Escape ends the run with exit code 0; its
// icons are the logo's badge on a transparent ground at every hicolor size.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/show_reading.h"
#include "x_session.h"

using namespace std::chrono_literals;

namespace {

// A path of the installed system, found under the staging root.
std::string staged(const std::string& installed_path) { return std::string(STAGED_ROOT) + installed_path; }

// The value of `key` in the packaged desktop entry, empty when it has none.
std::string desktop_entry_value(const std::string& key) {
  std::ifstream entry(staged("/usr/share/applications/report.desktop"));
  for (std::string line; std::getline(entry, line);)
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  return "";
}

// A PNG as 8-bit RGBA rows; width and height 0 when it cannot be read.
std::vector<std::uint8_t> read_png(const std::string& path, unsigned& width, unsigned& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  width = height = 0;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return rgba;
}

TEST(StagedPackage, TheDesktopEntryStartsTheProgramWhichShowsTheIntroAndEndsWithZeroOnEscape) {
  const std::string exec = desktop_entry_value("Exec"), path = desktop_entry_value("Path");
  ASSERT_EQ(exec, "/usr/bin/report");
  ASSERT_EQ(path, "/usr/share/report/show");

  // The intro is the intro picture of the packaged show, full screen on a 640 x 480 display.
  const show_reading::Picture intro = show_reading::read_jpeg(staged(path) + "/images/qovlogo.jpg");
  ASSERT_EQ(intro.width, 640);
  ASSERT_EQ(intro.height, 480);

  e2e::XServer x;
  ASSERT_TRUE(x.running());
  e2e::Process report(staged(exec), staged(path), {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"});
  ASSERT_TRUE(e2e::wait_until([&] { return x.capture() == intro.pixels; }, 20s)) << "the intro never showed\n"
                                                                                 << report.error_output();
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(report.wait(30s), 0) << report.error_output();
}

TEST(StagedPackage, TheIconIsTheLogosBadgeOnATransparentGroundAtEveryHicolorSize) {
  // The first logo frame holds the badge: a disc filling its 70 x 70 block.
  const show_reading::Picture logo = show_reading::read_tga32(staged("/usr/share/report/show/images/010000.tga"));
  ASSERT_EQ(logo.width, 70);
  ASSERT_EQ(logo.height, 70);

  for (unsigned n : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
    SCOPED_TRACE(n);
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    unsigned width = 0, height = 0;
    const std::vector<std::uint8_t> icon =
        read_png(staged("/usr/share/icons/hicolor/" + size + "/apps/report.png"), width, height);
    ASSERT_EQ(width, n);
    ASSERT_EQ(height, n);
    auto alpha = [&](unsigned x, unsigned y) { return icon[(y * n + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0) + alpha(n - 1, 0) + alpha(0, n - 1) + alpha(n - 1, n - 1), 0) << "corners";
    EXPECT_EQ(alpha(n / 2, n / 2), 255) << "centre";

    // Inside the disc the icon shows the badge's picture: each logo pixel
    // against the icon pixel at the same place, on average within a few
    // levels where the icon is large enough to hold the badge's detail (it
    // is about 3 at 128 and 256; red and blue swapped would give about 30).
    long difference = 0, samples = 0;
    for (unsigned y = 0; y < 70; ++y)
      for (unsigned x = 0; x < 70; ++x) {
        const int dx = int(x) - 35, dy = int(y) - 35;
        if (dx * dx + dy * dy > 28 * 28) continue;
        const std::uint32_t want = logo.at(x, y);
        const std::uint8_t* got = &icon[(((2 * y + 1) * n / 140) * n + (2 * x + 1) * n / 140) * 4];
        for (int c = 0; c < 3; ++c) difference += std::abs(int(want >> (16 - 8 * c) & 0xff) - int(got[c]));
        samples += 3;
      }
    if (n >= 64) {
      EXPECT_LT(difference / double(samples), 8.0);
    }
  }
}

}  // namespace
