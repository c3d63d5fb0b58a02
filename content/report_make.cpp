// report-make: the show maker. Turns a folder of photographs with its
// captions.txt into a show folder that `report` plays:
//
//   report-make SOURCE [SHOW]      the show of SOURCE, into SHOW (SOURCE-show
//                                  beside SOURCE when not given)
//   report-make --init SOURCE      a captions.txt to start from
//   report-make --builtin SHOW     the built-in show (the build makes it so)
//   --icons DIR                    with any of them, or alone: the desktop icon
//
// Every problem in SOURCE is listed as "file:line: message" and no show is
// made unless there is none. The show is written into a new folder beside
// SHOW and put in place only when complete: a failure or an interruption
// (Ctrl+C, SIGTERM) leaves an earlier show as it was, and a folder the maker
// did not write is never replaced. SOURCE is never written to, except for
// --init's new captions.txt.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "init_captions.h"
#include "new_show_folder.h"
#include "own_show.h"
#include "show.h"

namespace fs = std::filesystem;

namespace {

const char USAGE[] =
    "usage: report-make SOURCE [SHOW]\n"
    "       report-make --init SOURCE\n";

const char HELP[] =
    "Makes the show folder SHOW, which report plays, from the folder SOURCE: its\n"
    "photographs (JPEG, PNG, HEIC or WebP) and captions.txt, which names them with\n"
    "their captions, and optionally show.txt (title, subtitle, credits) and\n"
    "intro.jpg (the intro picture). Without SHOW the show goes beside SOURCE,\n"
    "named after it (photos makes photos-show). An earlier show in SHOW is\n"
    "replaced once the new one is complete; a folder report-make did not make is\n"
    "never touched. Every problem in SOURCE is listed as file:line: message.\n"
    "\n"
    "  --init         write SOURCE/captions.txt to start from: an empty block for\n"
    "                 each photograph, in the order they were taken\n"
    "  --builtin      make the built-in show in SHOW (report-make --builtin SHOW)\n"
    "  --icons DIR    also write the desktop icon into DIR (hicolor layout)\n"
    "  -h, --help     show this help and end\n"
    "      --version  show the version and end\n"
    "\n"
    "See man report-make for the form of captions.txt and show.txt.\n";

// The signal that asked the maker to stop, 0 while none has.
volatile std::sig_atomic_t stop_signal = 0;

void note_stop(int number) { stop_signal = number; }

void watch_stop_signals() {
  struct sigaction action = {};
  action.sa_handler = note_stop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

// Ends the process by the signal that stopped it, as if it had not been
// caught, once the new folder is gone.
[[noreturn]] void end_by_stop_signal(NewShowFolder& folder, const std::string& target) {
  abandon_new_show(folder);
  std::fprintf(stderr, "report-make: stopped; %s was left as it was\n", target.c_str());
  const int number = stop_signal;
  signal(number, SIG_DFL);
  raise(number);
  _exit(128 + number);
}

struct Command {
  enum Kind { make, init, builtin, icons_only, help, version } kind = make;
  std::string source, show, icons;
};

int usage_error(const std::string& what) {
  std::fprintf(stderr, "report-make: %s\n%sTry 'report-make --help' for more.\n", what.c_str(), USAGE);
  return 2;
}

// Reads the command line into `command`; -1 when it is good, else the exit code.
int read_command_line(int argc, char** argv, Command& command) {
  std::vector<std::string> folders;
  bool init = false, builtin = false, options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!options_end && (a == "-h" || a == "--help")) {
      command.kind = Command::help;
      return -1;
    }
    if (!options_end && a == "--version") {
      command.kind = Command::version;
      return -1;
    }
    if (!options_end && a == "--") {
      options_end = true;
    } else if (!options_end && a == "--init") {
      init = true;
    } else if (!options_end && a == "--builtin") {
      builtin = true;
    } else if (!options_end && a == "--icons") {
      if (i + 1 == argc) return usage_error("--icons needs a folder");
      command.icons = argv[++i];
    } else if (!options_end && a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option " + a);
    } else if (a.empty()) {
      return usage_error("an empty folder name");
    } else {
      folders.push_back(a);
    }
  }
  if (init && builtin) return usage_error("--init and --builtin do not go together");
  if (init) {
    if (folders.size() != 1) return usage_error("--init takes one SOURCE folder");
    command.kind = Command::init;
    command.source = folders[0];
  } else if (builtin) {
    if (folders.size() != 1) return usage_error("--builtin takes one SHOW folder");
    command.kind = Command::builtin;
    command.show = folders[0];
  } else if (folders.empty()) {
    if (command.icons.empty()) return usage_error("no SOURCE folder");
    command.kind = Command::icons_only;
  } else {
    if (folders.size() > 2) return usage_error("more than SOURCE and SHOW");
    command.source = folders[0];
    if (folders.size() == 2) command.show = folders[1];
  }
  return -1;
}

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The show beside SOURCE, named after it: "photos" gives "photos-show".
std::string default_show(const std::string& source) {
  fs::path path(without_trailing_slashes(source));
  std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") {
    std::error_code error;
    path = fs::canonical(path, error);
    name = path.filename().string();
  }
  return (path.parent_path() / (name + "-show")).string();
}

// True when `inner` is `outer` or a folder somewhere inside it.
bool within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

