// The program on the screens people have, on both display paths: screens
// twice and three times the frame's size, where the picture must be exact
// pixel for pixel inside its black bars, and a 1920 x 1080 screen at 144 Hz,
// where the picture is compared at the centres of the frame's pixels and
// the intro must still last 300 frames of a 60 Hz clock, not of the screen's
// (judged from the program's own frames, which a busy machine cannot blur).
#include <gtest/gtest.h>

#include <tuple>

#include "expected_frames.h"
#include "frame_log.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

struct ScreenMode {
  const char* name;
  int width, height;
  double hz;
  int x, y, picture_width, picture_height;  // the picture: aspect kept, centred, as large as fits
};

const ScreenMode SCREENS[] = {
    {"Twice_1280x1024", 1280, 1024, 60, 0, 32, 1280, 960},
    {"Thrice_2048x1440", 2048, 1440, 60, 64, 0, 1920, 1440},
    {"At144Hz_1920x1080", 1920, 1080, 144, 240, 0, 1440, 1080},
};

// The screen pixel that holds the centre of frame pixel `i` along an axis.
int centre(int i, int offset, int picture_size, int frame_size) {
  return offset + static_cast<int>((2 * std::int64_t{i} + 1) * picture_size / (2 * frame_size));
}

// The picture as 640 x 480 frame pixels, read at their centres.
e2e::Screen at_centres(const e2e::Screen& whole, int width, const ScreenMode& mode) {
  if (whole.empty()) return {};
  e2e::Screen frame(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      frame[std::size_t(y) * 640 + x] = whole[std::size_t(centre(y, mode.y, mode.picture_height, 480)) * width +
                                              centre(x, mode.x, mode.picture_width, 640)];
  return frame;
}

// Screen pixels outside the picture that are not black.
long lit_bar_pixels(const e2e::Screen& whole, int width, int height, const ScreenMode& mode) {
  long lit = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool inside = x >= mode.x && x < mode.x + mode.picture_width && y >= mode.y && y < mode.y + mode.picture_height;
      if (!inside && whole[std::size_t(y) * width + x] != 0) ++lit;
    }
  return lit;
}

// Screen pixels of a whole-factor picture that differ from the frame pixel they enlarge.
long pixels_off_their_block(const e2e::Screen& whole, int width, const ScreenMode& mode, const std::uint32_t* frame) {
  int factor = mode.picture_width / 640;
  long off = 0;
  for (int y = 0; y < mode.picture_height; ++y)
    for (int x = 0; x < mode.picture_width; ++x)
      if (whole[std::size_t(mode.y + y) * width + mode.x + x] !=
          (frame[std::size_t(y / factor) * 640 + x / factor] & 0xFFFFFF))
        ++off;
  return off;
}

// A patch of the photograph, where the intro's logo and the first player
// frame differ: polled to time the intro, as a whole capture of a large
// screen takes long.
constexpr int PATCH_X = 100, PATCH_Y = 150, PATCH_SIZE = 48;

// True when the screen shows the patch of `frame` at its pixels' centres
// (the frame's undisplayed fourth byte left out).
bool patch_shows(const e2e::XServer& x, const ScreenMode& mode, const std::uint32_t* frame) {
  int left = centre(PATCH_X, mode.x, mode.picture_width, 640);
  int top = centre(PATCH_Y, mode.y, mode.picture_height, 480);
  int right = centre(PATCH_X + PATCH_SIZE - 1, mode.x, mode.picture_width, 640);
  int bottom = centre(PATCH_Y + PATCH_SIZE - 1, mode.y, mode.picture_height, 480);
  e2e::Screen patch = x.capture_rectangle(left, top, right - left + 1, bottom - top + 1);
  if (patch.empty()) return false;
  for (int y = PATCH_Y; y < PATCH_Y + PATCH_SIZE; ++y)
    for (int x_ = PATCH_X; x_ < PATCH_X + PATCH_SIZE; ++x_) {
      int sx = centre(x_, mode.x, mode.picture_width, 640) - left;
      int sy = centre(y, mode.y, mode.picture_height, 480) - top;
      if (patch[std::size_t(sy) * (right - left + 1) + sx] != (frame[std::size_t(y) * 640 + x_] & 0xFFFFFF))
        return false;
    }
  return true;
}

