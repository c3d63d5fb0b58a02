// The in-process harness: one whole run of the program on the fake platform,
// in the run's working folder, with standard error captured into the record.
#include "support/in_process_run.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "app/run.h"
#include "player/slide_table.h"
#include "support/captured_stderr.h"
#include "support/fake_platform.h"

namespace fake {
namespace {

// Enters a folder and goes back to the one before when it goes out of scope.
class WorkingFolder {
 public:
  // Saves the current folder before entering the new one so the destructor can return to it. It
  // throws if either step fails, so a run never starts in the wrong folder. A current path longer
  // than the 4096-byte buffer makes getcwd fail.
  explicit WorkingFolder(const std::string& folder) {
    if (getcwd(previous_, sizeof previous_) == nullptr) throw std::runtime_error("getcwd failed");
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
  }
  ~WorkingFolder() {
    // Only reports a failure here, since throwing from a destructor during unwinding would
    // terminate the process.
    if (chdir(previous_) != 0) std::perror("cannot go back to the test folder");
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  char previous_[4096];
};

}  // namespace

std::string show_folder() { return REPORT_SHOW_DIR; }

void reset_program_state() { reset_slide_table(); }

// Declaration order matters: CapturedStderr is destroyed before WorkingFolder, so standard error
// is restored before the previous folder is entered again. The program's state is reset after the
// record begins, and before its entry point runs.
RunResult run_program(const RunOptions& options) {
  begin_recording(options);
  reset_program_state();

  WorkingFolder folder(options.folder.empty() ? show_folder() : options.folder);
  CapturedStderr captured;
  Run run;
  int exit_code;
  bool fatal = false;
  try {
    exit_code = program_entry(run, win::current_instance(), win::startup_show_command());
  } catch (const ProcessEnded& ended) {
    exit_code = ended.exit_code;
    fatal = ended.exit_code != 0;
  }
  RunResult record = finish_recording();
  record.exit_code = exit_code;
  // The fake may already have marked a fatal end, so the two are combined rather than overwritten.
  record.ended_by_fatal = record.ended_by_fatal || fatal;
  record.current_slide = run.controls.current_slide;
  record.help_clicks = run.controls.help_clicks;
  record.error_output = captured.take();
  // Fills errors only for fatal ends, from the last line of the captured standard error.
  if (record.ended_by_fatal) record.errors = fatal_message(record.error_output);
  return record;
}

// Records only the exit code and the error output. The slide and help-click fields keep their
// defaults.
RunResult run_program_by_steps(const RunOptions& options, std::vector<int>& frames_per_call) {
  begin_recording(options);
  reset_program_state();
  WorkingFolder folder(options.folder.empty() ? show_folder() : options.folder);
  CapturedStderr captured;
  Run run;
  start_run(run, win::current_instance(), win::startup_show_command());
  for (bool going = true; going;) {
    // Counts a call's frames as the growth of the current record's frame list. The final call,
    // which returns false, also gets an entry.
    std::size_t before = current_record().frame_hashes.size();
    going = advance_run(run);
    frames_per_call.push_back(static_cast<int>(current_record().frame_hashes.size() - before));
  }
  RunResult record = finish_recording();
  record.exit_code = run.exit_code;
  record.error_output = captured.take();
  return record;
}

}  // namespace fake
