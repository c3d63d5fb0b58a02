// Fake window system, display console, music and process services, driven
// by a script of input by frame number and recording everything they see in
// one ordered call log. They behave as the SDL2 backend does where the
// program can tell: a bounded message queue, Alt+F4 through the default
// window procedure, the pointer clamped to the console's 640 x 480.
#include "support/fake_platform.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <set>

#include "platform/display_console.h"
#include "platform/music.h"
#include "platform/process.h"
#include "platform/window_system.h"

struct win::Window {
  int unused;
};

namespace fake {
namespace {

// As many messages as the SDL backend's queue holds; it drops the newest.
constexpr std::size_t QUEUE_SIZE = 256;

struct FakeState {
  RunOptions options;
  RunResult record;
  std::size_t next_event = 0;
  int presented = 0;
  int pointer_x = 0;
  int pointer_y = 0;
  std::deque<win::Message> queue;
  win::WindowProcedure procedure = nullptr;
  bool class_registered = false;
  bool window_made = false;
  const std::uint32_t* uploaded = nullptr;
  bool console_open = false;
  const ptc::PixelFormat* console_format = nullptr;
  // Formats made before the console opened: the console's own, listed in the log.
  std::set<const void*> listed_formats;
  // Formats and palettes made for the frame being presented.
  std::set<const void*> frame_objects;
  int frames_in_a_row = 0;  // presented since the last other call
  std::deque<std::pair<int, std::vector<std::uint32_t>>> last_frames;
};

FakeState state;

// The fake's one window and console; their addresses serve as handles.
win::Window the_window;
char the_console;
char the_instance;
char the_module;
char the_play_handle;

// Closes the run of frames presented since the last call, in the log.
void log_frames() {
  if (state.frames_in_a_row == 0) return;
  state.record.calls.push_back("frames " + std::to_string(state.frames_in_a_row));
  state.frames_in_a_row = 0;
}

// Adds a call to the log, after the run of frames presented before it.
void log_call(const std::string& call) {
  log_frames();
  state.record.calls.push_back(call);
}

// Names a handle the program passed back, so that the log shows which one it was.
std::string handle_name(const void* handle) {
  if (handle == nullptr) return "null";
  if (handle == &the_window) return "window";
  if (handle == &the_console) return "console";
  if (handle == &the_module) return "module";
  if (handle == &the_play_handle) return "play_handle";
  if (state.listed_formats.count(handle) != 0) return "format";
  return "other";
}

bool push_message(const win::Message& message) {
  if (state.queue.size() == QUEUE_SIZE) return false;
  state.queue.push_back(message);
  return true;
}

int clamp(int value, int high) { return value < 0 ? 0 : (value > high ? high : value); }

void apply_script() {
  const auto& events = state.options.script;
  while (state.next_event < events.size() && events[state.next_event].frame <= state.presented) {
    const InputEvent& event = events[state.next_event++];
    win::WindowHandle window = &the_window;
    switch (event.kind) {
      case InputEvent::pointer:
        state.pointer_x = event.x;
        state.pointer_y = event.y;
        break;
      case InputEvent::left_press:
        push_message({window, win::MSG_LBUTTONDOWN, 0, 0});
        break;
      case InputEvent::left_release:
        push_message({window, win::MSG_LBUTTONUP, 0, 0});
        break;
      case InputEvent::right_release:
        push_message({window, win::MSG_RBUTTONUP, 0, 0});
        break;
      case InputEvent::key_down:
        push_message({window, win::MSG_KEYDOWN, event.key, 0});
        break;
      case InputEvent::alt_f4:
        push_message({window, win::MSG_SYSKEYDOWN, win::KEY_F4, 0});
        break;
      case InputEvent::close_request:
        push_message({window, win::MSG_CLOSE, 0, 0});
        break;
      case InputEvent::quit_message:
        push_message({nullptr, win::MSG_QUIT, 0, 0});
        break;
      case InputEvent::destroy:
        push_message({window, win::MSG_DESTROY, 0, 0});
        break;
    }
  }
}

}  // namespace

InputEvent pointer_at(int frame, int x, int y) { return {frame, InputEvent::pointer, x, y, 0}; }
InputEvent click_at(int frame) { return {frame, InputEvent::left_release}; }
InputEvent key_at(int frame, unsigned key) { return {frame, InputEvent::key_down, 0, 0, key}; }
InputEvent escape_at(int frame) { return key_at(frame, win::KEY_ESCAPE); }
InputEvent alt_f4_at(int frame) { return {frame, InputEvent::alt_f4}; }
InputEvent close_at(int frame) { return {frame, InputEvent::close_request}; }
InputEvent quit_message_at(int frame) { return {frame, InputEvent::quit_message}; }

const std::vector<std::uint32_t>* RunResult::frame(int n) const {
  for (const auto& entry : kept)
    if (entry.first == n) return &entry.second;
  return nullptr;
}

std::uint64_t hash_frame(const std::uint32_t* pixels) {
  // Word-wise multiply-xor hash: fast enough to hash every frame of a run.
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  const std::uint64_t* words = reinterpret_cast<const std::uint64_t*>(pixels);
  for (int i = 0; i < 640 * 480 / 2; ++i) {
    h ^= words[i] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
  }
  return h ^ (h >> 31);
}

RunResult& current_record() { return state.record; }

void begin_recording(const RunOptions& options) {
  state = FakeState{};
  state.options = options;
}

RunResult finish_recording() {
  log_frames();
  for (auto& entry : state.last_frames) state.record.kept.push_back(std::move(entry));
  state.last_frames.clear();
  return std::move(state.record);
}

}  // namespace fake

