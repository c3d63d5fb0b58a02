// Runs the whole program in-process on the fake platform, from its entry
// point to its end, and hands back what the fake recorded.
#pragma once

#include <string>
#include <vector>

#include "support/run_record.h"

namespace fake {

// Runs the program from its entry point to its end with `options`, in the
// run's working folder and with standard error captured; both are restored
// however the run ends.
RunResult run_program(const RunOptions& options);

// Runs the program as a host that cannot wait between frames does (the
// browser): start_run, then advance_run once per call until it returns
// false. `frames_per_call` gets the number of frames each call presented.
RunResult run_program_by_steps(const RunOptions& options, std::vector<int>& frames_per_call);

// The folder of the built-in show.
std::string show_folder();

// Puts the program's state outside a run record back to how a fresh
// process starts it (the run itself starts from a fresh record).
void reset_program_state();

}  // namespace fake
