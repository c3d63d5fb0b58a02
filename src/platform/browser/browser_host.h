// The browser's host loop: the run moves on from the page's animation
// frames, one frame at a time, each shown when the frame clock's deadline
// has come (frame_pacer.h). Emscripten only.
#pragma once

struct BrowserRun {
  bool (*advance)(void* context);   // moves the run on one frame; false once it has ended
  int (*exit_code)(void* context);  // the ended run's exit code
  void* context;
};

// Moves `run` on from the page's animation frames from now on; once it has
// ended, the page shows its end page. Returns at once.
void run_in_animation_frames(const BrowserRun& run);
