// Xvfb, child processes and screen capture for the real-window tests.
#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "support/xrandr_mode.h"
#include "support/xvfb.h"

namespace e2e {

// Both paths come from preprocessor definitions, so the tests run the program and show folder they
// were built against.
std::string report_binary() { return REPORT_BINARY; }
std::string show_folder() { return REPORT_SHOW_DIR; }

// Each name is passed to the program as REPORT_RENDERER by the parameterised tests; sanitized
// builds try only the software path.
std::vector<std::string> display_paths() {
#ifdef REPORT_SANITIZED
  return {"software"};
#else
  return {"software", "accelerated"};
#endif
}

namespace {

// A window that vanishes between two requests is no reason to end the test
// process, which is what Xlib's default handler would do.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The children of `window`; empty on failure.
std::vector<Window> children_of(Display* display, Window window) {
  // XQueryTree allocates the child list, which is copied into the vector and freed; on failure, or
  // with no children, the result is empty.
  Window root_return, parent_return, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root_return, &parent_return, &children, &count)) return {};
  std::vector<Window> list(children, children + count);
  if (children != nullptr) XFree(children);
  return list;
}

// The window's title; empty when it has none.
std::string title_of(Display* display, Window window) {
  // XFetchName allocates the name, which is freed here after being copied into `title`.
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) && name != nullptr) title = name;
  if (name != nullptr) XFree(name);
  return title;
}

// The top-level window titled `title`, or 0; under a window manager, the
// client window inside its frame.
Window find_window(Display* display, const std::string& title) {
  // Only two levels are searched: each child of the root, then that child's own children. The
  // first match in XQueryTree's order wins, and a top-level window is checked before the windows
  // inside it.
  for (Window child : children_of(display, DefaultRootWindow(display))) {
    if (title_of(display, child) == title) return child;
    for (Window client : children_of(display, child))
      if (title_of(display, client) == title) return client;
  }
  return 0;
}

}  // namespace

// When Xvfb fails to start, `pid_` keeps its initial value and `connection_` stays null. The
// methods that check `connection_` then return false, 0 or empty. The error handler is set before
// the connection opens and holds for every Xlib connection in the process.
XServer::XServer(int width, int height) {
  pid_t pid = xvfb::start(display_, width, height);
  if (pid < 0) return;
  pid_ = pid;
  XSetErrorHandler(ignore_x_error);
  connection_ = XOpenDisplay(display_.c_str());
}

// The connection is closed while the server still runs, and only then is the server stopped.
XServer::~XServer() {
  if (connection_ != nullptr) XCloseDisplay(connection_);
  xvfb::stop(pid_);
}

// The arguments are pasted into a shell command as they are, and all output is discarded; true
// only when the command ran and xdotool exited with status 0.
bool XServer::xdotool(const std::string& arguments) const {
  std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

namespace {

// The rectangle of the root window, pixels 0x00RRGGBB; empty on failure.
Screen capture_region(Display* connection, int left, int top, int width, int height) {
  // XGetImage returns null when the request fails, for example for a rectangle outside the root
  // window; the ignoring error handler keeps that from ending the process.
  if (connection == nullptr) return {};
  XImage* image = XGetImage(connection, DefaultRootWindow(connection), left, top, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  Screen pixels;
  // A 24-bit screen keeps each pixel in a 32-bit word, 0x00RRGGBB.
  if (image->width == width && image->height == height && image->bits_per_pixel == 32) {
    pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
      // Rows are addressed through bytes_per_line, which may be larger than width * 4.
      const auto* row = reinterpret_cast<const unsigned char*>(image->data) + std::size_t(y) * image->bytes_per_line;
      for (int x = 0; x < width; ++x) {
        const unsigned char* p = row + x * 4;
        // LSBFirst words hold blue, green, red, pad; MSBFirst words hold pad, red, green, blue.
        // The pad byte is dropped either way, so bytes 0x10 0x20 0x30 0xFF in LSB order give
        // 0x00302010. Any other depth or size leaves `pixels` empty.
        std::uint32_t v = image->byte_order == LSBFirst
                              ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                              : std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[1]) << 16;
        pixels[std::size_t(y) * width + x] = v;
      }
    }
  }
  // The image is freed whether or not its pixels were used.
  XDestroyImage(image);
  return pixels;
}

}  // namespace

