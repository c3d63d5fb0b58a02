// The screen model fed with a show folder: the decoded artwork and
// photographs by their program paths, the built-in show's slides, and the
// frames a run with a script is expected to present. For the scenario tests
// and for the real-window suite, which compares its captures with these.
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

// The frames numbered in `keep` that a run of the program on `folder` with
// `script` presents, worked out by the model; a number the run never
// reaches is absent.
std::map<int, Frame> expected_frames(const std::string& folder, const std::vector<fake::InputEvent>& script,
                                     const std::set<int>& keep);

}  // namespace model