// A path as it is typed in a shell: quoted when it has to be.
std::string shell_word(const std::string& path) {
  if (!path.empty() &&
      path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+,:@%=") ==
          std::string::npos)
    return path;
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Progress of the fitting on a terminal, one line written over itself.
struct Progress {
  bool shown = isatty(STDOUT_FILENO) != 0;
  bool started = false;

  void fitted(std::size_t done, std::size_t total) {
    if (!shown) return;
    std::printf("\rFitting photographs: %zu of %zu", done, total);
    std::fflush(stdout);
    started = true;
  }
  void end() {
    if (started) std::printf("\n");
    started = false;
  }
};

// Writes the last files of a new show with `write_last`, then puts it in
// place of `target`. False, with the new folder gone and the problem
// printed, when a file could not be written or the target not replaced.
template <typename WriteLast>
bool complete_show(NewShowFolder& folder, const std::string& target, WriteLast write_last) {
  std::string problem;
  try {
    write_last();
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (stop_signal != 0) end_by_stop_signal(folder, target);
  if (problem.empty() && finish_new_show(folder, problem)) return true;
  abandon_new_show(folder);
  std::fprintf(stderr, "report-make: %s\n", problem.c_str());
  return false;
}

int make_own_show(const Command& command) {
  const std::string source = without_trailing_slashes(command.source);
  const std::string target = without_trailing_slashes(command.show.empty() ? default_show(source) : command.show);
  std::error_code error;
  if (!fs::is_directory(source, error)) {
    std::fprintf(stderr, "report-make: %s: no such folder\n", source.c_str());
    return 1;
  }
  const fs::path source_path = fs::canonical(source, error), target_path = fs::weakly_canonical(target, error);
  if (within(target_path, source_path) || within(source_path, target_path)) {
    std::fprintf(stderr, "report-make: the show %s would be inside %s or hold it; name a folder beside it\n",
                 target.c_str(), source.c_str());
    return 1;
  }
  std::string problem = target_problem(target);
  if (!problem.empty()) {
    std::fprintf(stderr, "report-make: %s\n", problem.c_str());
    return 1;
  }

  OwnShow show;
  std::vector<SourceError> problems;
  if (!read_show_source(source, show, problems)) {
    for (const SourceError& p : problems) std::fprintf(stderr, "%s\n", error_text(p).c_str());
    return 1;
  }
  NewShowFolder folder;
  if (!begin_new_show(target, folder, problem)) {
    std::fprintf(stderr, "report-make: %s\n", problem.c_str());
    return 1;
  }

  Progress progress;
  MakeWatch watch;
  watch.fitted = [&progress](std::size_t done, std::size_t total) { progress.fitted(done, total); };
  watch.stopped = [] { return stop_signal != 0; };
  std::string failure;
  const bool made = make_show_files(source, show, folder.making, problems, watch, failure);
  progress.end();
  if (stop_signal != 0) end_by_stop_signal(folder, target);

  sort_problems(problems);
  std::size_t errors = 0;
  for (const SourceError& p : problems) {
    std::fprintf(stderr, "%s\n", error_text(p).c_str());
    if (!p.warning) ++errors;
  }
  if (errors > 0 || !made) {
    abandon_new_show(folder);
    if (!failure.empty()) std::fprintf(stderr, "report-make: %s\n", failure.c_str());
    if (errors > 0)
      std::fprintf(stderr, "report-make: %zu problem%s in %s; the show was not made\n", errors, errors == 1 ? "" : "s",
                   source.c_str());
    return 1;
  }
  if (!complete_show(folder, target, [&] { write_slide_table(show, folder.making); })) return 1;
  std::printf("Made %s: a show of %zu slide%s.\nPlay it with: report %s\n", target.c_str(), show.blocks.size(),
              show.blocks.size() == 1 ? "" : "s", shell_word(target).c_str());
  return 0;
}

int make_builtin_show(const Command& command) {
  const std::string target = without_trailing_slashes(command.show);
  std::string problem = target_problem(target);
  NewShowFolder folder;
  if (!problem.empty() || !begin_new_show(target, folder, problem)) {
    std::fprintf(stderr, "report-make: %s\n", problem.c_str());
    return 1;
  }
  const bool made = complete_show(folder, target, [&] {
    fs::create_directories(fs::path(folder.making) / "images");
    fs::create_directories(fs::path(folder.making) / "musik");
    write_file(folder.making + "/musik/report.xm", make_module());
    make_artwork(folder.making + "/images", builtin_show_texts());
    make_photographs(folder.making);
  });
  return made ? 0 : 1;
}

int init_captions(const Command& command) {
  std::size_t count = 0;
  std::string problem;
  const std::string source = without_trailing_slashes(command.source);
  if (!write_initial_captions(source, count, problem)) {
    std::fprintf(stderr, "report-make: %s\n", problem.c_str());
    return 1;
  }
  std::printf(
      "Wrote %s: an empty block for each of the %zu photographs, in the order they were taken.\n"
      "Write their captions there, then make the show: report-make %s\n",
      (fs::path(source) / "captions.txt").c_str(), count, shell_word(source).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Command command;
  const int ended = read_command_line(argc, argv, command);
  if (ended >= 0) return ended;
  if (command.kind == Command::help) {
    std::printf("%s\n%s", USAGE, HELP);
    return 0;
  }
  if (command.kind == Command::version) {
    std::printf("report-make %s\n", REPORT_VERSION);
    return 0;
  }
  watch_stop_signals();
  int status = 0;
  if (command.kind == Command::make) status = make_own_show(command);
  if (command.kind == Command::builtin) status = make_builtin_show(command);
  if (command.kind == Command::init) status = init_captions(command);
  if (status == 0 && !command.icons.empty()) {
    try {
      make_icons(command.icons);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "report-make: %s\n", e.what());
      status = 1;
    }
  }
  return status;
}
