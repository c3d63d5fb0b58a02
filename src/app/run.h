// The whole life of the program: start-up, intro, player loop, exit fade and
// teardown, in that fixed order, on the program's one thread. The run moves
// on one presented frame at a time, so that a host that cannot wait between
// frames (the browser) calls it once per frame; the desktop and the video
// writer call it in a loop.
#pragma once

#include <cstdint>

#include "app/catalogue.h"
#include "app/display.h"
#include "image/logo_strip.h"
#include "platform/music.h"
#include "platform/window_system.h"
#include "player/input_state.h"
#include "player/player_controls.h"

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

// Everything a run keeps from start-up to its end, but the frame being
// built and the cursor's save-under (render/framebuffer.h), which are made
// before it. A fresh record is a fresh run.
struct Run {
  RunPhase phase = RunPhase::ended;
  int frame = 0;  // within the intro or the fade
  int exit_code = 0;
  Artwork artwork;        // the 21 pictures of the catalogue
  PlayerArt art{};        // the player's view of them
  FrameStrip logo_strip;  // the animated logo
  std::uint32_t anim_tick = 0;
  InputState input;  // the flags and the pointer of the current frame
  PlayerControls controls;
  music::Module* music_module = nullptr;
  music::PlayHandle* music_play_handle = nullptr;
  Display display{nullptr, nullptr};
  win::WindowHandle window = nullptr;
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

// The run from start to end in `run`; returns the exit code. Throws
// ptc::DynamicError when the window cannot be created.
int run_program(Run& run, win::InstanceHandle instance, int show_command);

// The program's entry: runs the show in `run` and returns the exit code. A
// window that cannot be created ends the run with "could not create window"
// (and why) and 1.
int program_entry(Run& run, win::InstanceHandle instance, int show_command);
