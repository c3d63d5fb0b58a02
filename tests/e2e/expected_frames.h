// What the real window is held against: the frames the reference model of
// the screen works out for the same input from the show's files and the
// screen's rules, the ten logo frames of the built-in show,
// and the comparison of a screen capture with a frame, which lets the
// animated logo block show any of its ten pictures.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "x_session.h"

namespace e2e {

// The program's window title, as a desktop shows it.
inline const char* const WINDOW_TITLE = "WndProc example";
// Presented frame numbers of a run: a frame of the intro at full brightness,
// and the first player frame.
constexpr int INTRO_LOGO_FRAME = 100;
constexpr int FIRST_PLAYER_FRAME = 300;

// The autoplay's step, 181 frames (3.02 s), as its shortest: a busy machine
// only makes it longer, so whether the clock kept its pace meanwhile is
// judged from the program's own frames (frame_log.h), as is the intro's
// length.
constexpr double AUTOPLAY_MIN_SECONDS = 2.95;

// Where the tests that need only the first frames put the pointer before
// the program starts, in frame pixels: over the photograph.
constexpr int POINTER_X = 150, POINTER_Y = 200;
// The intro logo (INTRO_LOGO_FRAME) and the first player screen
// (FIRST_PLAYER_FRAME), worked out once by the model with the pointer there.
const fake::RunResult& first_frames();

// Moves the pointer to (POINTER_X, POINTER_Y), where first_frames() has
// it; for a run that is to be held against those frames, before it starts.
bool point_at_the_photograph(const XServer& x);
// Captures until the screen shows the intro logo (INTRO_LOGO_FRAME)
// exactly; a failure names the difference and the program's error output.
::testing::AssertionResult intro_logo_shown(const XServer& x, Process& report);
// Captures until the screen shows the first player screen
// (FIRST_PLAYER_FRAME), the pointer at the photograph.
::testing::AssertionResult first_player_screen_shown(const XServer& x, Process& report);
// Captures until the logo block has moved on `times` times: the program is
// drawing frames. False when it did not within `timeout`.
bool logo_moves_on(const XServer& x, int times, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The frames the model expects of a run on the built-in show with `script`:
// those numbered in `keep` and the last ones, with the fade.
fake::RunResult expected_run(const std::vector<fake::InputEvent>& script, const std::set<int>& keep);

// The number of the logo picture in the logo block of `screen`, the
// pictures darkened by `halvings` fade steps; -1 when it shows none of them.
int logo_picture_shown(const Screen& screen, int halvings = 0);

// True when `screen` shows `frame` exactly, pixel for pixel, with the logo
// block left to show any of the ten logo pictures (darkened by `halvings`).
bool shows_frame(const Screen& screen, const std::uint32_t* frame, int halvings = 0);
// True when `screen` shows `frame` exactly, the logo block included.
bool shows_exactly(const Screen& screen, const std::uint32_t* frame);

// For a failure message: how many pixels outside the logo block differ,
// and the first of them.
std::string describe_difference(const Screen& screen, const std::uint32_t* frame);

}  // namespace e2e
