// The browser backend: the output is the page's canvas, the input the
// page's mouse and keyboard events (Emscripten's HTML5 interface), the
// sound Web Audio through the page's queue, the clock the page's. The run
// cannot wait: a presented frame is kept with its deadline, and the page's
// animation frames show it when it is due and then move the run on
// (browser_host.h). The page around it is web/page/page.js (web_page.h).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/canvas_picture.h"
#include "platform/browser/frame_pacer.h"
#include "platform/browser/web_page.h"
#include "platform/window_system.h"

namespace {

constexpr int INPUT_QUEUE_SIZE = 64;
constexpr int AUDIO_MAX_FRAMES = 8192;  // the most the page asks for at once

struct Browser {
  AudioFeed feed = nullptr;
  bool output_open = false;
  int frame_width = 0, frame_height = 0;
  std::vector<std::uint32_t> frame;  // the frame presented last
  FrameBand unshown{0, 0};           // its rows not yet on the canvas
  CanvasPicture canvas;
  bool canvas_cleared = false;  // refitted since the last show: draw it whole
  FramePacer pacer;
  InputEvent input[INPUT_QUEUE_SIZE];
  int input_head = 0, input_count = 0;
  int pointer_x = 0, pointer_y = 0;
  long long counted_frames = 0;  // frames the run presented or counted
  BrowserRun run{nullptr, nullptr, nullptr};
  bool run_over = false;
  std::int16_t audio[2 * AUDIO_MAX_FRAMES];
};
Browser browser;

void widen(FrameBand& band, int top, int end) {
  if (top >= end) return;
  bool empty = band.top >= band.end;
  band.top = empty ? top : std::min(band.top, top);
  band.end = empty ? end : std::max(band.end, end);
}

void queue_input(InputEvent event) {
  if (browser.input_count == INPUT_QUEUE_SIZE) return;  // a full queue drops the newest, as a busy desktop would
  browser.input[(browser.input_head + browser.input_count) % INPUT_QUEUE_SIZE] = event;
  ++browser.input_count;
}

// Fits the picture to the canvas's size now; true when the canvas has been
// cleared since the last show (by this fit or an earlier one).
bool fit_to_canvas() {
  int width = 0, height = 0;
  page_canvas_size(&width, &height);
  if (fit_canvas_picture(browser.canvas, browser.frame_width, browser.frame_height, width, height))
    browser.canvas_cleared = true;
  return browser.canvas_cleared;
}

// The pointer over the canvas, from the event's position in CSS pixels,
// through the picture as it lies on the canvas now (shown or not yet).
void follow_pointer(const EmscriptenMouseEvent& event) {
  fit_to_canvas();
  double css_width = 0, css_height = 0;
  if (emscripten_get_element_css_size(PAGE_CANVAS_ELEMENT, &css_width, &css_height) != EMSCRIPTEN_RESULT_SUCCESS ||
      css_width <= 0 || css_height <= 0)
    return;
  const CanvasPicture& canvas = browser.canvas;
  canvas_point_to_frame(canvas, event.targetX * canvas.canvas_width / css_width,
                        event.targetY * canvas.canvas_height / css_height, &browser.pointer_x, &browser.pointer_y);
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void*) {
  follow_pointer(*event);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) queue_input({InputEvent::left_press, false, 0});
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) queue_input({InputEvent::left_release, false, 0});
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 2) queue_input({InputEvent::right_release, false, 0});
  return EM_FALSE;
}

// The virtual key of a key the program may name; 0xFF for any other.
std::uint32_t virtual_key(unsigned long key_code) {
  bool named = key_code == win::KEY_ESCAPE || key_code == win::KEY_SPACE || (key_code >= '0' && key_code <= '9') ||
               (key_code >= 'A' && key_code <= 'Z') || (key_code >= 0x70 && key_code <= 0x7B);  // F1 to F12
  return named ? static_cast<std::uint32_t>(key_code) : 0xFF;
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
  std::uint32_t key = virtual_key(event->keyCode);
  queue_input({InputEvent::key_down, event->altKey != 0, key});
  // Escape and the space bar are the program's: the page around it neither
  // scrolls nor acts on them. Every other key keeps its meaning to the browser.
  return key == win::KEY_ESCAPE || key == win::KEY_SPACE ? EM_TRUE : EM_FALSE;
}

void listen_to_the_page() {
  emscripten_set_mousemove_callback(PAGE_CANVAS_ELEMENT, nullptr, EM_FALSE, on_mouse);
  emscripten_set_mousedown_callback(PAGE_CANVAS_ELEMENT, nullptr, EM_FALSE, on_mouse);
  emscripten_set_mouseup_callback(PAGE_CANVAS_ELEMENT, nullptr, EM_FALSE, on_mouse);
  emscripten_set_keydown_callback(PAGE_PLAYER_ELEMENT, nullptr, EM_FALSE, on_key_down);
}

// Puts the frame's rows not yet shown on the canvas, at the canvas's size now.
void show_frame_on_canvas() {
  bool whole = fit_to_canvas();
  browser.canvas_cleared = false;
  CanvasRows rows =
      draw_frame_rows(browser.canvas, browser.frame.data(), browser.unshown.top, browser.unshown.end, whole);
  browser.unshown = FrameBand{0, 0};
  page_put_canvas_rows(browser.canvas.pixels.data(), browser.canvas.canvas_width, browser.canvas.canvas_height,
                       rows.top, rows.end);
}

