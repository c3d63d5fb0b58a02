#include "platform/frame_clock.h"

#include <algorithm>

using namespace frame_clock;

namespace {

// When frame `n` of the current run is due.
long long due_time(const FrameClock& clock, long long n) {
  return clock.run_start_ns + n * NS_PER_SECOND / FRAMES_PER_SECOND;
}

// The first refresh after `at` that follows the last one presented on,
// counted in whole periods from that one.
long long refresh_after(const FrameClock& clock, long long at) {
  long long since = at - clock.present_end_ns;
  long long periods = since <= 0 ? 1 : std::max(1ll, (since + clock.refresh_ns - 1) / clock.refresh_ns);
  return clock.present_end_ns + periods * clock.refresh_ns;
}

}  // namespace

FrameClock make_frame_clock(long long refresh_ns, bool vsync) {
  FrameClock clock{};
  clock.refresh_ns = refresh_ns > 0 ? refresh_ns : FRAME_NS;
  clock.vsync = vsync;
  return clock;
}

FramePlan plan_frame(FrameClock& clock, long long now_ns) {
  if (!clock.started) {
    clock.started = true;
    clock.run_start_ns = now_ns;
    clock.run_frames = 0;
  }
  long long due = due_time(clock, clock.run_frames);
  long long wake = std::max(due, now_ns);
  // Without vertical sync nothing else keeps two presents a refresh apart.
  // The gap counts from the last planned wake, not from when the sleep
  // really ended, so that a sleep that overran is not added to every frame.
  if (!clock.vsync && clock.presented_any)
    wake = std::max(wake, clock.last_wake_ns + std::min(clock.refresh_ns, FRAME_NS));
  if (wake - due > LATE_TOLERANCE_NS) {
    clock.run_start_ns = due = wake;
    clock.run_frames = 0;
  }
  bool present = true;
  if (clock.vsync && clock.presented_any && clock.refresh_ns > FRAME_NS)
    present = refresh_after(clock, wake) < due_time(clock, clock.run_frames + 1);
  if (present) clock.last_wake_ns = wake;
  // Whole seconds move into the run's start, so the count stays small.
  if (++clock.run_frames == FRAMES_PER_SECOND) {
    clock.run_start_ns += NS_PER_SECOND;
    clock.run_frames = 0;
  }
  return FramePlan{wake, present};
}

void frame_presented(FrameClock& clock, long long returned_ns) {
  clock.presented_any = true;
  clock.present_end_ns = returned_ns;
}
