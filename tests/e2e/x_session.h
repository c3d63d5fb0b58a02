// A private X server (Xvfb, 640 x 480 x 24) for the real-window tests, the
// real `report` process started in it, and the tools that drive and watch
// it: xdotool for the pointer and keys, an Xlib connection for screen
// captures, a click at a known moment, the close request and the pointer's
// image.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace e2e {

// A whole screen: 640 x 480 pixels 0x00RRGGBB, rows top first.
using Screen = std::vector<std::uint32_t>;

// An Xvfb server on a free display number, 640 x 480 unless it is started
// larger (for the screens set_mode gives it); stopped when the value dies.
class XServer {
 public:
  explicit XServer(int width = 640, int height = 480);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& display() const { return display_; }  // ":N"

  // Runs an xdotool command line against this display; true when it succeeded.
  bool xdotool(const std::string& arguments) const;
  // The top-left 640 x 480 of the screen as the framebuffer of the root
  // window holds it; empty on failure.
  Screen capture() const;
  // A rectangle of the screen, rows top first; empty on failure.
  Screen capture_rectangle(int x, int y, int width, int height) const;
  // The whole screen at its present size; empty on failure.
  Screen capture_whole(int* width, int* height) const;
  // Gives the screen a mode of `width` x `height` at `refresh_hz` through
  // RandR; no bigger than the server was started.
  bool set_mode(int width, int height, double refresh_hz) const;
  // A left click (press and release) sent at once from this connection,
  // for when the moment of the click matters: xdotool sends its click only
  // after its own start-up, which takes long on a loaded machine.
  bool click_now() const;
  // Asks the window with this title to close (WM_DELETE_WINDOW), as a
  // desktop's close button does; false when there is no such window.
  bool request_close(const std::string& title) const;
  // True when the pointer's image on screen is wholly transparent.
  bool pointer_hidden() const;
  // Maps a window of another client over the screen rectangle, filled with
  // `colour` (0x00RRGGBB); its id, 0 on failure.
  unsigned long cover(int x, int y, int width, int height, std::uint32_t colour) const;
  // Destroys a window of this connection's, or any other (the program's own).
  void destroy_window(unsigned long window) const;
  // The top-level window titled `title`, or 0; under a window manager the
  // client window inside its frame.
  unsigned long window_titled(const std::string& title) const;
  // True when the window and all its ancestors are mapped.
  bool viewable(unsigned long window) const;
  // True once a window manager runs and takes charge of new windows: it has
  // announced itself on the root window and managed a probe window of this
  // connection's. Polled: each call takes the next step.
  bool has_window_manager() const;
  // The titles of the top-level windows that have one (a window manager's
  // frames hold theirs one level down, and are searched there).
  std::vector<std::string> window_titles() const;
  // Starts a drag and drop over `window` (enter and position messages) that
  // names as its source a window that does not exist, so that any reply to
  // it fails on the server.
  bool drag_from_a_missing_window(unsigned long window) const;
  // Unmaps or maps again a window of any client, as another program can.
  bool set_mapped(unsigned long window, bool mapped) const;
  // Kills the server at once (SIGKILL), as when it crashes; this
  // connection is closed first, so that the test process lives on.
  void kill_server();

 private:
  pid_t pid_ = -1;
  std::string display_;
  Display* connection_ = nullptr;  // the tests' own client connection
  // has_window_manager's probe window, its polls so far, and its finding.
  mutable unsigned long manager_probe_ = 0;
  mutable int probe_polls_ = 0;
  mutable bool manager_ready_ = false;
};

// A child process with its standard error collected into a file.
class Process {
 public:
  // Starts `program` with `arguments` in `folder`, with the environment of
  // the test plus `env` ("NAME=value"; "NAME=" removes NAME).
  Process(const std::string& program, const std::string& folder, const std::vector<std::string>& env,
          const std::vector<std::string>& arguments = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the end; the exit code, 128 + signal for a signal, -1 on timeout.
  int wait(std::chrono::milliseconds timeout);
  bool running();
  std::string error_output() const;
  void signal(int number) const;
  // The processor time the process has used so far (user and system), in
  // seconds; negative once it has ended.
  double processor_seconds() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  bool reaped_ = false;
  std::string error_file_;
};

// What a program itself wrote to standard error: the sanitizer build's leak
// checker adds a summary of the suppressions it used when the process ends.
std::string without_leak_summary(std::string output);

// Polls `ready` every 20 ms until it holds or `timeout` runs out.
template <typename Ready>
bool wait_until(Ready ready, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    timespec pause{0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

// The display paths the program is run on, as REPORT_RENDERER names them:
// "software" and "accelerated" (Mesa's OpenGL under Xvfb). The sanitizer
// build keeps to the software path. A forced path never falls back to the
// other, so a run that shows its window shows it on that path.
std::vector<std::string> display_paths();

// Paths fixed by the build.
std::string report_binary();
std::string show_folder();

}  // namespace e2e
