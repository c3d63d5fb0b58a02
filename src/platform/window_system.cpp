// The window system over the backend: the class table, the one window, its
// message queue (a fixed ring: no allocation per frame) and the dispatch to
// the window procedure. The backend's input events become messages when the
// queue runs dry; the pointer and the screen come from the backend as they are.
#include "platform/window_system.h"

#include <cstring>

#include "platform/backend.h"

struct win::Window {
  WindowProcedure procedure;
};
struct win::Instance {
  int unused;
};

namespace {

constexpr int MAX_CLASSES = 4;
constexpr int QUEUE_SIZE = 256;

struct WindowSystem {
  win::WindowClass classes[MAX_CLASSES];
  int class_count;
  win::Window window;
  bool window_made;
  bool loss_reported;
  // Messages waiting for the pump: posted ones and translated input.
  win::Message queue[QUEUE_SIZE];
  int queue_head;
  int queue_length;
  OutputFailure failure;  // why the window could not be made
};

WindowSystem windows;
win::Instance program_instance;

bool push_message(const win::Message& message) {
  if (windows.queue_length == QUEUE_SIZE) return false;  // a flood of input: drop the newest
  windows.queue[(windows.queue_head + windows.queue_length) % QUEUE_SIZE] = message;
  ++windows.queue_length;
  return true;
}

// The message an input event stands for, for the program's window.
win::Message message_for(const InputEvent& event) {
  win::WindowHandle window = &windows.window;
  switch (event.kind) {
    case InputEvent::key_down:
      return {window, event.alt ? win::MSG_SYSKEYDOWN : win::MSG_KEYDOWN, event.key, 0};
    case InputEvent::close_request:
      return {window, win::MSG_CLOSE, 0, 0};
    case InputEvent::left_press:
      return {window, win::MSG_LBUTTONDOWN, 0, 0};
    case InputEvent::left_release:
      return {window, win::MSG_LBUTTONUP, 0, 0};
    case InputEvent::right_release:
      return {window, win::MSG_RBUTTONUP, 0, 0};
    case InputEvent::output_lost:
      break;
  }
  return {window, win::MSG_DESTROY, 0, 0};
}

// Queues the input that is waiting. A lost output is told once, as the
// window's destruction.
void take_input() {
  InputEvent event{};
  while (backend_poll_input(&event)) {
    if (!windows.window_made) continue;
    if (event.kind == InputEvent::output_lost) {
      if (windows.loss_reported) continue;
      windows.loss_reported = true;
    }
    push_message(message_for(event));
  }
}

}  // namespace

void reset_window_system() { windows = WindowSystem{}; }

const char* window_failure_reason() { return windows.failure.reason; }

namespace win {

InstanceHandle current_instance() { return &program_instance; }
int startup_show_command() { return SHOW_DEFAULT; }

bool register_window_class(const WindowClass& window_class) {
  if (windows.class_count == MAX_CLASSES || window_class.class_name == nullptr) return false;
  windows.classes[windows.class_count++] = window_class;
  return true;
}

WindowHandle create_window(std::uint32_t, const char* class_name, const char* title, std::uint32_t, int, int, int width,
                           int height, WindowHandle, const void*, InstanceHandle, void*) {
  const WindowClass* window_class = nullptr;
  for (int i = 0; i < windows.class_count; ++i)
    if (std::strcmp(windows.classes[i].class_name, class_name) == 0) window_class = &windows.classes[i];
  if (window_class == nullptr || windows.window_made) return nullptr;
  windows.failure = OutputFailure{};
  if (!backend_open_output(OutputRequest{title, width, height}, &windows.failure)) return nullptr;
  windows.window = Window{window_class->procedure};
  windows.window_made = true;
  return &windows.window;
}

// The output is shown when the display console starts it, in the same moment.
void show_window(WindowHandle, int) {}

Icon* load_icon(InstanceHandle, const char*) { return nullptr; }
Cursor* load_arrow_cursor() { return nullptr; }

bool peek_message(Message* message, WindowHandle, std::uint32_t, std::uint32_t, std::uint32_t flags) {
  if (windows.queue_length == 0) take_input();
  if (windows.queue_length == 0) return false;
  *message = windows.queue[windows.queue_head];
  if (flags & PEEK_REMOVE) {
    windows.queue_head = (windows.queue_head + 1) % QUEUE_SIZE;
    --windows.queue_length;
  }
  return true;
}

bool translate_message(const Message*) { return true; }

LResult dispatch_message(const Message* message) {
  Window* window = message->window;
  if (window == nullptr || window->procedure == nullptr) return 0;
  return window->procedure(window, message->message, message->wparam, message->lparam);
}

bool post_message(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam) {
  if (window == nullptr) return false;
  return push_message({window, message, wparam, lparam});
}

void post_quit_message(int exit_code) { push_message({nullptr, MSG_QUIT, static_cast<WParam>(exit_code), 0}); }

LResult default_window_procedure(WindowHandle window, std::uint32_t message, WParam wparam, LParam) {
  // Alt+F4 asks the window to close, as a desktop does.
  if (message == MSG_SYSKEYDOWN && wparam == KEY_F4) post_message(window, MSG_CLOSE, 0, 0);
  return 0;
}

int get_system_metrics(int index) {
  int width = 0, height = 0;
  if (!backend_screen_size(&width, &height)) return 0;
  return index == METRIC_SCREEN_WIDTH ? width : height;
}

bool get_cursor_pos(Point* point) {
  int x = 0, y = 0;
  if (!windows.window_made || !backend_pointer(&x, &y)) return false;
  point->x = x;
  point->y = y;
  return true;
}

int message_box(WindowHandle, const char* text, const char* title, std::uint32_t) {
  backend_show_message(title, text);
  return 1;
}

}  // namespace win
