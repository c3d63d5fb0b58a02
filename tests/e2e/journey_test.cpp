// The whole journey in a real X window: the real `report` under Xvfb, the
// pointer moved with xdotool and clicks sent from the test's own connection, each step's screen held against the frame
// that the reference model of the screen expects for the same input. The music goes to SDL's disk audio driver and is
// held against the module rendered in-process.
#include <gtest/gtest.h>
#include <xmp.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "expected_frames.h"
#include "frame_log.h"
#include "player/player_controls.h"
#include "pointer_steps.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int SAMPLE_RATE = 48000;  // the program's sound, whatever the device

using e2e::Action;
using e2e::FWD;
using e2e::HELP;
using e2e::PLAY;
using e2e::QUIT;
using e2e::RWD;
using e2e::START;
using e2e::STOP;

const e2e::Step JOURNEY[] = {
    {"the first player screen: slide 0, the cursor at the pointer", Action::none, {}, 0},
    {"fwd's hover image", Action::move, FWD, 1},
    {"slide 33 after a click on fwd", Action::click, {}, 1},
    {"rwd's hover image, fwd's idle image", Action::move, RWD, 1},
    {"slide 0 again after a click on rwd", Action::click, {}, 1},
    {"help's hover image", Action::move, HELP, 1},
    {"the credits panel after a click on help", Action::click, {}, 1},
    {"no credits panel one frame after a second click on help", Action::click, {}, 1},
    {"play's hover image", Action::move, PLAY, 1},
    {"the autoplay image and slide 33 after a click on play", Action::click, {}, 1},
    {"slide 32, 181 frames after the click on play", Action::none, {}, AUTOPLAY_INTERVAL},
    {"fwd's hover image during autoplay", Action::move, FWD, 1},
    {"the same picture after a click on fwd during autoplay", Action::click, {}, 1, true},
    {"stop's hover image", Action::move, STOP, 1},
    {"play's idle image after a click on stop", Action::click, {}, 1},
    {"the cursor in the quit zone", Action::move, QUIT, 1},
};
constexpr int STEP_COUNT = sizeof JOURNEY / sizeof JOURNEY[0];
constexpr int AUTOPLAY_CLICK = 9;  // the steps whose times make the autoplay interval
constexpr int AUTOPLAY_STEP = 10;

// The journey as the model takes it, ended by a click into the quit zone.
e2e::StepScript journey_script() {
  e2e::StepScript script = e2e::step_script(JOURNEY, STEP_COUNT);
  script.events.push_back(fake::click_at(script.end_frame));
  return script;
}

// Polls captures until one shows `frame`; false when none did in time.
bool wait_for_frame(const e2e::XServer& x, const std::uint32_t* frame, std::chrono::milliseconds timeout,
                    e2e::Screen* last) {
  return e2e::wait_until([&] { return e2e::shows_frame(*last = x.capture(), frame); }, timeout);
}

// Captures until the logo has moved on twice (at least five frames, so any
// input sent before has been handled); false when a capture differs from `frame`.
bool holds_frame(const e2e::XServer& x, const std::uint32_t* frame, e2e::Screen* last) {
  int changes = 0, picture = -1;
  bool held = true;
  e2e::wait_until(
      [&] {
        *last = x.capture();
        if (!e2e::shows_frame(*last, frame)) {
          held = false;
          return true;
        }
        int now = e2e::logo_picture_shown(*last);
        if (picture >= 0 && now != picture) ++changes;
        picture = now;
        return changes >= 2;
      },
      5s);
  return held && changes >= 2;
}

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The module rendered in-process as the program's music service renders it:
// 48 kHz, 16-bit stereo, from its start.
std::vector<unsigned char> render_module(std::size_t bytes) {
  std::vector<unsigned char> sound(bytes);
  xmp_context context = xmp_create_context();
  std::string path = e2e::show_folder() + "/musik/report.xm";
  bool rendered = xmp_load_module(context, path.c_str()) == 0;
  rendered = rendered && xmp_start_player(context, SAMPLE_RATE, 0) == 0;
  rendered = rendered && xmp_play_buffer(context, sound.data(), static_cast<int>(bytes), 0) == 0;
  if (!rendered) sound.clear();
  xmp_end_player(context);
  xmp_free_context(context);
  return sound;
}

