// The screen model fed with a show folder: the decoded artwork and
// photographs by their program paths, the built-in show's slides, the
// frames a run with a script is expected to present, and a program run
// compared with them frame by frame. For the scenario tests (the built-in
// show's and a show of your own) and for the real-window suite, which
// compares its captures with the model's frames.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/run_record.h"
#include "support/screen_model.h"

namespace model {

// Pictures decoded from `folder` (a show folder with images/), each read
// once and kept; a path that cannot be read ends the test run with a message.
PictureSource pictures_from(const std::string& folder);

// The 34 slides of the built-in show, as data.
std::vector<ShowSlide> builtin_slides();

// What a run of the program on `folder` with `script` is expected to present,
// worked out by the model, in the form fake::run_program records a run: a
// hash of every frame, and the pixels of the frames numbered in `keep` and
// of the last ten (the fade and the frame before it). Exit code 0, or -1
// when the run would not end within `frame_limit` frames.
fake::RunResult expected_run(const std::string& folder, const std::vector<fake::InputEvent>& script,
                             const std::set<int>& keep, int frame_limit = 20000);
// The same for a show of `slides` (entry 0 first) in `folder`, run as `setup` says.
fake::RunResult expected_run(const std::string& folder, std::vector<ShowSlide> slides,
                             const std::vector<fake::InputEvent>& script, const std::set<int>& keep,
                             int frame_limit = 20000, RunSetup setup = {});

// Runs the program with `options` (its script the one `expected` was made
// with) and compares every frame it presents, pixel for pixel, with the next
// frame of `expected`. Returns "" when all agree, else the first frames that
// differ and where, a failed exit, and a run that ends early or late. The
// comparison takes options.on_frame; an options.after_frame that writes into
// a frame has to disturb `expected`'s screen the same way. The run's record
// goes to `run` when given.
std::string differences_from_model(ExpectedRun& expected, fake::RunOptions options, fake::RunResult* run = nullptr);

// For a screen capture (pixels 0x00RRGGBB, rows of `capture_width`) on which
// the 640 x 480 picture fills `shown`: the number of source pixels, outside
// `ignore`, whose centre in the capture differs from `frame` by more than
// `tolerance` in a colour byte. One capture pixel is read per source pixel:
// on a whole-factor screen each source pixel is a block of equal pixels and a
// tolerance of 0 holds the capture to the frame exactly there; where the
// factor is not whole, the centre is where the filtered picture still shows
// the source pixel's own colour, within the tolerance.
int differing_source_pixels(const std::uint32_t* capture, int capture_width, const Rect& shown, const Frame& frame,
                            int tolerance, const Rect& ignore = {0, 0, 0, 0});

}  // namespace model