using fake::state;

// ---- process ----

void end_process(int exit_code) {
  std::fflush(stderr);
  throw fake::ProcessEnded{exit_code};
}

// ---- window system ----

namespace win {

InstanceHandle current_instance() { return reinterpret_cast<InstanceHandle>(&fake::the_instance); }
int startup_show_command() { return SHOW_DEFAULT; }

bool register_window_class(const WindowClass& window_class) {
  fake::log_call(std::string("register_class ") + window_class.class_name);
  state.procedure = window_class.procedure;
  state.class_registered = std::strcmp(window_class.class_name, "WNDPROC_EXAMPLE_WINDOW") == 0;
  return state.class_registered;
}

WindowHandle create_window(std::uint32_t, const char* class_name, const char* title, std::uint32_t, int x, int y,
                           int width, int height, WindowHandle, const void*, InstanceHandle, void*) {
  fake::log_call("create_window " + std::string(class_name) + " \"" + title + "\" " + std::to_string(x) + "," +
                 std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height));
  if (state.options.window_fails || !state.class_registered) return nullptr;
  state.window_made = true;
  return &fake::the_window;
}

void show_window(WindowHandle window, int show_command) {
  fake::log_call("show_window " + fake::handle_name(window) + " " + std::to_string(show_command));
}

Icon* load_icon(InstanceHandle, const char*) { return nullptr; }
Cursor* load_arrow_cursor() { return nullptr; }

bool peek_message(Message* message, WindowHandle, std::uint32_t, std::uint32_t, std::uint32_t flags) {
  fake::apply_script();
  if (state.queue.empty()) return false;
  *message = state.queue.front();
  if (flags & PEEK_REMOVE) state.queue.pop_front();
  return true;
}

bool translate_message(const Message*) { return true; }

LResult dispatch_message(const Message* message) {
  if (message->window == nullptr || state.procedure == nullptr) return 0;
  return state.procedure(message->window, message->message, message->wparam, message->lparam);
}

bool post_message(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam) {
  fake::log_call("post_message " + fake::handle_name(window) + " " + std::to_string(message));
  if (window == nullptr) return false;
  return fake::push_message({window, message, wparam, lparam});
}

void post_quit_message(int exit_code) { fake::push_message({nullptr, MSG_QUIT, static_cast<WParam>(exit_code), 0}); }

LResult default_window_procedure(WindowHandle window, std::uint32_t message, WParam wparam, LParam) {
  // Alt+F4 asks the window to close, as the desktop does for the SDL backend.
  if (message == MSG_SYSKEYDOWN && wparam == KEY_F4) fake::push_message({window, MSG_CLOSE, 0, 0});
  return 0;
}

int get_system_metrics(int index) {
  return index == METRIC_SCREEN_WIDTH ? state.options.screen_width : state.options.screen_height;
}

bool get_cursor_pos(Point* point) {
  fake::apply_script();
  // Like the SDL backend: no position before there is a window, and the
  // position in the console's pixels, within 0-639 and 0-479.
  if (state.options.pointer_query_fails || !state.window_made) return false;
  bool raw = state.options.unclamped_pointer;
  point->x = raw ? state.pointer_x : fake::clamp(state.pointer_x, 639);
  point->y = raw ? state.pointer_y : fake::clamp(state.pointer_y, 479);
  return true;
}

int message_box(WindowHandle, const char* text, const char* title, std::uint32_t) {
  state.record.message_boxes.push_back(std::string(title) + "|" + text);
  return 1;
}

}  // namespace win

// ---- display console ----

