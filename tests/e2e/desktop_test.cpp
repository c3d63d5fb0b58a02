// The program among other clients of the same X server, on both display
// paths: a window that covers part of the intro and goes, and a drag and drop
// from a window that does not exist. (The program's own window destroyed
// from outside: devices_test.cpp.)
#include <gtest/gtest.h>

#include "expected_frames.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

class Desktop : public ::testing::TestWithParam<std::string> {
 protected:
  std::vector<std::string> report_environment(const e2e::XServer& x) const {
    return {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", "REPORT_RENDERER=" + GetParam()};
  }
};

// Captures until the logo has moved on `times` times; false when it did not in 5 s.
bool logo_moves_on(const e2e::XServer& x, int times) {
  int changes = 0, picture = -1;
  return e2e::wait_until(
      [&] {
        int now = e2e::logo_picture_shown(x.capture());
        if (picture >= 0 && now != picture) ++changes;
        picture = now;
        return changes >= times;
      },
      5s);
}

TEST_P(Desktop, AWindowThatCoveredTheIntroLeavesNoHole) {
  const std::uint32_t* intro = e2e::first_frames().frame(e2e::INTRO_LOGO_FRAME)->data();
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), report_environment(x));
  e2e::Screen screen;
  ASSERT_TRUE(e2e::wait_until([&] { return e2e::shows_exactly(screen = x.capture(), intro); }, 20s))
      << "the intro logo never showed\n" << report.error_output();
  constexpr std::uint32_t COVER = 0x00FF00FF;
  unsigned long cover = x.cover(170, 140, 300, 200, COVER);
  ASSERT_NE(cover, 0u);
  ASSERT_TRUE(e2e::wait_until([&] { return (screen = x.capture()).size() == 640 * 480 && screen[240 * 640 + 320] == COVER; }, 5s));
  x.destroy_window(cover);
  // The logo stays the same until the intro starts to darken, over four
  // seconds later; the hole must be mended long before.
  EXPECT_TRUE(e2e::wait_until([&] { return e2e::shows_exactly(screen = x.capture(), intro); }, 2s))
      << "after the cover went: " << e2e::describe_difference(screen, intro);
}

TEST_P(Desktop, ADragFromAMissingWindowDoesNotEndTheShow) {
  const std::uint32_t* player = e2e::first_frames().frame(e2e::FIRST_PLAYER_FRAME)->data();
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  ASSERT_TRUE(x.xdotool("mousemove " + std::to_string(e2e::POINTER_X) + " " + std::to_string(e2e::POINTER_Y)));
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), report_environment(x));
  e2e::Screen screen;
  ASSERT_TRUE(e2e::wait_until([&] { return e2e::shows_frame(screen = x.capture(), player); }, 20s))
      << "the first player screen never showed: " << e2e::describe_difference(screen, player) << "\n"
      << report.error_output();
  ASSERT_TRUE(x.drag_from_a_missing_window(x.window_titled(e2e::WINDOW_TITLE)));
  // Each frame reads the window system's events: three moves of the logo
  // later the drag has been seen and answered, and the answer has failed.
  EXPECT_TRUE(logo_moves_on(x, 3)) << report.error_output();
  EXPECT_TRUE(report.running()) << "the show ended after a drag from a missing window";
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(report.wait(10s), 0) << report.error_output();
}

INSTANTIATE_TEST_SUITE_P(Path, Desktop, ::testing::ValuesIn(e2e::display_paths()),
                         [](const auto& info) { return info.param; });

}  // namespace
