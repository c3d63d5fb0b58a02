// The whole life of the program: start-up, intro, player loop, exit fade and
// teardown, in that fixed order, on the program's one thread. The run moves
// on one presented frame at a time, so that a host that cannot wait between
// frames (the browser) calls it once per frame; the desktop and the video
// writer call it in a loop.
#pragma once

#include <cstdint>

#include "image/logo_strip.h"
#include "platform/music.h"
#include "platform/window_system.h"

// The animated logo and its tick, kept by the run from start-up to the end.
extern FrameStrip logo_strip;
extern std::uint32_t anim_tick;

// Releases the logo strip and sets anim_tick back to 0, as a fresh process has them.
void reset_run_state();

// Makes the logo strip of the run (ten 70 x 70 frames, images\01000N.tga)
// in `strip` and loads its frames.
void load_logo_strip(FrameStrip& strip);

// Where the run stands.
enum class RunPhase {
  intro,   // the next frame is intro frame `Run::frame`
  player,  // the next frame is an iteration of the frame loop
  fade,    // the next frame is fade step `Run::frame`
  ended,   // torn down; `Run::exit_code` holds the code
};

struct Run {
  RunPhase phase = RunPhase::ended;
  int frame = 0;  // within the intro or the fade
  win::WindowHandle window = nullptr;
  music::Module* music_module = nullptr;
  music::PlayHandle* music_play_handle = nullptr;
  int exit_code = 0;
};

// Start-up, steps 1 to 9: music, slide table, logo strip, artwork, the
// module, pixel format, window and console. Throws ptc::DynamicError when
// the window cannot be created. The run then stands before its first intro frame.
void start_run(Run& run, win::InstanceHandle instance, int show_command);

// Presents the run's next frame: an intro frame (after the 300th, the first
// player screen is composed, not presented), one iteration of the frame
// loop, or one step of the exit fade; after the last fade step, or on a quit
// message, the teardown. Returns false once the run has ended.
bool advance_run(Run& run);

// The run from start to end; returns the exit code. Throws ptc::DynamicError
// when the window cannot be created.
int run_program(win::InstanceHandle instance, int show_command);

// The program's entry: runs the show and returns the exit code. A window that
// cannot be created ends the run with "could not create window" (and why) and 1.
int program_entry(win::InstanceHandle instance, int show_command);
