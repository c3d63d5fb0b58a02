// The desktop's faults against the real program: the X server dies under
// it, the process is stopped and continued, and its window is unmapped by
// another client or minimised through a window manager. The run ends at once
// and says why where it cannot go on; elsewhere the show keeps its pace,
// with no burst of frames to catch up and no busy loop while unseen. Times
// that a busy machine would blur in captures are read from the program's
// own frames (frame_log.h). (Sound devices that fail: devices_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "expected_frames.h"
#include "frame_log.h"
#include "player/player_controls.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The monotonic clock the program's frame log keeps, in nanoseconds.
long long monotonic_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000ll + now.tv_nsec;
}

// A pause of the test's own, the length of a fault it makes.
void pause_for(std::chrono::milliseconds length) {
  timespec pause{static_cast<time_t>(length.count() / 1000), static_cast<long>(length.count() % 1000) * 1000000};
  nanosleep(&pause, nullptr);
}

// The play button, in screen pixels, where the pointer stays.
constexpr int PLAY_X = 385, PLAY_Y = 240;
// The autoplay screens the tests tell apart: the slide a click on play shows,
// and the slides of the automatic steps after it.
constexpr int STEPS_WATCHED = 8;
constexpr int ON_PLAY_FRAME = e2e::FIRST_PLAYER_FRAME + 1;
constexpr int AUTOPLAY_CLICK_FRAME = ON_PLAY_FRAME + 1;

// A frame from the middle of the interval that follows the `step`th
// automatic step (0: the click on play), well clear of its ends.
int middle_of_step(int step) {
  return AUTOPLAY_CLICK_FRAME + 1 + step * static_cast<int>(AUTOPLAY_INTERVAL + 1) + AUTOPLAY_INTERVAL / 2;
}

// The model's run: the pointer over the photograph, then on play after the
// first player frame, a click, then autoplay.
const fake::RunResult& autoplay_run() {
  static const fake::RunResult run = [] {
    std::set<int> keep{ON_PLAY_FRAME};
    for (int step = 0; step < STEPS_WATCHED; ++step) keep.insert(middle_of_step(step));
    return e2e::expected_run({fake::pointer_at(0, e2e::POINTER_X, e2e::POINTER_Y),
                              fake::pointer_at(ON_PLAY_FRAME, PLAY_X, PLAY_Y), fake::click_at(AUTOPLAY_CLICK_FRAME),
                              fake::escape_at(middle_of_step(STEPS_WATCHED))},
                             keep);
  }();
  return run;
}

// How many automatic steps the screen shows have been taken (0: the slide
// of the click on play); -1 when it shows none of the watched screens.
int autoplay_steps_shown(const e2e::Screen& screen) {
  for (int step = 0; step < STEPS_WATCHED; ++step)
    if (e2e::shows_frame(screen, autoplay_run().frame(middle_of_step(step))->data())) return step;
  return -1;
}

// Captures until the screen shows `step` automatic steps; false when it did
// not within `timeout`.
bool wait_for_step(const e2e::XServer& x, int step, std::chrono::milliseconds timeout) {
  return e2e::wait_until([&] { return autoplay_steps_shown(x.capture()) == step; }, timeout);
}

// The program in the player with autoplay just started: the first player
// screen seen (which stays, however late a busy window manager makes the
// window full screen), the pointer moved onto play and its hover image
// seen, a click sent, and the click's slide seen. The program keeps a frame
// log.
struct AutoplayRun {
  explicit AutoplayRun(const e2e::XServer& x) : x(x), report(start(x, log)) {}
  static e2e::Process start(const e2e::XServer& x, const e2e::FrameLog& log) {
    // The player's first frames are worked out before the start, so that
    // they are looked for while they show (the model's run takes seconds in
    // the sanitizer build).
    e2e::first_frames();
    e2e::point_at_the_photograph(x);
    std::vector<std::string> environment{"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"};
    for (const std::string& entry : log.environment()) environment.push_back(entry);
    return e2e::Process(e2e::report_binary(), e2e::show_folder(), environment);
  }
  ::testing::AssertionResult autoplay_started() {
    if (auto shown = e2e::first_player_screen_shown(x, report); !shown) return shown;
    x.xdotool("mousemove " + std::to_string(PLAY_X) + " " + std::to_string(PLAY_Y));
    const std::uint32_t* on_play = autoplay_run().frame(ON_PLAY_FRAME)->data();
    e2e::Screen screen;
    if (!e2e::wait_until([&] { return e2e::shows_frame(screen = x.capture(), on_play); }, 30s))
      return ::testing::AssertionFailure()
             << "no hover image on play: " << e2e::describe_difference(screen, on_play) << "\n"
             << report.error_output();
    if (!x.click_now() || !wait_for_step(x, 0, 10s))
      return ::testing::AssertionFailure() << "a click on play started no autoplay\n" << report.error_output();
    return ::testing::AssertionSuccess();
  }
  // Ends the run with the desktop's close request; true when it ended with 0.
  bool closed() { return x.request_close(e2e::WINDOW_TITLE) && report.wait(30s) == 0; }
  // The slide changes the program sent from the player's first frame on,
  // before the fade: the click's, then each automatic step's. A slide
  // change sends the photograph and the captions, over 40 % of the rows but
  // not all: a whole picture is an expose's repaint or a fade's step.
  std::vector<std::size_t> slide_changes(const std::vector<e2e::LoggedFrame>& frames) const {
    constexpr int SLIDE_CHANGE_ROWS = 400, WHOLE = 1000;
    constexpr std::size_t FADE = 9;  // the frame that took the close request, and 8 of fade
    std::vector<std::size_t> changes;
    for (std::size_t n : e2e::frames_sending(frames, SLIDE_CHANGE_ROWS))
      if (n > e2e::FIRST_PLAYER_FRAME && n + FADE < frames.size() && frames[n].rows < WHOLE) changes.push_back(n);
    return changes;
  }
  const e2e::XServer& x;
  e2e::FrameLog log;
  e2e::Process report;
};

