// The frame clock on simulated displays: the program composes each frame,
// asks the clock, sleeps and presents as it says; the display either waits
// for its next refresh on a present or shows the picture at once.
#include "platform/frame_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using frame_clock::FRAME_NS;
constexpr long long MS = 1000000;

struct Display {
  double hz;
  bool vsync;
  long long refresh_ns() const { return static_cast<long long>(1e9 / hz + 0.5); }
};

enum class Disturbance { none, slow_frame, blocked_present, stall };

struct Disturbed {
  Disturbance kind;
  long long extra_ns;  // the time the disturbance takes beyond a normal frame
  const char* name;
};

constexpr int DISTURBED_FRAME = 100;
constexpr long long WORK_NS = 2 * MS;          // composing one frame
constexpr long long SOFT_PRESENT_NS = MS / 4;  // a present without vertical sync
constexpr long long START_NS = 1000 * MS;
constexpr long long REFRESH_PHASE_NS = 3100000;  // the display's refreshes fall at phase + k periods

struct SimulatedRun {
  std::vector<long long> shown;  // per frame: when it reached the screen, -1 when not presented
  long long first_due;           // when frame 0 was due: the start of the first run of frames
};

// The first refresh strictly after `t`.
long long next_refresh(const Display& display, long long t) {
  long long period = display.refresh_ns();
  long long k = (t - REFRESH_PHASE_NS) / period + 1;
  return REFRESH_PHASE_NS + k * period;
}

SimulatedRun simulate(const Display& display, Disturbed disturbed, int frames) {
  FrameClock clock = make_frame_clock(display.refresh_ns(), display.vsync);
  SimulatedRun run{std::vector<long long>(frames, -1), 0};
  long long now = START_NS;
  for (int n = 0; n < frames; ++n) {
    bool hit = n == DISTURBED_FRAME;
    now += WORK_NS;
    if (hit && (disturbed.kind == Disturbance::slow_frame || disturbed.kind == Disturbance::stall))
      now += disturbed.extra_ns;
    if (n == 0) run.first_due = now;
    FramePlan plan = plan_frame(clock, now);
    EXPECT_GE(plan.wake_ns, now) << "frame " << n;
    now = std::max(now, plan.wake_ns);
    if (!plan.present) continue;
    long long started = now;
    long long returned = display.vsync ? next_refresh(display, now) : now + SOFT_PRESENT_NS;
    run.shown[n] = display.vsync ? returned : started;
    if (hit && disturbed.kind == Disturbance::blocked_present) returned += disturbed.extra_ns;
    frame_presented(clock, returned);
    now = returned;
  }
  return run;
}

// From the first frame on screen to the first frame from 300 on that is: the intro's length.
long long intro_length(const SimulatedRun& run) {
  for (std::size_t n = 300; n < run.shown.size(); ++n)
    if (run.shown[n] >= 0) return run.shown[n] - run.shown[0];
  return -1;
}

// The shortest time between two frames on screen from frame `from` on.
long long shortest_interval(const SimulatedRun& run, int from) {
  long long shortest = 1000 * MS, last = -1;
  for (std::size_t n = from; n < run.shown.size(); ++n) {
    if (run.shown[n] < 0) continue;
    if (last >= 0) shortest = std::min(shortest, run.shown[n] - last);
    last = run.shown[n];
  }
  return shortest;
}

// Frames closer than this would be a burst: never within one refresh, and
// on a fast display never much faster than the 60 Hz pace.
long long least_interval(const Display& display) {
  long long refresh = display.refresh_ns();
  return std::max(std::min(refresh, FRAME_NS), FRAME_NS - refresh) - 1000;
}

const Display DISPLAYS[] = {
    {50, true},  {59.94, true},  {60, true},  {75, true},  {120, true},  {144, true},  {165, true},  {240, true},
    {50, false}, {59.94, false}, {60, false}, {75, false}, {120, false}, {144, false}, {165, false}, {240, false},
};

std::string describe(const Display& display) {
  return std::to_string(display.hz) + " Hz, " + (display.vsync ? "vertical sync" : "no vertical sync");
}

TEST(FrameClock, ThreeHundredFramesTakeFiveSecondsEachShownOnTheFirstRefreshAfterItsDeadline) {
  for (const Display& display : DISPLAYS) {
    SCOPED_TRACE(describe(display));
    SimulatedRun run = simulate(display, {Disturbance::none, 0, "none"}, 320);
    EXPECT_NEAR(intro_length(run) / 1e9, 5.0, 0.05);
    int presented = 0;
    for (int n = 0; n < 320; ++n) {
      long long deadline = run.first_due + static_cast<long long>(n) * 1000000000 / 60;
      if (run.shown[n] < 0) continue;
      ++presented;
      long long expected = display.vsync ? next_refresh(display, deadline) : deadline;
      ASSERT_EQ(run.shown[n], expected) << "frame " << n;
    }
    // Only a display slower than the pace drops frames, and only those without a refresh of their own.
    int refreshes = static_cast<int>(320 * display.hz / 60);
    EXPECT_GE(presented, display.vsync ? std::min(320, refreshes - 1) : 320);
    EXPECT_GE(shortest_interval(run, 0), least_interval(display));
  }
}