// The audio after its leading silence.
std::vector<unsigned char> without_leading_silence(const std::vector<unsigned char>& audio) {
  auto first_sound = std::find_if(audio.begin(), audio.end(), [](unsigned char byte) { return byte != 0; });
  return {first_sound, audio.end()};
}

// A temporary file name, the file removed with the value.
struct TemporaryFile {
  std::string name;
  TemporaryFile() {
    char pattern[] = "/tmp/report-e2e-audio-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    name = pattern;
  }
  ~TemporaryFile() { std::remove(name.c_str()); }
};

// From the click in the quit zone to the end of the process: eight fade
// frames and the exit. A user waits that long for a program to go; the
// sanitizers' leak scan at exit adds its own time.
#ifdef REPORT_SANITIZED
constexpr double QUIT_SECONDS = 4.0;
#else
constexpr double QUIT_SECONDS = 1.5;
#endif

// The journey on each display path, forced with REPORT_RENDERER.
class Journey : public ::testing::TestWithParam<std::string> {};

TEST_P(Journey, ShowsTheModelsFrames) {
  const e2e::StepScript script = journey_script();
  std::set<int> keep{e2e::INTRO_LOGO_FRAME};
  for (int frame : script.compared) keep.insert(frame);
  fake::RunResult expected = e2e::expected_run(script.events, keep);
  ASSERT_EQ(expected.exit_code, 0);
  ASSERT_NE(expected.frame(script.end_frame + 8), nullptr);

  e2e::XServer x;
  ASSERT_TRUE(x.running());
  ASSERT_TRUE(x.xdotool("mousemove " + std::to_string(START.x) + " " + std::to_string(START.y)));
  ASSERT_FALSE(x.pointer_hidden()) << "the server's own pointer should show before the program runs";

  TemporaryFile audio;
  e2e::FrameLog log;
  std::vector<std::string> environment{"DISPLAY=" + x.display(), "REPORT_RENDERER=" + GetParam(),
                                       "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.name};
  for (const std::string& entry : log.environment()) environment.push_back(entry);
  e2e::Process report(e2e::report_binary(), e2e::show_folder(), environment);
  e2e::Screen screen;

  // 1. The intro logo.
  const std::uint32_t* intro = expected.frame(e2e::INTRO_LOGO_FRAME)->data();
  ASSERT_TRUE(e2e::wait_until([&] { return e2e::shows_exactly(screen = x.capture(), intro); }, 20s))
      << "the intro logo never showed; " << e2e::describe_difference(screen, intro) << "\n"
      << report.error_output();

  // 2 to 5. The player, step by step.
  Clock::time_point acted[STEP_COUNT], seen[STEP_COUNT];
  for (int i = 0; i < STEP_COUNT; ++i) {
    const e2e::Step& step = JOURNEY[i];
    const std::uint32_t* frame = expected.frame(script.compared[i])->data();
    acted[i] = Clock::now();
    if (step.action == Action::move) {
      ASSERT_TRUE(x.xdotool("mousemove " + std::to_string(step.to.x) + " " + std::to_string(step.to.y)));
    } else if (step.action == Action::click) {
      // Sent at once: the click on play starts the autoplay interval timed below.
      ASSERT_TRUE(x.click_now());
    }
    bool shown = step.holds ? holds_frame(x, frame, &screen) : wait_for_frame(x, frame, 10s, &screen);
    seen[i] = Clock::now();
    ASSERT_TRUE(shown) << "step " << i << ", " << step.shows << ": " << e2e::describe_difference(screen, frame) << "\n"
                       << report.error_output();
    if (i == 0) {
      EXPECT_TRUE(x.pointer_hidden()) << "the system pointer shows over the player";
    }
  }
  // 180 frames after the frame that took the click, at 60 frames a second:
  // 3 s at least (a busy machine may make it longer, and the frame log
  // below tells whether the clock kept its pace all the same).
  double autoplay_seconds = seconds_between(acted[AUTOPLAY_CLICK], seen[AUTOPLAY_STEP]);
  RecordProperty("autoplay_seconds", std::to_string(autoplay_seconds));
  EXPECT_GT(autoplay_seconds, e2e::AUTOPLAY_MIN_SECONDS);

  // 6. A click in the quit zone: until the screen is black every capture
  // shows the last frame or a step of the fade; then exit code 0, soon.
  // The click is timed, so it is sent at once rather than through xdotool.
  const std::uint32_t* black = expected.frame(script.end_frame + 8)->data();
  auto fade_step_shown = [&](const e2e::Screen& shown) {
    for (int step = 0; step <= 8; ++step)
      if (e2e::shows_frame(shown, expected.frame(script.end_frame + step)->data(), step)) return true;
    return false;
  };
  ASSERT_TRUE(x.click_now());
  Clock::time_point clicked = Clock::now();
  bool only_fade = true;
  bool went_black = e2e::wait_until(
      [&] {
        if (!fade_step_shown(screen = x.capture())) only_fade = false;
        return e2e::shows_exactly(screen, black) || !report.running();
      },
      10s);
  int exit_code = report.wait(10s);
  double quit_seconds = seconds_between(clicked, Clock::now());
  RecordProperty("quit_seconds", std::to_string(quit_seconds));
  EXPECT_TRUE(only_fade) << "a capture during the fade shows something else";
  EXPECT_TRUE(went_black && e2e::shows_exactly(x.capture(), black)) << "the screen is not black at the end";
  EXPECT_EQ(exit_code, 0) << report.error_output();
  EXPECT_LT(quit_seconds, QUIT_SECONDS);

  // The intro, 300 frames at 60 a second, from its first frame's present
  // to the first player frame's; and the clock's pace over the whole run.
  std::vector<e2e::LoggedFrame> frames = log.frames();
  ASSERT_GT(frames.size(), std::size_t{e2e::FIRST_PLAYER_FRAME});
  ASSERT_GE(frames[0].presented_ns, 0);
  ASSERT_GE(frames[e2e::FIRST_PLAYER_FRAME].presented_ns, 0);
  double intro_seconds = e2e::seconds_between(frames[0].presented_ns, frames[e2e::FIRST_PLAYER_FRAME].presented_ns);
  RecordProperty("intro_seconds", std::to_string(intro_seconds));
  EXPECT_GT(intro_seconds, 4.95) << "300 frames at 60 a second are 5 s";
  EXPECT_TRUE(e2e::kept_the_pace(frames, 0, frames.size()));

  // The music: after the silence before the module starts, the disk audio
  // driver wrote the module's sound.
  std::vector<unsigned char> written = without_leading_silence(read_bytes(audio.name));
  std::vector<unsigned char> module = without_leading_silence(render_module(2 * SAMPLE_RATE * 4));
  ASSERT_GT(written.size(), std::size_t{SAMPLE_RATE * 4}) << "not a second of sound was written";
  ASSERT_GT(module.size(), std::size_t{SAMPLE_RATE * 4});
  std::size_t compared = std::min(written.size(), module.size());
  EXPECT_TRUE(std::equal(written.begin(), written.begin() + compared, module.begin()))
      << "the written audio is not the module's sound";
}

INSTANTIATE_TEST_SUITE_P(Path, Journey, ::testing::ValuesIn(e2e::display_paths()),
                         [](const auto& info) { return info.param; });

}  // namespace