#ifdef REPORT_SANITIZED
constexpr double X_GONE_SECONDS = 6.0;  // the leak scan at exit takes its time
#else
constexpr double X_GONE_SECONDS = 2.0;
#endif

// The X server dies in the player, on each display path: the run ends
// promptly with a word on standard error and a failing exit code, not by a
// signal (no crash, no core) and not never (no hang, no busy loop).
class XServerDies : public ::testing::TestWithParam<std::string> {};

TEST_P(XServerDies, TheRunEndsAtOnceWithAMessageAndAFailingExitCode) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  ASSERT_TRUE(e2e::point_at_the_photograph(x));
  e2e::Process report(e2e::report_binary(), e2e::show_folder(),
                      {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", "REPORT_RENDERER=" + GetParam()});
  ASSERT_TRUE(e2e::first_player_screen_shown(x, report));
  x.kill_server();
  Clock::time_point killed = Clock::now();
  int exit_code = report.wait(30s);
  double seconds = seconds_since(killed);
  RecordProperty("exit_seconds", std::to_string(seconds));
  std::string output = e2e::without_leak_summary(report.error_output());
  EXPECT_GT(exit_code, 0) << "-1: still running 30 s later\n" << output;
  EXPECT_LT(exit_code, 128) << "ended by a signal\n" << output;
  EXPECT_LT(seconds, X_GONE_SECONDS);
  EXPECT_FALSE(output.empty()) << "the run ended without a word";
}

INSTANTIATE_TEST_SUITE_P(Path, XServerDies, ::testing::ValuesIn(e2e::display_paths()),
                         [](const auto& info) { return info.param; });

// Stopped (SIGSTOP) for longer than an autoplay interval, then continued:
// the frames missed are not made up in a burst, so the step that was due
// comes the rest of its interval after the program goes on, and the next
// interval is the usual one.
TEST(StoppedAndContinued, NoBurstOfFramesAndTheAutoplayKeepsItsInterval) {
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  AutoplayRun run(x);
  ASSERT_TRUE(run.autoplay_started());
  ASSERT_TRUE(wait_for_step(x, 1, 10s)) << run.report.error_output();

  constexpr auto STOPPED = 3500ms;
  run.report.signal(SIGSTOP);
  pause_for(STOPPED);
  run.report.signal(SIGCONT);
  ASSERT_TRUE(wait_for_step(x, 2, 10s)) << run.report.error_output();
  ASSERT_TRUE(wait_for_step(x, 3, 10s)) << run.report.error_output();
  ASSERT_TRUE(run.closed()) << run.report.error_output();

  // From the program's own frames: the stop is the frame whose wait ended
  // seconds after its deadline; the slide changes around it are one
  // autoplay step apart (181 frames) and that interval held the stop and
  // about three seconds more. A burst would take the 210 frames missed at
  // once, and the step due would come with the program's return. (A busy
  // machine may show step 1 to the captures so late that the stop falls in
  // a later interval: the log finds it wherever it falls.)
  std::vector<e2e::LoggedFrame> frames = run.log.frames();
  std::vector<std::size_t> changes = run.slide_changes(frames);
  auto stall = std::find_if(frames.begin(), frames.end(), [](const e2e::LoggedFrame& frame) {
    return frame.woke_ns - frame.deadline_ns > 2000000000ll;
  });
  ASSERT_NE(stall, frames.end()) << "no frame waited through the stop";
  std::size_t stopped_at = static_cast<std::size_t>(stall - frames.begin());
  auto after = std::upper_bound(changes.begin(), changes.end(), stopped_at);
  ASSERT_TRUE(after != changes.begin() && after + 1 < changes.end()) << changes.size() << " slide changes";
  std::size_t before_stop = *(after - 1), after_stop = *after, next = *(after + 1);
  double stopped_interval = e2e::seconds_between(frames[before_stop].presented_ns, frames[after_stop].presented_ns);
  double next_interval = e2e::seconds_between(frames[after_stop].presented_ns, frames[next].presented_ns);
  RecordProperty("interval_with_the_stop", std::to_string(stopped_interval));
  RecordProperty("interval_after_it", std::to_string(next_interval));
  EXPECT_EQ(after_stop - before_stop, AUTOPLAY_INTERVAL + 1);
  EXPECT_GT(stopped_interval, std::chrono::duration<double>(STOPPED).count() + 2.0);
  EXPECT_EQ(next - after_stop, AUTOPLAY_INTERVAL + 1);
  EXPECT_GT(next_interval, e2e::AUTOPLAY_MIN_SECONDS);
  EXPECT_TRUE(e2e::kept_the_pace(frames, before_stop, frames.size()));
}

// Unseen for a while (unmapped by another client, or minimised through a
// window manager): the program keeps its pace without a busy loop, and
// when it is seen again the autoplay has counted on with the clock.
enum class Hidden { unmapped, minimised };

class HiddenWindow : public ::testing::TestWithParam<Hidden> {};

TEST_P(HiddenWindow, KeepsItsPaceWithoutABusyLoop) {
  bool minimised = GetParam() == Hidden::minimised;
  e2e::XServer x;
  ASSERT_TRUE(x.running());
  std::unique_ptr<e2e::Process> window_manager;
  if (minimised) {
    window_manager = std::make_unique<e2e::Process>("openbox", "/", std::vector<std::string>{"DISPLAY=" + x.display()});
    ASSERT_TRUE(e2e::wait_until([&] { return x.has_window_manager(); }, 20s)) << "openbox did not start\n"
                                                                              << window_manager->error_output();
  }
  AutoplayRun run(x);
  ASSERT_TRUE(run.autoplay_started());
  Clock::time_point started = Clock::now();
  unsigned long window = x.window_titled(e2e::WINDOW_TITLE);
  ASSERT_NE(window, 0u);
  if (minimised)
    ASSERT_TRUE(x.xdotool("windowminimize " + std::to_string(window)));
  else
    ASSERT_TRUE(x.set_mapped(window, false));
  ASSERT_TRUE(e2e::wait_until([&] { return !x.viewable(window); }, 5s)) << "the window still shows";
  long long hidden_ns = monotonic_ns();

  // The processor time it takes while unseen, over a few seconds.
  double used_before = run.report.processor_seconds();
  Clock::time_point measured_from = Clock::now();
  pause_for(3500ms);
  double share = (run.report.processor_seconds() - used_before) / seconds_since(measured_from);
  RecordProperty("processor_share_unseen", std::to_string(share));
  std::printf("processor share while %s: %.3f\n", minimised ? "minimised" : "unmapped", share);
  EXPECT_GE(share, 0.0) << "the program ended";
  EXPECT_LT(share, 0.5) << "a busy loop while unseen";

  long long shown_again_ns = monotonic_ns();
  ASSERT_TRUE(x.set_mapped(window, true));
  int steps = -1;
  ASSERT_TRUE(e2e::wait_until([&] { return (steps = autoplay_steps_shown(x.capture())) >= 0; }, 30s))
      << "the window shows no autoplay screen again\n"
      << run.report.error_output();
  double seconds = seconds_since(started);
  RecordProperty("autoplay_steps", std::to_string(steps));
  // No more steps than the clock allows.
  EXPECT_LE(steps, static_cast<int>(seconds / 3.0) + 1) << seconds << " s";
  // The close request, as a desktop's close button sends it: keys go to
  // whichever window has the focus, which after the unmap may be none.
  ASSERT_TRUE(run.closed()) << run.report.error_output();

  // From the program's own frames: unseen, it went on handing frames to
  // the display at the clock's pace, never held up (a present waiting for
  // a window that shows nothing would); and once the frames for a step had
  // gone by, the screen seen again shows the step taken. On a busy machine
  // the frames may come late, and the step with them.
  std::vector<e2e::LoggedFrame> frames = run.log.frames();
  std::vector<std::size_t> changes = run.slide_changes(frames);
  ASSERT_FALSE(changes.empty()) << "no slide change from the click";
  std::size_t clicked = changes[0], unseen_frames = 0, before_shown_again = 0;
  long long longest_gap = 0;
  for (std::size_t n = clicked + 1; n < frames.size() && frames[n].woke_ns <= shown_again_ns; ++n) {
    ++before_shown_again;
    if (frames[n].woke_ns < hidden_ns) continue;
    ++unseen_frames;
    longest_gap = std::max(longest_gap, frames[n].woke_ns - frames[n - 1].woke_ns);
  }
  RecordProperty("frames_while_unseen", std::to_string(unseen_frames));
  EXPECT_GT(unseen_frames, 0u);
  EXPECT_LT(longest_gap, 1000000000ll) << "a frame held up for " << longest_gap / 1e6 << " ms while unseen";
  EXPECT_TRUE(e2e::kept_the_pace(frames, clicked, frames.size()));
  if (before_shown_again > AUTOPLAY_INTERVAL + 1) {
    EXPECT_GE(steps, 1) << before_shown_again << " frames after the click";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, HiddenWindow, ::testing::Values(Hidden::unmapped, Hidden::minimised),
                         [](const auto& info) {
                           return std::string(info.param == Hidden::minimised ? "Minimised" : "Unmapped");
                         });

}  // namespace
