// Running one of the built programs (report, report-make) to its end, as a
// user runs it from a terminal or a script: arguments, working folder,
// environment, and what it printed on standard output and standard error.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace fixture {

struct ProgramOutcome {
  int exit_code = -1;  // 128 + the signal for a signal; -1 when it ran out of time and was killed
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs `program` with `arguments` in `folder`, with the test's environment
// changed by `env` ("NAME=value"; "NAME=" removes NAME) and standard input
// empty; waits for its end, at most `timeout_seconds`.
ProgramOutcome run_program_file(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& folder, const std::vector<std::string>& env = {},
                                int timeout_seconds = 120);

// A started program whose end the caller waits for: to signal it meanwhile.
class StartedProgram {
 public:
  StartedProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                 const std::vector<std::string>& env = {});
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Sends `signal_number` to the program.
  void signal(int signal_number) const;
  // Waits for the end, at most `timeout_seconds`, and collects the output.
  ProgramOutcome wait(int timeout_seconds = 120);

 private:
  pid_t pid_ = -1;
  std::string output_file_, error_file_;
};

}  // namespace fixture
