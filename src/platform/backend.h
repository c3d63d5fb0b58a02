// The machine under the platform services: the dozen calls a backend
// implements. The window system, display console and music services
// (window_system.h, display_console.h, music.h) are written once, in
// src/platform, over these calls; a backend is picked at link time:
//   - SDL2 on the desktop (src/platform/sdl/), in the program `report`;
//   - the fake in tests/support (scripted input, recorded frames);
//   - the video writer (frames and samples into an encoder, no window, no
//     waiting), in `report-video`;
//   - the browser (a canvas, DOM events, Web Audio), in the web build.
//
// Contract. Every call comes from the program's one thread, in this order:
//   start-up   backend_open_audio (at most once; false: the show is silent)
//              backend_screen_size
//              backend_open_output (once; false: no window, with the reason)
//              backend_start_output (once, when the console opens)
//   per frame  backend_poll_input until it returns false (the message pump)
//              backend_pointer (sampling the cursor)
//              backend_now_ns, then backend_present with the frame's
//              deadline, or backend_wait_until it for a frame not shown
//   the end    backend_close_output, backend_close_audio (a quit message
//              skips the sound's close; the process then ends)
//   any time   backend_show_message, backend_end_process
// The frame clock (frame_clock.h) is a rule above the backend: the display
// console reads backend_now_ns, plans the frame and hands it over with its
// deadline, so every backend keeps one pace. A backend that cannot block
// (the browser) keeps the frame and shows it when the deadline has come; the
// run returns to its host after each presented frame (app/run.h).
#pragma once

#include <cstdint>

// --- sound ------------------------------------------------------------------------

constexpr int AUDIO_SAMPLE_RATE = 48000;  // frames of two 16-bit samples a second
constexpr int AUDIO_CHANNELS = 2;

// Fills `frames` stereo frames (left, right interleaved, 16-bit native order)
// at AUDIO_SAMPLE_RATE. Called on whatever thread the backend plays on (SDL's
// audio thread, the browser's main thread between animation frames, the video
// writer's own loop); the music service locks what it shares with it.
using AudioFeed = void (*)(std::int16_t* samples, int frames);

// Starts pulling sound from `feed`; false when there is no sound output.
bool backend_open_audio(AudioFeed feed);
// Stops pulling; `feed` is not called after this returns.
void backend_close_audio();

// --- the output (window, canvas, encoder) ------------------------------------------------

// The screen the output goes to, in pixels; false when it cannot be known.
bool backend_screen_size(int* width, int* height);

struct OutputRequest {
  const char* title;  // the window's title
  int width, height;  // the window's size at creation (the screen's)
};
// Why an output could not be opened, in a user's words ("no DISPLAY is set").
struct OutputFailure {
  char reason[200];
};
// Opens the program's output, not yet shown; false, with `why` filled, when
// it cannot be opened.
bool backend_open_output(const OutputRequest& request, OutputFailure* why);

struct OutputMode {
  int frame_width, frame_height;  // the frames to come: 640 x 480
  bool fullscreen;                // fill the screen, picture scaled up sharply, aspect kept
  bool accelerated_allowed;       // a GPU path may be used where one is cheap
};
// How presents meet the display.
struct DisplayTiming {
  long long refresh_ns;  // the display's refresh period; 0 when unknown
  bool vsync;            // a present waits for the next refresh
};
// Shows the output as `mode` says; from here on frames are presented.
DisplayTiming backend_start_output(const OutputMode& mode);

// The rows [top, end) of a frame that differ from the frame presented
// before; top == end when none does. The first frame is whole.
struct FrameBand {
  int top, end;
};
// Puts a whole frame (frame_width x frame_height pixels 0x00RRGGBB, rows top
// first, packed) on the output at `deadline_ns`: prepares it, waits for the
// deadline, shows it. Returns false when nothing was sent (the frame equals
// the one shown, or the output is gone); the frame still counts. The pixels
// are read before this returns.
bool backend_present(const std::uint32_t* frame, FrameBand band, long long deadline_ns);

// Closes the output; the process ends soon after.
void backend_close_output();

// --- input ------------------------------------------------------------------------------

struct InputEvent {
  enum Kind : std::uint8_t {
    key_down,       // `key`: a virtual key (window_system.h KEY_*), `alt` held
    close_request,  // the window's close button, the desktop's close, SIGTERM
    left_press,
    left_release,
    right_release,
    output_lost,  // the output was destroyed under the program
  };
  Kind kind;
  bool alt;
  std::uint32_t key;
};
// Takes the next input event; false when none is waiting.
bool backend_poll_input(InputEvent* event);
// The pointer in frame pixels, kept within the frame (0 to width - 1, 0 to
// height - 1); false when it cannot be read.
bool backend_pointer(int* x, int* y);

// --- time -------------------------------------------------------------------------------

// A monotonic clock in nanoseconds.
long long backend_now_ns();
// Returns at `deadline_ns` (at once when it has passed). A backend that
// cannot block returns at once; its host calls the run again in time.
void backend_wait_until(long long deadline_ns);

// --- the user and the process ---------------------------------------------------------

// A modal message (the JPEG error box) where the backend has a screen; a line
// on standard error otherwise. Never blocks a run without a display.
void backend_show_message(const char* title, const char* text);
// Ends the process with `exit_code`, standard error flushed.
[[noreturn]] void backend_end_process(int exit_code);
