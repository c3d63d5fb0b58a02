// The in-process harness: one whole run of the program on the fake platform,
// in the run's working folder, with standard error captured into the record.
#include "support/in_process_run.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "app/catalogue.h"
#include "app/display.h"
#include "app/run.h"
#include "app/window.h"
#include "player/player_controls.h"
#include "player/slide_table.h"
#include "render/framebuffer.h"
#include "support/fake_platform.h"

namespace fake {
namespace {

// Enters a folder and goes back to the one before when it goes out of scope.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) {
    if (getcwd(previous_, sizeof previous_) == nullptr) throw std::runtime_error("getcwd failed");
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
  }
  ~WorkingFolder() {
    if (chdir(previous_) != 0) std::perror("cannot go back to the test folder");
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  char previous_[4096];
};

// Sends standard error to a temporary file until it goes out of scope, then
// puts the old one back; take() reads what was written.
class CapturedStderr {
 public:
  CapturedStderr() : file_(std::tmpfile()) {
    if (file_ == nullptr) throw std::runtime_error("no temporary file for standard error");
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fileno(file_), 2);
  }
  ~CapturedStderr() {
    restore();
    std::fclose(file_);
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  std::string take() {
    restore();
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }

  std::FILE* file_;
  int saved_ = -1;
};

}  // namespace

std::string show_folder() { return REPORT_SHOW_DIR; }

void reset_program_state() {
  reset_window_state();
  reset_run_state();
  reset_display_state();
  reset_artwork_catalogue();
  reset_slide_table();
  reset_player_controls();
  reset_framebuffer();
}

RunResult run_program(const RunOptions& options) {
  begin_recording(options);
  reset_program_state();

  WorkingFolder folder(options.folder.empty() ? show_folder() : options.folder);
  CapturedStderr captured;
  int exit_code;
  bool fatal = false;
  try {
    exit_code = program_entry(win::current_instance(), win::startup_show_command());
  } catch (const ProcessEnded& ended) {
    exit_code = ended.exit_code;
    fatal = ended.exit_code != 0;
  }
  RunResult record = finish_recording();
  record.exit_code = exit_code;
  record.ended_by_fatal = record.ended_by_fatal || fatal;
  record.error_output = captured.take();
  return record;
}

}  // namespace fake