// Only the top-left 640 x 480: the frame at its own size, on a screen that shows it unscaled.
Screen XServer::capture() const { return capture_region(connection_, 0, 0, 640, 480); }

Screen XServer::capture_rectangle(int x, int y, int width, int height) const {
  return capture_region(connection_, x, y, width, height);
}

// The size is read from the root window's current geometry, so after set_mode the capture covers
// the new mode. On failure `width` and `height` are left untouched.
Screen XServer::capture_whole(int* width, int* height) const {
  if (connection_ == nullptr) return {};
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(connection_, DefaultRootWindow(connection_), &root, &x, &y, &w, &h, &border, &depth)) return {};
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return capture_region(connection_, 0, 0, *width, *height);
}

bool XServer::set_mode(int width, int height, double refresh_hz) const {
  return connection_ != nullptr && xrandr::set_mode(connection_, width, height, refresh_hz);
}

// Button 1 is pressed and released at the pointer's current position. The release is skipped when
// the press fails. XSync waits until the server has handled both, so a time taken right after the
// call follows the click.
bool XServer::click_now() const {
  if (connection_ == nullptr) return false;
  bool sent = XTestFakeButtonEvent(connection_, 1, True, CurrentTime) &&
              XTestFakeButtonEvent(connection_, 1, False, CurrentTime);
  XSync(connection_, False);
  return sent;
}

// Sends the WM_DELETE_WINDOW message a window manager sends for a close. With an empty event mask,
// XSendEvent delivers it to the client that created the window. True means the message was sent,
// not that the program acted on it.
bool XServer::request_close(const std::string& title) const {
  if (connection_ == nullptr) return false;
  Window window = find_window(connection_, title);
  if (window == 0) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  bool sent = XSendEvent(connection_, window, False, NoEventMask, &event) != 0;
  XSync(connection_, False);
  return sent;
}

// The pointer counts as hidden when every pixel of the current cursor image has zero alpha. A
// cursor image that cannot be fetched counts as shown.
bool XServer::pointer_hidden() const {
  if (connection_ == nullptr) return false;
  XFixesCursorImage* cursor = XFixesGetCursorImage(connection_);
  if (cursor == nullptr) return false;
  bool hidden = true;
  // The pixels are ARGB words, one per unsigned long.
  for (int i = 0; i < cursor->width * cursor->height; ++i)
    if ((cursor->pixels[i] >> 24) & 0xFF) hidden = false;
  XFree(cursor);
  return hidden;
}

