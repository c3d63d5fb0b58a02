// The browser's frame pacing with the frame clock, on simulated animation
// frames: 60 frames a second counted on every display, one shown for each
// on a display of 60 Hz or faster, and the picture due never shown late by
// more than a refresh nor early by more than half a frame.
#include "platform/browser/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr long long MS = 1000000;

struct Playback {
  long long counted = 0, shown = 0;
  long long first_show = -1, last_show = -1;
  long long worst_late = 0, worst_early = 0;   // of a show against its frame's deadline
  std::map<int, int> refreshes_between_shows;  // how many animation frames apart
};

// Animation frames at `hz` for `seconds`, timestamps off by up to `jitter_ns`
// each; the run stands for the program: each step plans its frame as the
// display console does, on a clock made as the browser backend starts its
// output (the refresh the page measured, presents that do not wait for it).
Playback play(double hz, double seconds, long long jitter_ns) {
  const long long period = static_cast<long long>(std::llround(1e9 / hz));
  FrameClock clock = make_frame_clock(period, false);
  FramePacer pacer;
  pacer.refresh_ns = period;
  Playback result;
  long long now = 0;
  int last_show_index = -1;
  std::srand(7);
  auto advance = [&] {
    now += MS / 5;  // a step of the run takes a moment
    FramePlan plan = plan_frame(clock, now);
    ++result.counted;
    if (plan.present) {
      pacer_keep_frame(pacer, plan.wake_ns);
      frame_presented(clock, now);
    } else {
      pacer_wait(pacer, plan.wake_ns);
    }
    return true;
  };
  const int frames = static_cast<int>(hz * seconds);
  for (int i = 0; i < frames; ++i) {
    long long t = 1000 * MS + i * period + (jitter_ns ? std::rand() % (2 * jitter_ns) - jitter_ns : 0);
    now = std::max(now, t);
    auto show = [&] {
      ++result.shown;
      if (result.first_show < 0) result.first_show = t;
      result.last_show = t;
      result.worst_late = std::max(result.worst_late, t - pacer.frame_deadline);
      result.worst_early = std::max(result.worst_early, pacer.frame_deadline - t);
      if (last_show_index >= 0) ++result.refreshes_between_shows[i - last_show_index];
      last_show_index = i;
    };
    pacer_animation_frame(pacer, t, show, advance);
  }
  return result;
}

TEST(FramePacer, SixtyFramesASecondAreCountedAndShownOnEveryFastDisplay) {
  struct Case {
    double hz;
    int fewest_between, most_between;  // animation frames from one show to the next
  };
  const Case CASES[] = {{60, 1, 1}, {75, 1, 2}, {120, 2, 2}, {144, 2, 3}, {165, 2, 3}, {240, 4, 4}};
  for (const Case& c : CASES) {
    for (long long jitter : {0ll, MS}) {
      SCOPED_TRACE(testing::Message() << c.hz << " Hz, jitter " << jitter / MS << " ms");
      Playback p = play(c.hz, 5.0, jitter);
      // Five seconds of animation frames: the intro's 300 frames, within a frame.
      EXPECT_NEAR(p.counted, 300, 2);
      EXPECT_NEAR(p.shown, 300, 2);  // every counted frame is shown
      // Evenly: the shows follow the refreshes as the rates divide, give or
      // take one refresh where the timestamps wobble.
      int slack = jitter ? 1 : 0;
      EXPECT_GE(p.refreshes_between_shows.begin()->first, c.fewest_between - slack);
      EXPECT_LE(p.refreshes_between_shows.rbegin()->first, c.most_between + slack);
      EXPECT_LE(p.worst_early, static_cast<long long>(1e9 / c.hz / 2) + jitter);
      EXPECT_LE(p.worst_late, static_cast<long long>(1e9 / c.hz) + 2 * jitter);
    }
  }
}

TEST(FramePacer, ASlowerDisplayShowsWhatItCanAndTheCountKeepsTime) {
  for (double hz : {50.0, 30.0}) {
    SCOPED_TRACE(testing::Message() << hz << " Hz");
    Playback p = play(hz, 5.0, 0);
    EXPECT_NEAR(p.counted, 300, 2);
    EXPECT_NEAR(p.shown, hz * 5, 2) << "of " << p.counted << " counted";
  }
}

TEST(FramePacer, AnEndedRunStopsTheAnimationFrames) {
  FramePacer pacer;
  int advances = 0;
  EXPECT_FALSE(pacer_animation_frame(
      pacer, 0, [] {},
      [&] {
        ++advances;
        return false;
      }));
  EXPECT_EQ(advances, 1);
}

TEST(FramePacer, ARunThatNeitherShowsNorWaitsIsMovedOnAFewStepsAFrameAtMost) {
  // A run whose steps keep nothing (no output yet) still returns to the page.
  FramePacer pacer;
  int advances = 0;
  EXPECT_TRUE(pacer_animation_frame(
      pacer, 0, [] {},
      [&] {
        ++advances;
        return true;
      }));
  EXPECT_EQ(advances, PACER_MAX_STEPS);
}

}  // namespace
