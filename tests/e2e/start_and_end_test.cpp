// The real program in a real X window, its start and its ends: Escape during
// the intro does not shorten it, the window's close request ends the run
// with 0, and without a display it says so and ends with 1.
#include <gtest/gtest.h>

#include "expected_frames.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<std::string> report_environment(const e2e::XServer& x) {
  return {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"};
}

TEST(RealWindow, EscapeDuringTheIntroDoesNotShortenItAndTheRunEndsWithZero) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), report_environment(x));
  ASSERT_TRUE(e2e::intro_logo_shown(x, report));
  Clock::time_point seen = Clock::now();
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(report.wait(30s), 0) << report.error_output();
  // The intro lasts 300 frames, 5 s at 60 Hz, from before the logo was seen;
  // the run ends after it, not at the key.
  EXPECT_GT(std::chrono::duration<double>(Clock::now() - seen).count(), e2e::INTRO_MIN_SECONDS);
}

TEST(RealWindow, TheWindowsCloseRequestEndsTheRunWithZero) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  ASSERT_TRUE(e2e::point_at_the_photograph(x));
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), report_environment(x));
  ASSERT_TRUE(e2e::first_player_screen_shown(x, report));
  ASSERT_TRUE(x.request_close(e2e::WINDOW_TITLE));
  EXPECT_EQ(report.wait(5s), 0) << report.error_output();
}

TEST(RealWindow, WithoutADisplayItSaysSoAndEndsWithOne) {
  e2e::Process report(e2e::report_binary(), e2e::show_folder(),
                      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(report.wait(30s), 1);
  EXPECT_EQ(e2e::without_leak_summary(report.error_output()),
            "could not create window\nno DISPLAY is set: start it from a desktop session\n");
}

}  // namespace
