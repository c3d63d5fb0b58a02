// The program among other clients of the same X server, on both display
// paths: a window that covers part of the intro and goes, a drag and drop
// from a window that does not exist, and a window manager that places the
// window. (The program's own window destroyed from outside:
// devices_test.cpp.)
#include <gtest/gtest.h>

#include <memory>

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

TEST_P(Desktop, AWindowThatCoveredTheIntroLeavesNoHole) {
  const std::uint32_t* intro = e2e::first_frames().frame(e2e::INTRO_LOGO_FRAME)->data();
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), report_environment(x));
  ASSERT_TRUE(e2e::intro_logo_shown(x, report));
  e2e::Screen screen;
  constexpr std::uint32_t COVER = 0x00FF00FF;
  unsigned long cover = x.cover(170, 140, 300, 200, COVER);
  ASSERT_NE(cover, 0u);
  ASSERT_TRUE(
      e2e::wait_until([&] { return (screen = x.capture()).size() == 640 * 480 && screen[240 * 640 + 320] == COVER; },
                      5s));
  x.destroy_window(cover);
  // The logo stays the same until the intro starts to darken, over four
  // seconds later; the hole must be mended long before.
  EXPECT_TRUE(e2e::wait_until([&] { return e2e::shows_exactly(screen = x.capture(), intro); }, 2s))
      << "after the cover went: " << e2e::describe_difference(screen, intro);
}

TEST_P(Desktop, ADragFromAMissingWindowDoesNotEndTheShow) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  ASSERT_TRUE(e2e::point_at_the_photograph(x));
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), report_environment(x));
  ASSERT_TRUE(e2e::first_player_screen_shown(x, report));
  ASSERT_TRUE(x.drag_from_a_missing_window(x.window_titled(e2e::WINDOW_TITLE)));
  // Each frame reads the window system's events: three moves of the logo
  // later the drag has been seen and answered, and the answer has failed.
  EXPECT_TRUE(e2e::logo_moves_on(x, 3)) << report.error_output();
  EXPECT_TRUE(report.running()) << "the show ended after a drag from a missing window";
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(report.wait(10s), 0) << report.error_output();
}

// Under a window manager the window is first placed inside a frame with a
// title bar and then made full screen; the pointer, placed before the start
// and never moved, must be drawn where it is from the first player frame
// on, not where it was over the window before it moved.
TEST_P(Desktop, UnderAWindowManagerThePointerIsRightFromTheFirstPlayerFrame) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  e2e::Process window_manager("openbox", "/", {"DISPLAY=" + x.display()});
  ASSERT_TRUE(e2e::wait_until([&] { return x.has_window_manager(); }, 20s)) << "openbox did not start\n"
                                                                            << window_manager.error_output();
  ASSERT_TRUE(e2e::point_at_the_photograph(x));
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), report_environment(x));
  ASSERT_TRUE(e2e::first_player_screen_shown(x, report));
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(report.wait(10s), 0) << report.error_output();
}

INSTANTIATE_TEST_SUITE_P(Path, Desktop, ::testing::ValuesIn(e2e::display_paths()),
                         [](const auto& info) { return info.param; });

}  // namespace
