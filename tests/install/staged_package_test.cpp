// The Debian packages as dpkg-deb unpacks them into a staging root: the
// desktop entry starts the packaged program in the packaged show folder,
// where the intro shows in a real window and Escape ends the run with exit
// code 0; started with no argument in /, the program plays the show
// installed beside it, and without one it says how to start; the packaged
// maker makes a show the packaged player plays, and the packaged video
// writer a video of the installed show; the icons are the logo's
// badge on a transparent ground at every hicolor size.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/jpeg_encode.h"
#include "support/program_run.h"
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

// Runs the staged `program` in `folder` under a private X server until the
// intro picture of `show` fills the screen, then ends it with Escape.
::testing::AssertionResult plays_the_intro_of(const std::string& show, const std::string& program,
                                              const std::string& folder, const std::vector<std::string>& arguments) {
  const show_reading::Picture intro = show_reading::read_jpeg(show + "/images/qovlogo.jpg");
  if (intro.width != 640 || intro.height != 480) return ::testing::AssertionFailure() << "no intro picture in " << show;
  e2e::XServer x;
  if (!x.running()) return ::testing::AssertionFailure() << "no X server";
  e2e::Process report(program, folder, {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}, arguments);
  if (!e2e::wait_until([&] { return x.capture() == intro.pixels; }, 20s))
    return ::testing::AssertionFailure() << "the intro of " << show << " never showed\n" << report.error_output();
  if (!x.xdotool("key Escape")) return ::testing::AssertionFailure() << "xdotool failed";
  const int exit_code = report.wait(30s);
  if (exit_code != 0)
    return ::testing::AssertionFailure() << "exit code " << exit_code << "\n" << report.error_output();
  return ::testing::AssertionSuccess();
}

// A temporary folder, removed with the value.
struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    char pattern[] = "/tmp/report-staged-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
};

TEST(StagedPackage, WithNoArgumentInTheRootFolderTheProgramPlaysTheShowInstalledBesideIt) {
  EXPECT_TRUE(plays_the_intro_of(staged("/usr/share/report/show"), staged("/usr/bin/report"), "/", {}));
}

TEST(StagedPackage, WithNoShowInstalledBesideItTheProgramSaysHowToStart) {
  TemporaryFolder alone;
  std::filesystem::create_directories(alone.path / "bin");
  std::filesystem::copy_file(staged("/usr/bin/report"), alone.path / "bin" / "report");
  fixture::ProgramOutcome run = fixture::run_program_file((alone.path / "bin" / "report").string(), {}, "/",
                                                          {"DISPLAY=", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "report: no show in this folder and none installed in " + (alone.path / "bin").string() +
                            "/../share/report/show; start it with: report FOLDER\n");
}

// The README's way: --init, captions written, the show made, and played.
TEST(StagedPackage, ThePackagedMakerMakesAShowThePackagedPlayerPlays) {
  TemporaryFolder home;
  const std::filesystem::path source = home.path / "harbour";
  std::filesystem::create_directories(source);
  for (int k = 0; k < 3; ++k) {
    std::vector<std::uint8_t> rgb(640 * 480 * 3, static_cast<std::uint8_t>(60 + 60 * k));
    std::vector<std::uint8_t> jpeg = fixture::encode_jpeg(640, 480, 3, JCS_RGB, rgb);
    std::ofstream(source / ("photo" + std::to_string(k) + ".jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  }
  const std::string maker = staged("/usr/bin/report-make");
  fixture::ProgramOutcome init = fixture::run_program_file(maker, {"--init", source.string()}, home.path.string());
  ASSERT_EQ(init.exit_code, 0) << init.errors;
  std::ofstream(source / "captions.txt", std::ios::app) << "\n[photo1.jpg]\nagain, with a caption\n";
  fixture::ProgramOutcome made =
      fixture::run_program_file(maker, {source.string(), (home.path / "harbour-show").string()}, home.path.string());
  ASSERT_EQ(made.exit_code, 0) << made.errors;
  EXPECT_NE(made.output.find("a show of 4 slides"), std::string::npos) << made.output;
  EXPECT_TRUE(plays_the_intro_of((home.path / "harbour-show").string(), staged("/usr/bin/report"), "/",
                                 {(home.path / "harbour-show").string()}));
}

// The packaged video writer with no FOLDER, from a folder that is no show:
// the show installed beside the player, played through once (1:47.70 is
// its 6462 frames).
TEST(StagedPackage, ThePackagedVideoWriterWritesTheInstalledShow) {
  if (!REPORT_VIDEO_BUILT) GTEST_SKIP() << "built without FFmpeg's libraries: no report-video";
  TemporaryFolder home;
  fixture::ProgramOutcome run = fixture::run_program_file(staged("/usr/bin/report-video"),
                                                          {"--size", "640x480", "show.mp4"}, home.path.string(), {},
                                                          280);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.output.rfind("Wrote show.mp4: 1:47.70 of video at 640 x 480, ", 0), 0u) << run.output;
  EXPECT_GT(std::filesystem::file_size(home.path / "show.mp4"), 1000000u);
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
