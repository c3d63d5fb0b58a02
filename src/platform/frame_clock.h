// The pace of show_frame: 60 frames a second on every display, whatever its
// refresh rate, so that a number of frames is the same time everywhere.
//
// A pure rule, fed with the time and with when each present returned; the
// display console sleeps and presents as it says.
// - Deadlines are absolute: frame n of a run of frames is due at
//   start + n / 60 s, so small delays never add up.
// - A frame is presented at its deadline. Where the present waits for the
//   display's vertical refresh, it lands on the first refresh after the
//   deadline; where the display refreshes more slowly than 60 times a
//   second, a frame whose turn has no refresh of its own is counted but not
//   presented, as a video player drops frames.
// - A frame that comes noticeably late (slow work, a present that blocked,
//   a suspended process) starts a new run of frames from its own moment:
//   the time lost is added once, and no burst of frames follows to catch up.
#pragma once

namespace frame_clock {

constexpr long long NS_PER_SECOND = 1000000000;
constexpr int FRAMES_PER_SECOND = 60;
constexpr long long FRAME_NS = NS_PER_SECOND / FRAMES_PER_SECOND;
// Lateness up to this is absorbed by the next deadlines; more restarts the run.
constexpr long long LATE_TOLERANCE_NS = FRAME_NS / 4;

}  // namespace frame_clock

struct FrameClock {
  long long refresh_ns;  // the display's refresh period
  bool vsync;            // a present waits for the display's next refresh
  bool started;
  long long run_start_ns;  // when frame 0 of the current run was due
  long long run_frames;    // frames of the current run planned so far, below 60
  bool presented_any;
  long long last_wake_ns;    // when the last presented frame was planned to go out
  long long present_end_ns;  // when its present returned (with vertical sync, a refresh)
};

// What to do with the frame that is ready now.
struct FramePlan {
  long long wake_ns;  // sleep until then (monotonic ns)
  bool present;       // then present it; false: it is counted but not shown
};

// A clock for a display refreshing every `refresh_ns` (0 or less when
// unknown: taken as 60 Hz), `vsync` when a present waits for the refresh.
FrameClock make_frame_clock(long long refresh_ns, bool vsync);
// The plan for the next frame, ready at `now_ns`. Counts the frame.
FramePlan plan_frame(FrameClock& clock, long long now_ns);
// Tells the clock a planned present returned at `returned_ns`.
void frame_presented(FrameClock& clock, long long returned_ns);
