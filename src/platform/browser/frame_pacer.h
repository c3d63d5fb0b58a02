// When the browser shows the program's frames. A page cannot wait between
// frames: the run hands each frame over with its deadline (the frame clock's
// plan) and returns, and the page's animation frames, at whatever rate the
// display refreshes, show it once its deadline has come, then move the run
// on by one frame. So the show keeps 60 frames a second on a 144 Hz screen
// as on a 60 Hz one. Pure arithmetic on times; the browser host calls it.
#pragma once

#include "platform/frame_clock.h"

struct FramePacer {
  long long refresh_ns = 0;      // the display's refresh period as measured; 0 when unknown
  bool frame_kept = false;       // a frame waits to be shown
  long long frame_deadline = 0;  // when (monotonic ns)
  bool waiting = false;          // the run counted a frame without one to show
  long long wait_deadline = 0;   // and asked to go on at this time
};

// An animation frame shows what is due before the refresh after it is half
// over: each frame goes out on the refresh nearest its deadline. Half a frame
// at most, where the refresh is slow or unknown.
constexpr long long PACER_EARLY_NS = frame_clock::FRAME_NS / 2;
inline long long pacer_early_ns(const FramePacer& pacer) {
  return pacer.refresh_ns > 0 && pacer.refresh_ns / 2 < PACER_EARLY_NS ? pacer.refresh_ns / 2 : PACER_EARLY_NS;
}
// At most this many steps of the run in one animation frame (frames passed
// over on a display slower than 60 Hz), so a page never stalls.
constexpr int PACER_MAX_STEPS = 4;

// The run handed over a frame to show at `deadline_ns`.
void pacer_keep_frame(FramePacer& pacer, long long deadline_ns);
// The run counted a frame it shows no picture of and goes on at `deadline_ns`.
void pacer_wait(FramePacer& pacer, long long deadline_ns);

// What the host does at an animation frame: shows the kept frame once it is
// due (`show`), then moves the run on (`advance`, false once the run has
// ended) to the next frame. A due frame whose successor is due as well (a
// display slower than 60 Hz, a page that fell behind) is passed over: the
// run moves on and the newer frame is shown, with the rows of both. Never
// two frames in one animation frame. Returns false once the run has ended.
template <typename Show, typename Advance>
bool pacer_animation_frame(FramePacer& pacer, long long frame_time_ns, Show&& show, Advance&& advance) {
  const long long due_by = frame_time_ns + pacer_early_ns(pacer);
  bool shown = false;
  for (int step = 0; step < PACER_MAX_STEPS; ++step) {
    if (pacer.frame_kept) {
      if (shown || pacer.frame_deadline > due_by) return true;
      pacer.frame_kept = false;
      if (pacer.frame_deadline + frame_clock::FRAME_NS > due_by) {
        show();
        shown = true;
      }
    } else if (pacer.waiting) {
      if (pacer.wait_deadline > due_by) return true;
      pacer.waiting = false;
    }
    if (!advance()) return false;
  }
  return true;
}
