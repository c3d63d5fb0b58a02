// A reference model of what the program shows, worked out from the rules of
// the screen alone: the intro, the player screen (background, caption lines
// in the bitmap font, photograph, keyed corner sprite, the five buttons by
// their binding table, the credits panel, the animated logo, the cursor last)
// and the exit fade. It takes the artwork as decoded pictures and the show
// as data; every position, size, zone and binding is typed here from the
// rules, none is taken from the program, and none of the program's drawing
// or control code is called. Tests compare the program's frames with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/run_record.h"

namespace model {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
using Frame = std::vector<std::uint32_t>;  // 640 x 480, rows top first

// A decoded picture: width x height pixels, rows top first, packed.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The decoded picture of an artwork file or photograph, by the path the
// program uses for it ("images\\play_over.tga").
using PictureSource = std::function<const Picture&(const std::string& path)>;

// One slide of the show: its photograph's path and five caption lines. A
// show is a list of 1 to 50 of them, entry 0 shown first; fwd goes to the
// entry below, rwd to the one above, around the list's ends.
struct ShowSlide {
  std::string photo;
  std::array<std::string, 5> lines;
};

struct Rect {
  int x, y, w, h;
};

// What a run is told besides its input. A video of the show is a run that
// draws no pointer and plays by itself: autoplay on from the first player
// frame (no step for it), every slide once, each for its autoplay interval,
// and where autoplay would go on to a slide already shown, that frame ends
// the player and the fade follows.
struct RunSetup {
  bool pointer_drawn = true;
  bool autoplay_once = false;
};

// The screen of one run, frame by frame.
class PlayerScreen {
 public:
  PlayerScreen(PictureSource pictures, std::vector<ShowSlide> slides, RunSetup setup = {});

  // Intro frame i (0 to 299): the logo, its last nine frames halved once more each.
  Frame intro_frame(int i) const;

  // The first player screen, with the pointer where the platform reports it.
  void start(int pointer_x, int pointer_y);
  // One frame of the player loop: the pointer of this frame, and whether a
  // left-button release and a quit request (Escape, close) arrived for it.
  void step(int pointer_x, int pointer_y, bool released, bool quit);
  // The frame presented last: the screen with the cursor on top.
  Frame frame() const;
  // True once a quit request or the quit zone has ended the player.
  bool quit_requested() const { return quit_; }

  // What a display that writes `value` into `area` of the presented frame
  // leaves for the next frame: the cursor's rectangle is put back from the
  // pixels saved under it, the rest keeps the value.
  void disturb(const Rect& area, std::uint32_t value);

 private:
  const Picture& picture(const std::string& path) const;
  void copy(const Picture& picture, const Rect& part, int x, int y, bool keyed);
  void restore(const Rect& area);
  void show_slide(int slide);
  void draw_button(int button, const std::string& image);
  void move(int steps);

  PictureSource pictures_;
  std::vector<ShowSlide> slides_;
  RunSetup setup_;
  Frame screen_;  // everything but the cursor
  int cursor_x_ = 0, cursor_y_ = 0;
  int slide_ = 0;
  int tick_ = 0;
  int hovered_ = -1;  // button under the cursor, -1 for none
  bool autoplay_ = false;
  int autoplay_count_ = 0;
  int help_clicks_ = 0;
  int slides_shown_ = 0;  // with autoplay_once: the slides shown so far
  bool quit_ = false;
};

// Halves every byte of a frame, the fade's and the intro's darkening step.
void halve(Frame& frame);

// The frames a whole in-process run with `script` presents, in order, as the
// fake platform delivers the script: events stamped with frame n are seen in
// the player frame presented as number n (those of the intro in the first
// player frame), the pointer being clamped to the 640 x 480 console. Not
// modelled: a console that hands messages over while it shows a frame, a
// script that overflows the message queue, and the scripted left-button
// presses, right-button releases and other keys, which change nothing.
class ExpectedRun {
 public:
  ExpectedRun(PictureSource pictures, std::vector<ShowSlide> slides, std::vector<fake::InputEvent> script,
              RunSetup setup = {});
  // The next presented frame, or nullptr once the run has ended.
  const Frame* next();
  // The screen model behind the player frames.
  PlayerScreen& screen() { return screen_; }

 private:
  PlayerScreen screen_;
  std::vector<fake::InputEvent> script_;
  std::size_t next_event_ = 0;
  int presented_ = 0;
  int pointer_x_ = 0, pointer_y_ = 0;
  int fade_left_ = -1;  // fade frames still to come, -1 before the fade
  bool ended_ = false;
  Frame current_;
};

}  // namespace model
