// Runs the whole program in-process on the fake platform, from its entry
// point to its end, and hands back what the fake recorded.
#pragma once

#include <string>

#include "support/run_record.h"

namespace fake {

// Runs the program from its entry point to its end with `options`, in the
// run's working folder and with standard error captured; both are restored
// however the run ends.
RunResult run_program(const RunOptions& options);

// The folder of the built-in show.
std::string show_folder();

// Puts the program's run state back to how a fresh process starts, through
// each module's own reset.
void reset_program_state();

}  // namespace fake
