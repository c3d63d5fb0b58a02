// The browser's frame pacing: what the run asks for, noted.
#include "platform/browser/frame_pacer.h"

void pacer_keep_frame(FramePacer& pacer, long long deadline_ns) {
  pacer.frame_kept = true;
  pacer.frame_deadline = deadline_ns;
  pacer.waiting = false;
}

void pacer_wait(FramePacer& pacer, long long deadline_ns) {
  pacer.waiting = true;
  pacer.wait_deadline = deadline_ns;
}
