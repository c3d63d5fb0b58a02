// The real program in a real X window, its start and its ends: Escape during
// the intro does not shorten it, the window's close request ends the run
// with 0, and without a display it says so and ends with 1.
#include <gtest/gtest.h>

#include "expected_frames.h"
#include "frame_log.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> report_environment(const e2e::XServer& x) {
  return {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"};
}

TEST(RealWindow, EscapeDuringTheIntroDoesNotShortenItAndTheRunEndsWithZero) {
  // The frames to wait for are worked out before the start, so that the logo
  // is seen as it shows, not once a run of the model has ended.
  e2e::first_frames();
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  e2e::FrameLog log;
  std::vector<std::string> environment = report_environment(x);
  for (const std::string& entry : log.environment()) environment.push_back(entry);
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), environment);
  ASSERT_TRUE(e2e::intro_logo_shown(x, report));
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(report.wait(30s), 0) << report.error_output();
  // The run ends after the whole intro, not at the key: its 300 frames, the
  // player's first frame (whose message pump takes the key) and the 8 of the
  // fade, each handed to the display at the clock's pace. Counted from the
  // program's own frames, as a capture on a busy machine sees the logo late.
  std::vector<e2e::LoggedFrame> frames = log.frames();
  EXPECT_EQ(frames.size(), 309u);
  EXPECT_TRUE(e2e::kept_the_pace(frames, 0, frames.size()));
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
