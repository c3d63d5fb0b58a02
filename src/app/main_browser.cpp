// Entry point of the program on the web page: the run starts here, then
// moves on from the page's animation frames, one frame at a time, until it
// ends (the page then offers to play again). The show is in the current
// folder, where the page put its files. The page makes the canvas before
// the program starts, so the window is always made; were it not, the throw
// would end the run through the page's fault path.
#include "app/run.h"
#include "platform/browser/browser_host.h"

namespace {

Run the_run;

bool advance(void*) { return advance_run(the_run); }
int exit_code(void*) { return the_run.exit_code; }

}  // namespace

int main() {
  start_run(the_run, win::current_instance(), win::startup_show_command(), RunOptions{});
  run_in_animation_frames(BrowserRun{advance, exit_code, nullptr});
  return 0;
}