void end_of_run(int exit_code) {
  browser.run_over = true;
  emscripten_html5_remove_all_event_listeners();
  page_end_run(exit_code);
}

}  // namespace

extern "C" {

// The page's sound queue takes `frames` stereo frames from here; nullptr
// when no sound is open.
EMSCRIPTEN_KEEPALIVE std::int16_t* web_render_audio(int frames) {
  if (browser.feed == nullptr || frames <= 0 || frames > AUDIO_MAX_FRAMES) return nullptr;
  browser.feed(browser.audio, frames);
  return browser.audio;
}

// One animation frame of the page, at `time_ms` (its timestamp); false
// once the run has ended.
EMSCRIPTEN_KEEPALIVE int web_animation_frame(double time_ms) {
  if (browser.run_over || browser.run.advance == nullptr) return 0;
  auto now = static_cast<long long>(time_ms * 1e6);
  bool going = pacer_animation_frame(browser.pacer, now, show_frame_on_canvas,
                                     [] { return browser.run.advance(browser.run.context); });
  if (!going && !browser.run_over) end_of_run(browser.run.exit_code(browser.run.context));
  return going ? 1 : 0;
}

// For tests: the frames the run has presented or counted so far, and the
// frame presented last (frame_width x frame_height pixels 0x00RRGGBB).
EMSCRIPTEN_KEEPALIVE int web_frame_count() { return static_cast<int>(browser.counted_frames); }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* web_last_frame() { return browser.frame.data(); }
}

// clang-format off
EM_JS(void, request_animation_frames, (), {
  // A run that ends the process (exit) unwinds out of the step; any other
  // fault ends the run on the page with an error.
  function tick(time) {
    try {
      if (_web_animation_frame(time)) requestAnimationFrame(tick);
    } catch (e) {
      if (!(e instanceof ExitStatus) && e !== 'unwind') Module['page'].fault(e);
    }
  }
  requestAnimationFrame(tick);
});
// clang-format on

void run_in_animation_frames(const BrowserRun& run) {
  browser.run = run;
  request_animation_frames();
}

bool backend_open_audio(AudioFeed feed) {
  if (browser.feed != nullptr || !page_open_audio()) return false;
  browser.feed = feed;
  return true;
}

void backend_close_audio() {
  if (browser.feed == nullptr) return;
  browser.feed = nullptr;
  page_close_audio();
}

bool backend_screen_size(int* width, int* height) {
  page_canvas_size(width, height);
  return *width > 0 && *height > 0;
}

bool backend_open_output(const OutputRequest&, OutputFailure* why) {
  int width = 0, height = 0;
  if (emscripten_get_canvas_element_size(PAGE_CANVAS_ELEMENT, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) {
    std::snprintf(why->reason, sizeof why->reason, "the page has no canvas %s", PAGE_CANVAS_ELEMENT);
    return false;
  }
  listen_to_the_page();
  return true;
}

DisplayTiming backend_start_output(const OutputMode& mode) {
  browser.frame_width = mode.frame_width;
  browser.frame_height = mode.frame_height;
  browser.frame.assign(static_cast<std::size_t>(mode.frame_width) * mode.frame_height, 0);
  browser.unshown = FrameBand{0, mode.frame_height};
  browser.output_open = true;
  fit_to_canvas();
  // Presents never wait: the animation frames show each frame at the
  // refresh nearest its deadline.
  browser.pacer.refresh_ns = page_refresh_ns();
  return DisplayTiming{browser.pacer.refresh_ns, false};
}

bool backend_present(const std::uint32_t* frame, FrameBand band, long long deadline_ns) {
  ++browser.counted_frames;
  if (!browser.output_open) return false;
  const int width = browser.frame_width;
  for (int y = std::max(0, band.top); y < std::min(band.end, browser.frame_height); ++y)
    std::memcpy(&browser.frame[static_cast<std::size_t>(y) * width], frame + static_cast<std::ptrdiff_t>(y) * width,
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  widen(browser.unshown, band.top, band.end);
  pacer_keep_frame(browser.pacer, deadline_ns);
  page_frame_presented(static_cast<int>(browser.counted_frames), browser.frame.data());
  return true;
}

void backend_close_output() { browser.output_open = false; }

bool backend_poll_input(InputEvent* event) {
  if (browser.input_count == 0) return false;
  *event = browser.input[browser.input_head];
  browser.input_head = (browser.input_head + 1) % INPUT_QUEUE_SIZE;
  --browser.input_count;
  return true;
}

bool backend_pointer(int* x, int* y) {
  *x = browser.pointer_x;
  *y = browser.pointer_y;
  return true;
}

long long backend_now_ns() { return static_cast<long long>(emscripten_get_now() * 1e6); }

void backend_wait_until(long long deadline_ns) {
  ++browser.counted_frames;
  pacer_wait(browser.pacer, deadline_ns);
}

void backend_show_message(const char* title, const char* text) {
  std::fprintf(stderr, "%s: %s\n", title, text);
  page_show_message(title, text);
}

void backend_end_process(int exit_code) {
  std::fflush(stderr);
  std::fflush(stdout);
  if (!browser.run_over) end_of_run(exit_code);
  // Unwinds out of the program back to the page, which has shown its end.
  emscripten_force_exit(exit_code);
  __builtin_unreachable();
}
