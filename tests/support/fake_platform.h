// The fake platform: the program's own platform services on a fake backend
// (platform/backend.h), linked into the tests in place of the SDL2 backend.
// It plays a script of input by frame number and records what reached the
// machine. The in-process harness (support/in_process_run.h) drives whole
// runs with it.
#pragma once

#include "support/in_process_run.h"
#include "support/run_record.h"

namespace fake {

// Thrown by the fake backend's process end; run_program catches it.
struct ProcessEnded {
  int exit_code;
};

// Starts a new record with `options`: no input waiting, pointer at (0, 0),
// no output. The recorder the fake backends write to while a run is
// in progress; tests that call program operations outside a whole run use it too.
void begin_recording(const RunOptions& options);
RunResult& current_record();
// Ends the record: the last frames kept by keep_last_frames join the kept
// ones and a still open run of frames is closed in the call log.
RunResult finish_recording();

}  // namespace fake
