// The fake backend under the program's own platform services: it plays a
// script of input by frame number, keeps time by the frames it is handed
// (each deadline is met at once, so a run takes no wall time), and records
// the machine calls and every presented frame in one ordered log; a frame is
// recorded as a display shows it that is sent only the rows the console says
// changed. Like the desktop backend it reports the pointer within the
// 640 x 480 frame.
#include "support/fake_platform.h"

#include <cstdio>
#include <cstring>
#include <deque>

#include "layout/screen_layout.h"
#include "platform/backend.h"
#include "platform/display_console.h"
#include "platform/music.h"
#include "platform/window_system.h"

namespace fake {
namespace {

constexpr int FRAME_WIDTH = SCREEN_WIDTH;
constexpr int FRAME_HEIGHT = SCREEN_HEIGHT;
// Samples a frame lasts at 60 frames a second.
constexpr int AUDIO_FRAMES_PER_FRAME = AUDIO_SAMPLE_RATE / 60;

struct FakeState {
  RunOptions options;
  RunResult record;
  std::size_t next_event = 0;
  int presented = 0;
  int pointer_x = 0;
  int pointer_y = 0;
  std::deque<::InputEvent> input;  // waiting for backend_poll_input
  bool output_open = false;
  AudioFeed feed = nullptr;
  long long now_ns = 0;
  int frames_in_a_row = 0;  // presented since the last other call
  std::deque<std::pair<int, std::vector<std::uint32_t>>> last_frames;
  // The picture as a display holds it that takes only the rows each present
  // says changed; what every frame is recorded from.
  std::vector<std::uint32_t> screen = std::vector<std::uint32_t>(std::size_t{FRAME_WIDTH} * FRAME_HEIGHT);
};

FakeState state;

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

int clamp(int value, int high) { return value < 0 ? 0 : (value > high ? high : value); }

// Delivers the scripted input that is due once `presented` frames are shown.
void apply_script() {
  const auto& events = state.options.script;
  while (state.next_event < events.size() && events[state.next_event].frame <= state.presented) {
    const InputEvent& event = events[state.next_event++];
    switch (event.kind) {
      case InputEvent::pointer:
        state.pointer_x = event.x;
        state.pointer_y = event.y;
        break;
      case InputEvent::left_press:
        state.input.push_back({::InputEvent::left_press, false, 0});
        break;
      case InputEvent::left_release:
        state.input.push_back({::InputEvent::left_release, false, 0});
        break;
      case InputEvent::right_release:
        state.input.push_back({::InputEvent::right_release, false, 0});
        break;
      case InputEvent::key_down:
        state.input.push_back({::InputEvent::key_down, false, event.key});
        break;
      case InputEvent::alt_f4:
        state.input.push_back({::InputEvent::key_down, true, win::KEY_F4});
        break;
      case InputEvent::close_request:
        state.input.push_back({::InputEvent::close_request, false, 0});
        break;
      case InputEvent::destroy:
        state.input.push_back({::InputEvent::output_lost, false, 0});
        break;
      case InputEvent::quit_message:
        // No machine sends the program a quit message; something in the
        // process posts one.
        win::post_quit_message(0);
        break;
    }
  }
}

// A display that lets window messages through while it shows a frame: the
// queued ones reach the window procedure, up to a quit message.
void dispatch_queued_messages() {
  win::Message message{};
  while (win::peek_message(&message, nullptr, 0, 0, 0) && message.message != win::MSG_QUIT) {
    win::peek_message(&message, nullptr, 0, 0, win::PEEK_REMOVE);
    win::dispatch_message(&message);
  }
}

// Pulls one frame's worth of sound, as a player at 60 frames a second
// would, and notes whether it was heard.
void pull_sound(int frame) {
  if (!state.options.pull_audio) return;
  std::int16_t samples[AUDIO_FRAMES_PER_FRAME * AUDIO_CHANNELS] = {};
  if (state.feed != nullptr) state.feed(samples, AUDIO_FRAMES_PER_FRAME);
  for (std::int16_t sample : samples)
    if (sample != 0) {
      state.record.audible_frames.push_back(frame);
      return;
    }
}

// Takes the rows of `band` from `frame` into the screen, as a real display
// is sent only those: a row that changed outside the band stays as it was
// there, and is recorded as a wrong frame.
void show_band(const std::uint32_t* frame, FrameBand band) {
  const std::size_t first = std::size_t{FRAME_WIDTH} * clamp(band.top, FRAME_HEIGHT);
  const std::size_t last = std::size_t{FRAME_WIDTH} * clamp(band.end, FRAME_HEIGHT);
  if (first < last) std::memcpy(state.screen.data() + first, frame + first, (last - first) * sizeof(std::uint32_t));
}

// Records the picture on the screen as frame n; `program_buffer` is the
// program's own, which it handed over.
void record_frame(const std::uint32_t* frame, std::uint32_t* program_buffer) {
  int n = state.presented;
  state.record.frame_hashes.push_back(hash_frame(frame));
  ++state.frames_in_a_row;
  pull_sound(n);
  if (state.options.on_frame) state.options.on_frame(n, frame);
  bool keep = state.options.keep_frames.count(n) != 0;
  if (keep) state.record.kept.emplace_back(n, std::vector<std::uint32_t>(frame, frame + FRAME_WIDTH * FRAME_HEIGHT));
  if (state.options.keep_last_frames && !keep) {
    state.last_frames.emplace_back(n, std::vector<std::uint32_t>(frame, frame + FRAME_WIDTH * FRAME_HEIGHT));
    if (state.last_frames.size() > 10) state.last_frames.pop_front();
  }
  // The buffer handed over is the program's own (the framebuffer, or the
  // logo image during the intro), so a display may write into it.
  if (state.options.after_frame) state.options.after_frame(n, program_buffer);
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
  for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT / 2; ++i) {
    h ^= words[i] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
  }
  return h ^ (h >> 31);
}

std::vector<std::string> fatal_message(const std::string& error_output) {
  std::size_t end = error_output.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  std::size_t start = error_output.rfind('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  std::string line = error_output.substr(start, end + 1 - start);
  return {line.substr(0, line.find(": "))};
}

RunResult& current_record() { return state.record; }

void begin_recording(const RunOptions& options) {
  state = FakeState{};
  state.options = options;
  // The platform services start as a fresh process has them.
  reset_window_system();
  reset_display_console();
  reset_music();
}

RunResult finish_recording() {
  log_frames();
  for (auto& entry : state.last_frames) state.record.kept.push_back(std::move(entry));
  state.last_frames.clear();
  return std::move(state.record);
}

}  // namespace fake

using fake::state;

// ---- sound ----

bool backend_open_audio(AudioFeed feed) {
  fake::log_call("open_audio");
  state.feed = feed;
  return true;
}

void backend_close_audio() {
  fake::log_call("close_audio");
  state.feed = nullptr;
}

// ---- the output ----

bool backend_screen_size(int* width, int* height) {
  *width = state.options.screen_width;
  *height = state.options.screen_height;
  return true;
}

bool backend_open_output(const OutputRequest& request, OutputFailure* why) {
  fake::log_call("open_output \"" + std::string(request.title) + "\" " + std::to_string(request.width) + "x" +
                 std::to_string(request.height));
  if (state.options.window_fails) {
    std::snprintf(why->reason, sizeof why->reason, "the fake display takes no window");
    return false;
  }
  state.output_open = true;
  return true;
}

DisplayTiming backend_start_output(const OutputMode& mode) {
  state.screen.assign(state.screen.size(), 0u);
  fake::log_call("start_output " + std::to_string(mode.frame_width) + "x" + std::to_string(mode.frame_height) +
                 (mode.fullscreen ? " fullscreen" : "") + (mode.accelerated_allowed ? " accelerated" : ""));
  return DisplayTiming{0, false};
}

bool backend_present(const std::uint32_t* frame, FrameBand band, long long deadline_ns) {
  backend_wait_until(deadline_ns);
  fake::show_band(frame, band);
  fake::record_frame(state.screen.data(), const_cast<std::uint32_t*>(frame));
  ++state.presented;
  fake::apply_script();
  if (state.options.dispatch_while_showing) fake::dispatch_queued_messages();
  if (state.presented > state.options.frame_limit) {
    state.record.hit_frame_limit = true;
    throw fake::ProcessEnded{-2};
  }
  return true;
}

void backend_close_output() {
  fake::log_call("close_output");
  state.output_open = false;
}

// ---- input ----

bool backend_poll_input(InputEvent* event) {
  fake::apply_script();
  if (state.input.empty()) return false;
  *event = state.input.front();
  state.input.pop_front();
  return true;
}

bool backend_pointer(int* x, int* y) {
  fake::apply_script();
  if (state.options.pointer_query_fails || !state.output_open) return false;
  bool raw = state.options.unclamped_pointer;
  *x = raw ? state.pointer_x : fake::clamp(state.pointer_x, fake::FRAME_WIDTH - 1);
  *y = raw ? state.pointer_y : fake::clamp(state.pointer_y, fake::FRAME_HEIGHT - 1);
  return true;
}

// ---- time ----

long long backend_now_ns() { return state.now_ns; }

void backend_wait_until(long long deadline_ns) {
  if (deadline_ns > state.now_ns) state.now_ns = deadline_ns;
}

// ---- the user and the process ----

void backend_show_message(const char* title, const char* text) {
  state.record.message_boxes.push_back(std::string(title) + "|" + text);
}

void backend_end_process(int exit_code) {
  std::fflush(stderr);
  throw fake::ProcessEnded{exit_code};
}
