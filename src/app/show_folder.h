// The command line of `report` and the show folder it plays: `report FOLDER`
// plays the show in FOLDER; `report` alone plays the current folder when it
// holds a show, else the built-in show installed beside the program
// (../share/report/show from the folder of its executable). The run then
// starts in that folder, so that the show's relative paths hold.
#pragma once

#include <string>

// The file that makes a folder a show: the first one the run loads.
constexpr const char* SHOW_MARK_FILE = "images/010000.tga";
// The installed show, relative to the folder that holds the program.
constexpr const char* INSTALLED_SHOW = "../share/report/show";

// What the command line asks for.
struct ShowRequest {
  enum Kind { play, help, version, usage_error } kind = play;
  std::string folder;  // the FOLDER argument; empty when none was given
  std::string error;   // for usage_error: what was wrong
};

// Reads the arguments after the program's name.
ShowRequest read_command_line(int argc, const char* const* argv);

// The folder to play for `request` and the name its messages use: FOLDER as
// given, else the current folder ("."), else the installed show beside
// `program_file` (the program's own executable). Returns false with a
// one-line `problem` when there is no show to play.
bool find_show_folder(const ShowRequest& request, const std::string& program_file, std::string& folder,
                      std::string& problem);

// Finds the folder for `request` (find_show_folder), checks that the slide
// table in it, if any, can be read, and makes it the current folder; gives
// the name the slide table's messages call it by in `show_name`. False, with
// one line "PROGRAM: problem" on standard error, when there is no show to
// play there.
bool enter_requested_show(const ShowRequest& request, const char* program, std::string& show_name);

// The program's own executable, or "" when the system does not say.
std::string program_file_name();

// Handles the command line of `report`: --help and --version print to
// standard output (exit code 0), a wrong command line prints the usage to
// standard error (2), a missing show one line saying how to start (1).
// Otherwise enters the show folder, gives the name the slide table's
// messages call it by in `show_name`, and returns -1: the run goes on there.
int enter_show_folder(int argc, const char* const* argv, const char* version, std::string& show_name);
