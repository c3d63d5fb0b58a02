// What a whole in-process run is given (scripted input and options) and what
// it leaves behind (frames, the ordered call log, message boxes, errors).
// Shared by the fake platform, the in-process harness and the screen model.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fake {

// One scripted input, applied once `frame` frames have been presented: a
// pointer position, a button release, a key, a close request or a quit message.
struct InputEvent {
  enum Kind {
    pointer,
    left_press,
    left_release,
    right_release,
    key_down,
    alt_f4,
    close_request,
    quit_message,
    destroy
  };
  int frame;
  Kind kind;
  int x = 0;         // pointer
  int y = 0;         // pointer
  unsigned key = 0;  // key_down: the virtual key
};

// Script helpers.
InputEvent pointer_at(int frame, int x, int y);
InputEvent click_at(int frame);  // a left-button release
InputEvent key_at(int frame, unsigned key);
InputEvent escape_at(int frame);
InputEvent alt_f4_at(int frame);
InputEvent close_at(int frame);
InputEvent quit_message_at(int frame);

struct RunOptions {
  std::string folder;  // working folder of the run; the built-in show when empty
  std::vector<InputEvent> script;
  std::set<int> keep_frames;      // presented frames (0-based) whose pixels are kept
  bool keep_last_frames = false;  // also keep the frames of the fade and the last loop frame
  bool window_fails = false;      // creating the window fails
  bool pointer_query_fails = false;
  // The pointer as a desktop with a screen left of or above the primary one
  // reports it: scripted positions are handed over unclamped, negative ones
  // included. The SDL backend never does this (it clamps to the console's
  // 640 x 480); the program's own unsigned clamp still has to cope.
  bool unclamped_pointer = false;
  // The display hands queued window messages to the window procedure while
  // it shows a frame, as some displays do during the intro.
  bool dispatch_while_showing = false;
  // The sound output pulls one frame's samples (800) at every presented
  // frame and notes the frames in which it heard something.
  bool pull_audio = false;
  int screen_width = 640;
  int screen_height = 480;
  int frame_limit = 20000;  // a run presenting more frames than this is stopped
  // Called with every presented frame (0-based number, 640 x 480 pixels).
  std::function<void(int, const std::uint32_t*)> on_frame;
  // Called after every presented frame with the buffer that was handed over,
  // for a display that writes into it (a test that disturbs the picture
  // between frames). During the intro that buffer is the logo image's.
  std::function<void(int, std::uint32_t*)> after_frame;
};

struct RunResult {
  int exit_code = -1;
  bool ended_by_fatal = false;  // report_fatal ended the process
  bool hit_frame_limit = false;
  std::vector<std::uint64_t> frame_hashes;                       // every presented frame
  std::vector<std::pair<int, std::vector<std::uint32_t>>> kept;  // frame number, pixels
  // What reached the machine, in order: the sound output opened and closed,
  // the output opened, started and closed. Presented frames appear as
  // "frames N" for a run of N frames in a row.
  std::vector<std::string> calls;
  std::vector<std::string> message_boxes;  // "title|text"
  std::vector<std::string> errors;         // the fatal message of a run ended by it, without the file named
  std::string error_output;                // what went to standard error
  std::vector<int> audible_frames;         // with pull_audio: the frames whose samples were not silent
  // The controls at the end of an in-process run.
  std::uint32_t current_slide = 0;
  int help_clicks = 0;

  // Pixels of presented frame `n`, or nullptr when it was not kept.
  const std::vector<std::uint32_t>* frame(int n) const;
};

// Hash of a 640 x 480 frame, as recorded in RunResult::frame_hashes.
std::uint64_t hash_frame(const std::uint32_t* pixels);

// The fatal message that ended a process: the last line on standard error,
// without the file it names ("could not load image" of "could not load
// image: images\\x.jpg"); none when nothing was written.
std::vector<std::string> fatal_message(const std::string& error_output);

}  // namespace fake