class Screens : public ::testing::TestWithParam<std::tuple<ScreenMode, std::string>> {};

TEST_P(Screens, ThePictureFillsItsPlaceTheIntroKeepsItsTimeAndThePointerMapsToTheFrame) {
  const ScreenMode& mode = std::get<0>(GetParam());
  const std::uint32_t* intro = e2e::first_frames().frame(e2e::INTRO_LOGO_FRAME)->data();
  const std::uint32_t* player = e2e::first_frames().frame(e2e::FIRST_PLAYER_FRAME)->data();
  bool whole_factor = mode.picture_width % 640 == 0 && mode.picture_width / 640 == mode.picture_height / 480;

  e2e::XServer x(2048, 1440);  // the largest screen; each test gives it its own mode
  ASSERT_TRUE(x.running());
  ASSERT_TRUE(x.set_mode(mode.width, mode.height, mode.hz));
  ASSERT_TRUE(x.xdotool("mousemove " + std::to_string(centre(e2e::POINTER_X, mode.x, mode.picture_width, 640)) + " " +
                        std::to_string(centre(e2e::POINTER_Y, mode.y, mode.picture_height, 480))));
  e2e::FrameLog log;
  std::vector<std::string> environment{"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy",
                                       "REPORT_RENDERER=" + std::get<1>(GetParam())};
  for (const std::string& entry : log.environment()) environment.push_back(entry);
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), environment);
  ASSERT_TRUE(e2e::wait_until([&] { return patch_shows(x, mode, intro); }, 20s)) << "the intro logo never showed\n"
                                                                                 << report.error_output();
  int width = 0, height = 0;
  e2e::Screen whole = x.capture_whole(&width, &height);
  EXPECT_TRUE(e2e::shows_exactly(at_centres(whole, width, mode), intro))
      << e2e::describe_difference(at_centres(whole, width, mode), intro);
  ASSERT_EQ(width, mode.width);
  ASSERT_EQ(height, mode.height);
  EXPECT_EQ(lit_bar_pixels(whole, width, height, mode), 0);
  if (whole_factor) {
    EXPECT_EQ(pixels_off_their_block(whole, width, mode, intro), 0);
  }

  // The first player frame, the program's cursor where the pointer is.
  ASSERT_TRUE(e2e::wait_until([&] { return patch_shows(x, mode, player); }, 10s)) << report.error_output();
  e2e::Screen frame;
  auto shows_player = [&] {
    whole = x.capture_whole(&width, &height);
    return e2e::shows_frame(frame = at_centres(whole, width, mode), player);
  };
  ASSERT_TRUE(e2e::wait_until(shows_player, 10s))
      << "the first player screen never showed: " << e2e::describe_difference(frame, player) << "\n"
      << report.error_output();
  EXPECT_EQ(lit_bar_pixels(whole, width, height, mode), 0);

  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(report.wait(10s), 0) << report.error_output();
  // The intro: from its first frame's present to the first player frame's,
  // 300 frames on, the clock keeping its 60 Hz pace all along; a busy
  // machine may only make frames late.
  std::vector<e2e::LoggedFrame> frames = log.frames();
  ASSERT_GT(frames.size(), std::size_t{e2e::FIRST_PLAYER_FRAME});
  const e2e::LoggedFrame& first = frames[0];
  const e2e::LoggedFrame& player_first = frames[e2e::FIRST_PLAYER_FRAME];
  ASSERT_GE(first.presented_ns, 0);
  ASSERT_GE(player_first.presented_ns, 0);
  double intro_seconds = e2e::seconds_between(first.presented_ns, player_first.presented_ns);
  RecordProperty("intro_seconds", std::to_string(intro_seconds));
  EXPECT_GT(intro_seconds, 4.95) << "300 frames at 60 a second are 5 s";
  EXPECT_TRUE(e2e::kept_the_pace(frames, 0, e2e::FIRST_PLAYER_FRAME + 1));
}

INSTANTIATE_TEST_SUITE_P(On, Screens,
                         ::testing::Combine(::testing::ValuesIn(SCREENS), ::testing::ValuesIn(e2e::display_paths())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

}  // namespace