TEST(FrameClock, ADisturbanceAddsItsOwnTimeAndNoBurstFollows) {
  const Disturbed DISTURBANCES[] = {
      {Disturbance::slow_frame, 38 * MS, "a frame whose work takes 40 ms"},
      {Disturbance::blocked_present, 50 * MS, "a present that blocks for 50 ms more"},
      {Disturbance::stall, 2000 * MS, "a stall of 2 s"},
  };
  for (const Display& display : DISPLAYS) {
    long long undisturbed = intro_length(simulate(display, {Disturbance::none, 0, "none"}, 320));
    for (const Disturbed& disturbed : DISTURBANCES) {
      SCOPED_TRACE(describe(display) + ", " + disturbed.name);
      SimulatedRun run = simulate(display, disturbed, 320);
      long long added = intro_length(run) - undisturbed;
      EXPECT_NEAR(added / 1e6, disturbed.extra_ns / 1e6, FRAME_NS / 1e6);
      EXPECT_GE(shortest_interval(run, DISTURBED_FRAME), least_interval(display));
    }
  }
}

TEST(FrameClock, SmallDelaysDoNotAddUpNorBringFramesCloser) {
  // Every other frame ready a little after its deadline, as on a busy
  // machine, on a 60 Hz display without vertical sync: the pace stays that
  // of the deadlines, and no frame follows the late one within a refresh.
  FrameClock clock = make_frame_clock(FRAME_NS, false);
  long long now = START_NS, last = 0, shortest = FRAME_NS;
  for (int n = 0; n <= 600; ++n) {
    FramePlan plan = plan_frame(clock, now);
    ASSERT_TRUE(plan.present);
    if (n > 0) shortest = std::min(shortest, plan.wake_ns - last);
    last = plan.wake_ns;
    frame_presented(clock, plan.wake_ns + SOFT_PRESENT_NS);
    now = START_NS + (n + 1) * 1000000000ll / 60 + (n % 2 == 0 ? 3 * MS : 0);
  }
  EXPECT_NEAR((last - START_NS) / 1e9, 10.0, 0.004);
  EXPECT_GE(shortest, FRAME_NS - 1);
}

TEST(FrameClock, SleepsThatOverrunDoNotAddUp) {
  // On a busy machine every sleep ends a few milliseconds after the wake
  // asked for: the frames still keep the pace of the deadlines.
  FrameClock clock = make_frame_clock(FRAME_NS, false);
  long long now = START_NS, woke = 0;
  for (int n = 0; n <= 600; ++n) {
    FramePlan plan = plan_frame(clock, now);
    woke = std::max(now, plan.wake_ns) + 3 * MS;
    frame_presented(clock, woke + SOFT_PRESENT_NS);
    now = woke + SOFT_PRESENT_NS + WORK_NS;
  }
  EXPECT_NEAR((woke - START_NS) / 1e9, 10.0, 0.004);
}

TEST(FrameClock, ASlightlyLateFrameDoesNotPushBackTheFramesAfterIt) {
  // Every fifth frame's work overruns, so that it is ready 3 ms after the
  // deadline the frame before it kept: late by less than the clock absorbs.
  // It goes out late, but the frames after it keep their deadlines, so the
  // lateness never adds up: 600 frames still take 10 s. A clock that started
  // a new run of frames at each of them would lose 3 ms every fifth frame.
  for (const Display& display : {Display{144, true}, Display{144, false}, Display{240, true}}) {
    SCOPED_TRACE(describe(display));
    FrameClock clock = make_frame_clock(display.refresh_ns(), display.vsync);
    std::vector<long long> wakes;
    long long now = START_NS;
    for (int n = 0; n < 600; ++n) {
      FramePlan plan = plan_frame(clock, now);
      long long woke = std::max(now, plan.wake_ns);
      wakes.push_back(woke);
      long long returned = woke;
      if (plan.present) {
        returned = display.vsync ? next_refresh(display, woke) : woke + SOFT_PRESENT_NS;
        frame_presented(clock, returned);
      }
      now = (n + 1) % 5 == 0 ? woke + FRAME_NS + 3 * MS : returned + WORK_NS;
    }
    // Frame 599 is on time: 599 frames after frame 0.
    EXPECT_NEAR((wakes[599] - wakes[0]) / 1e9, 599.0 / 60, 0.001);
    for (int n = 5; n < 600; n += 5) ASSERT_LE(wakes[n] - wakes[0], n * 1000000000ll / 60 + 3 * MS + 1) << n;
  }
}

}  // namespace
