// Entry point of `report`: reads the command line, enters the show folder it
// names (or finds one, see show_folder.h), then runs the show from there.
#include "app/run.h"
#include "app/show_folder.h"

int main(int argc, char** argv) {
  RunOptions options;
  const int ended = enter_show_folder(argc, argv, REPORT_VERSION, options.show_name);
  if (ended >= 0) return ended;
  Run run;
  return program_entry(run, win::current_instance(), win::startup_show_command(), options);
}