// override_redirect keeps a window manager from framing or moving the window. `colour` is used
// directly as the background pixel value. The caller removes the window with destroy_window.
unsigned long XServer::cover(int x, int y, int width, int height, std::uint32_t colour) const {
  if (connection_ == nullptr) return 0;
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = colour;
  Window window = XCreateWindow(connection_, DefaultRootWindow(connection_), x, y, width, height, 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(connection_, window);
  XSync(connection_, False);
  return window;
}

void XServer::destroy_window(unsigned long window) const {
  if (connection_ == nullptr || window == 0) return;
  XDestroyWindow(connection_, window);
  XSync(connection_, False);
}

// 0 when no window carries the title at either of the two levels find_window searches.
unsigned long XServer::window_titled(const std::string& title) const {
  return connection_ != nullptr ? find_window(connection_, title) : 0;
}

// One title for each top-level window: its own title, or else the first titled window inside it.
// Windows with no title at either level are left out.
std::vector<std::string> XServer::window_titles() const {
  std::vector<std::string> titles;
  if (connection_ == nullptr) return titles;
  for (Window child : children_of(connection_, DefaultRootWindow(connection_))) {
    std::string title = title_of(connection_, child);
    if (title.empty())
      for (Window client : children_of(connection_, child)) {
        title = title_of(connection_, client);
        if (!title.empty()) break;
      }
    if (!title.empty()) titles.push_back(title);
  }
  return titles;
}

// Sends XdndEnter and then XdndPosition to `window`, each naming as its source an id whose window
// has already been destroyed.
bool XServer::drag_from_a_missing_window(unsigned long window) const {
  if (connection_ == nullptr || window == 0) return false;
  // A window made and destroyed at once: an id no window has.
  Window missing = XCreateSimpleWindow(connection_, DefaultRootWindow(connection_), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(connection_, missing);
  auto send = [&](const char* type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(missing);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    return XSendEvent(connection_, window, False, NoEventMask, &event) != 0;
  };
  long uri_list = static_cast<long>(XInternAtom(connection_, "text/uri-list", False));
  long copy = static_cast<long>(XInternAtom(connection_, "XdndActionCopy", False));
  // In XdndEnter, version 5 sits in the top byte of l[1]; its low bit is clear, so l[2] to l[4]
  // list the types: only text/uri-list. XdndPosition carries root position (100, 100) packed as x
  // << 16 | y, a timestamp and the copy action. It is sent only when the enter was sent.
  bool sent = send("XdndEnter", 5l << 24, uri_list, 0, 0) &&
              send("XdndPosition", 0, (100l << 16) | 100, CurrentTime, copy);
  XSync(connection_, False);
  return sent;
}

// True whenever there is a connection and a window; whether the window became viewable is for
// viewable() to tell.
bool XServer::set_mapped(unsigned long window, bool mapped) const {
  if (connection_ == nullptr || window == 0) return false;
  if (mapped)
    XMapWindow(connection_, window);
  else
    XUnmapWindow(connection_, window);
  XSync(connection_, False);
  return true;
}

// IsViewable needs the window and all of its ancestors to be mapped.
bool XServer::viewable(unsigned long window) const {
  XWindowAttributes attributes{};
  return connection_ != nullptr && window != 0 && XGetWindowAttributes(connection_, window, &attributes) &&
         attributes.map_state == IsViewable;
}

namespace {

// True when `window` on `connection` has the property named `name`.
bool has_property(Display* connection, Window window, const char* name) {
  // Reads at most one 32-bit unit of any type. A property that is absent or empty counts as not
  // found.
  Atom property = XInternAtom(connection, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(connection, window, property, 0, 1, False, AnyPropertyType, &type, &format, &count,
                                  &after, &data) == Success &&
               count > 0;
  if (data != nullptr) XFree(data);
  return found;
}

}  // namespace

// Meant to be polled. The probe window, the poll count and the ready flag carry state from one
// call to the next. Once a call returns true, later calls return true without asking the server.
bool XServer::has_window_manager() const {
  if (connection_ == nullptr) return false;
  if (manager_ready_) return true;
  Window root = DefaultRootWindow(connection_);
  // Only the property's presence on the root is checked, not the window it names.
  if (!has_property(connection_, root, "_NET_SUPPORTING_WM_CHECK")) return false;
  // Announced is not yet ready: a window mapped while the manager is still
  // starting can be left unmapped for good (openbox, on a first start that
  // builds its font caches). Ready is when it has taken charge of a probe
  // window, mapped again every half second until it has.
  if (manager_probe_ == 0) {
    manager_probe_ = XCreateSimpleWindow(connection_, root, 0, 0, 1, 1, 0, 0, 0);
    probe_polls_ = 0;
  } else if (has_property(connection_, manager_probe_, "WM_STATE")) {
    // WM_STATE on the probe shows the manager has taken charge of it. The probe is then destroyed
    // and readiness recorded.
    XDestroyWindow(connection_, manager_probe_);
    XSync(connection_, False);
    manager_probe_ = 0;
    manager_ready_ = true;
    return true;
  }
  // Remaps on polls 0, 25, 50 and so on. For example, the call that creates the probe maps it at
  // poll 0, and the next 24 calls only look for WM_STATE.
  if (probe_polls_++ % 25 == 0) {
    XUnmapWindow(connection_, manager_probe_);
    XMapWindow(connection_, manager_probe_);
    // XFlush sends the requests without waiting for the server.
    XFlush(connection_);
  }
  return false;
}

// Ends Xvfb at once with SIGKILL and reaps it. `pid_` becomes -1, so a second call returns early.
void XServer::kill_server() {
  if (connection_ != nullptr) XCloseDisplay(connection_);
  connection_ = nullptr;
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Cuts everything from the dashed line before the leak sanitizer's "Suppressions used:" list to
// the end; output without that list is returned unchanged.
std::string without_leak_summary(std::string output) {
  std::size_t summary = output.find("-----------------------------------------------------\nSuppressions used:");
  if (summary != std::string::npos) output.erase(summary);
  return output;
}

Process::Process(const std::string& program, const std::string& folder, const std::vector<std::string>& env,
                 const std::vector<std::string>& arguments) {
  // The child's standard error goes to this file; when mkstemp fails it goes to /dev/null, and
  // error_output() then reads as empty.
  char name[] = "/tmp/report-e2e-XXXXXX";
  int error_fd = mkstemp(name);
  if (error_fd >= 0) {
    error_file_ = name;
  } else {
    error_fd = open("/dev/null", O_WRONLY);  // no file for the error output: the run goes on without it
  }
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // no program left behind by a test process that died
    // An entry with an empty value, like "DISPLAY=", removes the variable; any other entry sets it
    // and overwrites an inherited value.
    for (const std::string& entry : env) {
      std::size_t equals = entry.find('=');
      std::string key = entry.substr(0, equals), value = entry.substr(equals + 1);
      if (value.empty())
        unsetenv(key.c_str());
      else
        setenv(key.c_str(), value.c_str(), 1);
    }
    // Exit code 126 marks a failed chdir and 127 a failed exec, and wait() returns either as it
    // stands.
    if (chdir(folder.c_str()) != 0) _exit(126);
    // Standard input reads from /dev/null; standard output is inherited from the test process.
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(error_fd, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent closes its copy of the error descriptor; the child keeps its own through dup2.
  close(error_fd);
}

// A child that was never reaped is killed and waited for, and the error file is removed.
Process::~Process() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (!error_file_.empty()) unlink(error_file_.c_str());
}

// WNOHANG lets this poll without blocking. Once the child is reaped its status is kept, and every
// later call returns false.
bool Process::running() {
  if (reaped_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    reaped_ = true;
    status_ = status;
    return false;
  }
  return true;
}

// -1 on timeout, leaving the child running for the destructor to kill. A child ended by a signal
// gives 128 plus its number, for example 137 for SIGKILL.
int Process::wait(std::chrono::milliseconds timeout) {
  if (!wait_until([this] { return !running(); }, timeout)) return -1;
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

// Reads the whole error file as it stands at the time of the call.
std::string Process::error_output() const {
  std::ifstream file(error_file_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Sent only to a child that has not been reaped.
void Process::signal(int number) const {
  if (pid_ > 0 && !reaped_) kill(pid_, number);
}

// -1 once the child is reaped or its stat file cannot be read.
double Process::processor_seconds() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  if (reaped_ || !std::getline(file, line)) return -1;
  // The command's name, in parentheses, may hold spaces: count the fields
  // after its closing parenthesis. utime and stime are fields 14 and 15.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user = std::stoull(field);
    if (number == 15) system = std::stoull(field);
  }
  // Clock ticks become seconds. For example, utime 150 and stime 50 at 100 ticks a second give
  // 2.0.
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace e2e