namespace ptc {

struct PixelFormat {
  int bits;
};
struct Palette {
  int unused;
};
struct Error {
  std::string text;
};

int acquire_component() { return 0; }

PixelFormat* create_pixel_format(int bits, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  auto* format = new PixelFormat{bits};
  // Once the console is open, formats belong to the frame being presented.
  if (state.console_open)
    state.frame_objects.insert(format);
  else {
    state.listed_formats.insert(format);
    fake::log_call("create_pixel_format " + std::to_string(bits));
  }
  return format;
}
void destroy_pixel_format(PixelFormat* format) {
  if (state.frame_objects.erase(format) == 0) fake::log_call("destroy_pixel_format " + fake::handle_name(format));
  state.listed_formats.erase(format);
  if (format == state.console_format) state.console_format = nullptr;
  delete format;
}
Palette* create_palette() {
  auto* palette = new Palette{0};
  state.frame_objects.insert(palette);
  return palette;
}
void destroy_palette(Palette* palette) {
  state.frame_objects.erase(palette);
  delete palette;
}

Console* create_console() {
  fake::log_call("create_console");
  return reinterpret_cast<Console*>(&fake::the_console);
}
bool set_console_option(Console* console, const char* option) {
  fake::log_call("option " + fake::handle_name(console) + " " + option);
  return true;
}
bool open_console(Console* console, win::WindowHandle window, int width, int height, const PixelFormat* format, int) {
  state.console_format = format;
  fake::log_call("open_console " + fake::handle_name(console) + " " + fake::handle_name(window) + " " +
                 std::to_string(width) + "x" + std::to_string(height) + " " + fake::handle_name(format));
  state.console_open = true;
  return true;
}
bool upload_frame(Console*, const void* pixels, int, int, int, const PixelFormat*, const Palette*) {
  state.uploaded = static_cast<const std::uint32_t*>(pixels);
  return true;
}
void show_frame(Console*) {
  int n = state.presented;
  if (!state.frame_objects.empty()) {
    fake::log_call("a frame's pixel format or palette was not released");
    state.frame_objects.clear();
  }
  state.record.frame_hashes.push_back(fake::hash_frame(state.uploaded));
  ++state.frames_in_a_row;
  if (state.options.on_frame) state.options.on_frame(n, state.uploaded);
  bool keep = state.options.keep_frames.count(n) != 0;
  if (keep) state.record.kept.emplace_back(n, std::vector<std::uint32_t>(state.uploaded, state.uploaded + 640 * 480));
  if (state.options.keep_last_frames && !keep) {
    state.last_frames.emplace_back(n, std::vector<std::uint32_t>(state.uploaded, state.uploaded + 640 * 480));
    if (state.last_frames.size() > 10) state.last_frames.pop_front();
  }
  // The buffer handed over is the program's own (the framebuffer, or the
  // logo image during the intro), so a display may write into it.
  if (state.options.after_frame) state.options.after_frame(n, const_cast<std::uint32_t*>(state.uploaded));
  ++state.presented;
  if (state.options.dispatch_while_showing) {
    fake::apply_script();
    while (!state.queue.empty() && state.queue.front().message != win::MSG_QUIT) {
      win::Message message = state.queue.front();
      state.queue.pop_front();
      win::dispatch_message(&message);
    }
  }
  if (state.presented > state.options.frame_limit) {
    state.record.hit_frame_limit = true;
    throw fake::ProcessEnded{-2};
  }
}
void close_console(Console* console) {
  fake::log_call("close_console " + fake::handle_name(console));
  state.console_open = false;
}
void destroy_console(Console* console) {
  fake::log_call("destroy_console " + fake::handle_name(console));
  state.console_open = false;
}

Error* create_error(const char* message) {
  state.record.errors.push_back(message);
  return new Error{message};
}
const char* error_message(const Error* error) { return error->text.c_str(); }
void destroy_error(Error* error) { delete error; }

}  // namespace ptc

// ---- music ----

namespace music {

namespace {
void note(const std::string& call) { fake::log_call("music " + call); }
}  // namespace

bool music_startup() {
  note("startup");
  return true;
}
bool music_init() {
  note("init");
  return true;
}
bool music_start_background_play(unsigned poll_mode) {
  note("start_background_play " + std::to_string(poll_mode));
  return true;
}
Module* music_load_module(const char* path) {
  note(std::string("load_module ") + path);
  return reinterpret_cast<Module*>(&fake::the_module);
}
PlayHandle* music_play_module(Module* module, int loop) {
  note("play_module " + fake::handle_name(module) + " " + std::to_string(loop));
  return reinterpret_cast<PlayHandle*>(&fake::the_play_handle);
}
bool music_stop_module(PlayHandle* handle) {
  note("stop_module " + fake::handle_name(handle));
  return true;
}
bool music_free_module(Module* module) {
  note("free_module " + fake::handle_name(module));
  return true;
}
bool music_stop_background_play() {
  note("stop_background_play");
  return true;
}
bool music_close() {
  note("close");
  return true;
}

}  // namespace music
