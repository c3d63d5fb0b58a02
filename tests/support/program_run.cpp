// Running a built program to its end with its output collected (see program_run.h).
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

namespace fixture {
namespace {

// Creates a unique empty file, then closes it and returns only its name, so the child can reopen
// it by path with O_TRUNC. Returns an empty string on failure.
std::string temporary_file() {
  char name[] = "/tmp/report-program-run-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return "";
  close(fd);
  return name;
}

// Reads the whole file as bytes. The result is empty when the file cannot be opened.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& folder, const std::vector<std::string>& env)
    : output_file_(temporary_file()), error_file_(temporary_file()) {
  // The parent returns at once. If fork failed, pid_ stays negative, so signal does nothing and
  // wait returns the default outcome.
  pid_ = fork();
  if (pid_ != 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // no program left behind by a test process that died
  for (const std::string& entry : env) {
    std::size_t equals = entry.find('=');
    std::string key = entry.substr(0, equals), value = entry.substr(equals + 1);
    // An entry like "NAME=" has an empty value and removes the variable instead of setting it to
    // empty.
    if (value.empty())
      unsetenv(key.c_str());
    else
      setenv(key.c_str(), value.c_str(), 1);
  }
  // Setup failures exit with 126 and a failed execv with 127, so wait reports them as ordinary
  // exit codes.
  if (chdir(folder.c_str()) != 0) _exit(126);
  int in = open("/dev/null", O_RDONLY);
  int out = open(output_file_.c_str(), O_WRONLY | O_TRUNC);
  int err = open(error_file_.c_str(), O_WRONLY | O_TRUNC);
  if (in < 0 || out < 0 || err < 0) _exit(126);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Kills and reaps a child that wait never collected, so no zombie is left. The temporary files are
// then removed.
StartedProgram::~StartedProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(output_file_.c_str());
  unlink(error_file_.c_str());
}

void StartedProgram::signal(int signal_number) const {
  if (pid_ > 0) kill(pid_, signal_number);
}

ProgramOutcome StartedProgram::wait(int timeout_seconds) {
  ProgramOutcome outcome;
  if (pid_ <= 0) return outcome;
  int status = 0;
  bool ended = false;
  // Polls every 10 ms. For example, a timeout of 120 gives 12001 polls, about two minutes.
  for (long waited_ms = 0; waited_ms <= timeout_seconds * 1000L; waited_ms += 10) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended = true;
      break;
    }
    timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  // After a timeout the child is killed and reaped, but exit_code keeps -1.
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  // Clearing pid_ makes later signal and destructor calls do nothing.
  pid_ = -1;
  // A signal death maps to 128 plus the signal, so SIGKILL (9) gives 137.
  if (ended) outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.output = file_text(output_file_);
  outcome.errors = file_text(error_file_);
  return outcome;
}

ProgramOutcome run_program_file(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& folder, const std::vector<std::string>& env, int timeout_seconds) {
  StartedProgram started(program, arguments, folder, env);
  return started.wait(timeout_seconds);
}

}  // namespace fixture
