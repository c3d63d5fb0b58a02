// The command line of `report` and finding the show folder it plays.
#include "app/show_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/slide_table.h"
#include "player/slide_table_file.h"

namespace {

// Printed to standard output before HELP for --help, and to standard error between the problem and
// the "Try" line for a wrong command line.
const char USAGE[] = "usage: report [FOLDER]\n";

const char HELP[] =
    "Plays the slideshow in FOLDER: photographs with their captions, music, and a\n"
    "player worked with the mouse (play, rwd, fwd, stop, help). report-make makes\n"
    "a show folder from a folder of photographs.\n"
    "\n"
    "Without FOLDER, report plays the show in the current folder, if it holds one,\n"
    "else the built-in show installed with it.\n"
    "\n"
    "Escape, closing the window or a click into the bottom-right corner of the\n"
    "screen ends the show.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "      --version  show the version and end\n";

// A folder holds a show only when SHOW_MARK_FILE there is a regular file; stat follows links, so a
// link to one counts, while a folder of that name does not.
bool holds_show(const std::string& folder) {
  struct stat s;
  return stat((folder + "/" + SHOW_MARK_FILE).c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// `path` without the slashes at its end ("/" stays).
std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder that holds `file`, "." for a bare name.
std::string folder_of(const std::string& file) {
  std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  // For example "/usr/bin/report" gives "/usr/bin", "/report" gives "/" because the slash is at 0,
  // and "report" gives ".".
  return slash == 0 ? "/" : file.substr(0, slash);
}

// The problem with the folder's slides.txt that the player's own reading
// cannot tell from its absence: a file there that cannot be read, or one
// too large to be a slide table. "" when there is none.
std::string slide_table_file_problem(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + SLIDE_TABLE_FILE;
  struct stat s;
  // ENOENT gives "" because a missing slide table is no problem here; any other stat failure is
  // reported with its errno text.
  if (stat(path.c_str(), &s) != 0)
    return errno == ENOENT ? "" : name + "/" + SLIDE_TABLE_FILE + ": " + std::strerror(errno);
  if (!S_ISREG(s.st_mode)) return name + "/" + SLIDE_TABLE_FILE + ": not a file";
  // The size is checked before readability, so an oversized unreadable file reports its size.
  if (static_cast<unsigned long long>(s.st_size) > MAX_SLIDE_TABLE_BYTES)
    return name + "/" + SLIDE_TABLE_FILE + ": " + std::to_string(s.st_size) + " bytes, more than a slide table holds";
  if (access(path.c_str(), R_OK) != 0) return name + "/" + SLIDE_TABLE_FILE + ": " + std::strerror(errno);
  return "";
}

}  // namespace

std::string program_file_name() {
  char path[PATH_MAX];
  // readlink writes no terminator, so one byte is kept free for it; an empty result makes
  // find_show_folder skip the installed show.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = '\0';
  return path;
}

ShowRequest read_command_line(int argc, const char* const* argv) {
  ShowRequest request;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // The first argument that decides wins: "report pics -h" shows the help, and "report -z -h"
    // reports the unknown option.
    if (!options_end && (argument == "-h" || argument == "--help")) return ShowRequest{ShowRequest::help, "", ""};
    if (!options_end && argument == "--version") return ShowRequest{ShowRequest::version, "", ""};
    if (!options_end && argument == "--") {
      options_end = true;
      continue;
    }
    // A lone "-" is not an option and becomes FOLDER; after "--", "-h" and "--version" are folder
    // names too.
    if (!options_end && argument.size() > 1 && argument[0] == '-')
      return ShowRequest{ShowRequest::usage_error, "", "unknown option " + argument};
    // An empty argument and a second FOLDER are both usage errors, even after "--".
    if (!request.folder.empty() || argument.empty())
      return ShowRequest{ShowRequest::usage_error, "", argument.empty() ? "an empty FOLDER" : "one FOLDER at most"};
    request.folder = argument;
  }
  return request;
}

bool find_show_folder(const ShowRequest& request, const std::string& program_file, std::string& folder,
                      std::string& problem) {
  if (!request.folder.empty()) {
    // "pics///" becomes "pics", so that it is both the folder entered and the name in messages.
    folder = without_trailing_slashes(request.folder);
    struct stat s;
    if (stat(folder.c_str(), &s) != 0)
      problem = folder + ": no such folder";
    else if (!S_ISDIR(s.st_mode))
      problem = folder + " is not a folder";
    else if (!holds_show(folder))
      problem = folder + " is not a show folder: it has no " + SHOW_MARK_FILE +
                " (report-make makes a show from a folder of photographs)";
    return problem.empty();
  }
  // The current folder comes before the installed show and stays the relative ".".
  if (holds_show(".")) {
    folder = ".";
    return true;
  }
  const std::string installed = program_file.empty() ? "" : folder_of(program_file) + "/" + INSTALLED_SHOW;
  if (!installed.empty() && holds_show(installed)) {
    // realpath removes the ".." of INSTALLED_SHOW, so the show's name is an absolute path; if it
    // fails, the unresolved path is used.
    char* resolved = realpath(installed.c_str(), nullptr);
    folder = resolved != nullptr ? resolved : installed;
    std::free(resolved);
    return true;
  }
  // With the program in /usr/bin this reads "no show in this folder and none installed in
  // /usr/bin/../share/report/show; start it with: report FOLDER".
  problem = "no show in this folder" +
            (installed.empty() ? std::string() : " and none installed in " + without_trailing_slashes(installed)) +
            "; start it with: report FOLDER";
  return false;
}

int enter_show_folder(int argc, const char* const* argv, const char* version, std::string& show_name) {
  const ShowRequest request = read_command_line(argc, argv);
  switch (request.kind) {
    case ShowRequest::help:
      std::fputs(USAGE, stdout);
      std::fputs(HELP, stdout);
      return 0;
    case ShowRequest::version:
      std::printf("report %s\n", version);
      return 0;
    case ShowRequest::usage_error:
      std::fprintf(stderr, "report: %s\n%sTry 'report --help' for more.\n", request.error.c_str(), USAGE);
      return 2;
    case ShowRequest::play:
      break;
  }
  // Only a play request reaches here: -1 lets the caller go on with the run, and 1 follows a
  // problem already printed.
  return enter_requested_show(request, "report", show_name) ? -1 : 1;
}

bool enter_requested_show(const ShowRequest& request, const char* program, std::string& show_name) {
  std::string folder, problem;
  if (find_show_folder(request, program_file_name(), folder, problem))
    problem = slide_table_file_problem(folder, folder);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
    return false;
  }
  // The folder is entered only after all checks pass, so the show's relative paths resolve from
  // it.
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot enter %s: %s\n", program, folder.c_str(), std::strerror(errno));
    return false;
  }
  show_name = folder;
  return true;
}
