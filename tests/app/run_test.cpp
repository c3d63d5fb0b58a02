// The whole run on the fake platform: start-up order, the ways a run ends,
// the exit fade and the teardown.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/window_system.h"
#include "support/fake_platform.h"
#include "support/in_process_run.h"

namespace {

constexpr int INTRO = 300;

bool all_zero(const std::vector<std::uint32_t>& frame) {
  return std::all_of(frame.begin(), frame.end(), [](std::uint32_t p) { return p == 0; });
}

// What reaches the machine in a run, in order: the sound output opens
// before the window, the output starts when the console opens, and the
// endings close what they close.
const std::vector<std::string> START_UP = {"open_audio", "open_output \"WndProc example\" 640x480",
                                           "start_output 640x480 fullscreen accelerated"};
const std::vector<std::string> TEARDOWN = {"close_output", "close_audio"};
// A quit message skips the console's close and the music's shutdown; the
// console's release still ends the output.
const std::vector<std::string> QUIT_MESSAGE_TEARDOWN = {"close_output"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(Run, StartsUpPresentsAndTearsDownInOrderAcrossSoundAndOutput) {
  fake::RunOptions options;
  options.script = {fake::escape_at(INTRO)};
  options.pull_audio = true;
  fake::RunResult run = fake::run_program(options);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  // The intro, one loop frame with the Escape, the eight fade frames.
  EXPECT_EQ(run.calls, joined(joined(START_UP, {"frames 309"}), TEARDOWN));
  // The module plays from before the first intro frame until the teardown.
  ASSERT_FALSE(run.audible_frames.empty());
  EXPECT_EQ(run.audible_frames.front(), 0);
  EXPECT_EQ(run.audible_frames.back(), 308);
}

// Escape, a close request or a quit message in loop frame k: what is presented
// afterwards and how the run is torn down.
struct EndingCase {
  const char* name;
  fake::InputEvent event;
  bool fades;
};

class RunEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(RunEnding, EndsAsTheKindOfRequestSays) {
  const EndingCase& c = GetParam();
  const int k = 5;  // the event arrives once the intro and k loop frames are shown
  fake::InputEvent event = c.event;
  event.frame = INTRO + k;
  fake::RunOptions options;
  options.script = {event};
  options.keep_last_frames = true;
  fake::RunResult run = fake::run_program(options);

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(run.ended_by_fatal);
  if (c.fades) {
    // Loop frames 0..k were presented, the last one handling the request, then 8 fade frames.
    ASSERT_EQ(run.frame_hashes.size(), static_cast<std::size_t>(INTRO + k + 1 + 8));
    const auto* last = run.frame(static_cast<int>(run.frame_hashes.size()) - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(all_zero(*last));
    const auto* before_fade = run.frame(INTRO + k);
    const auto* first_fade = run.frame(INTRO + k + 1);
    ASSERT_NE(before_fade, nullptr);
    ASSERT_NE(first_fade, nullptr);
    for (std::size_t i = 0; i < before_fade->size(); i += 997)
      EXPECT_EQ((*first_fade)[i], ((*before_fade)[i] >> 1) & 0x7F7F7F7Fu);
    EXPECT_EQ(run.calls, joined(joined(START_UP, {"frames " + std::to_string(INTRO + k + 1 + 8)}), TEARDOWN));
  } else {
    // The quit message is taken in the pump of loop frame k: that frame is never presented.
    EXPECT_EQ(run.frame_hashes.size(), static_cast<std::size_t>(INTRO + k));
    // No fade, no console close, no music shutdown.
    EXPECT_EQ(run.calls, joined(joined(START_UP, {"frames " + std::to_string(INTRO + k)}), QUIT_MESSAGE_TEARDOWN));
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, RunEnding,
                         ::testing::Values(EndingCase{"Escape", fake::escape_at(0), true},
                                           EndingCase{"CloseRequest", fake::close_at(0), true},
                                           EndingCase{"AltF4", fake::alt_f4_at(0), true},
                                           EndingCase{"QuitMessage", fake::quit_message_at(0), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Run, EscapeDuringTheIntroIsHandledByTheFirstLoopFrame) {
  fake::RunOptions options;
  options.script = {fake::escape_at(10)};
  fake::RunResult run = fake::run_program(options);
  EXPECT_EQ(run.exit_code, 0);
  // The intro runs to its end, one loop frame is presented, then the fade.
  EXPECT_EQ(run.frame_hashes.size(), static_cast<std::size_t>(INTRO + 1 + 8));
}

TEST(Run, OtherKeysAndButtonsChangeNothing) {
  fake::RunOptions options;
  options.script = {fake::key_at(INTRO + 1, 'A'),
                    fake::key_at(INTRO + 1, win::KEY_SPACE),
                    {INTRO + 2, fake::InputEvent::right_release},
                    {INTRO + 2, fake::InputEvent::left_press},
                    fake::escape_at(INTRO + 6)};
  fake::RunResult run = fake::run_program(options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.frame_hashes.size(), static_cast<std::size_t>(INTRO + 7 + 8));
}

TEST(Run, AWindowThatCannotBeMadeEndsWithAMessageAndExitCodeOne) {
  fake::RunOptions options;
  options.window_fails = true;
  fake::RunResult run = fake::run_program(options);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("could not create window"), std::string::npos);
  EXPECT_TRUE(run.frame_hashes.empty());
  // The sound had already started; nothing is closed.
  EXPECT_EQ(run.calls, std::vector<std::string>(START_UP.begin(), START_UP.begin() + 2));
}

TEST(Run, ADestroyedWindowEndsTheLoopThroughTheQuitMessage) {
  fake::RunOptions options;
  options.script = {{INTRO + 3, fake::InputEvent::destroy}};
  fake::RunResult run = fake::run_program(options);
  EXPECT_EQ(run.exit_code, 0);
  // The destroy posts a quit message, taken in the same pump: loop frames 0..2 presented.
  EXPECT_EQ(run.frame_hashes.size(), static_cast<std::size_t>(INTRO + 3));
}

TEST(Run, AQuitSeenDuringTheIntroSkipsTheLoopAndFadesTheComposedFrame) {
  fake::RunOptions options;
  options.dispatch_while_showing = true;
  options.script = {fake::escape_at(100)};
  options.keep_last_frames = true;
  fake::RunResult run = fake::run_program(options);
  EXPECT_EQ(run.exit_code, 0);
  // No loop frame: the intro's 300 frames, then straight into the 8 fade frames.
  ASSERT_EQ(run.frame_hashes.size(), static_cast<std::size_t>(INTRO + 8));
  const auto* black = run.frame(INTRO + 7);
  ASSERT_NE(black, nullptr);
  EXPECT_TRUE(all_zero(*black));
}

// A host that cannot wait between frames calls the run once per frame: each
// call presents exactly one frame, and the run is the same frame for frame.
TEST(Run, AdvancesOneFramePerCallToTheSameFrames) {
  struct Case {
    fake::InputEvent ending;
    int calls_presenting_none;  // the call that takes a quit message presents nothing
  };
  for (const Case& c : {Case{fake::escape_at(INTRO + 5), 0}, Case{fake::quit_message_at(INTRO + 5), 1}}) {
    fake::RunOptions options;
    options.script = {fake::pointer_at(INTRO + 1, 380, 340), fake::click_at(INTRO + 2), c.ending};
    std::vector<int> frames_per_call;
    fake::RunResult stepped = fake::run_program_by_steps(options, frames_per_call);
    fake::RunResult whole = fake::run_program(options);
    EXPECT_EQ(stepped.frame_hashes, whole.frame_hashes);
    EXPECT_EQ(stepped.exit_code, 0);
    EXPECT_EQ(std::count(frames_per_call.begin(), frames_per_call.end(), 1),
              static_cast<long>(frames_per_call.size()) - c.calls_presenting_none);
    EXPECT_EQ(std::count(frames_per_call.begin(), frames_per_call.end(), 0), c.calls_presenting_none);
  }
}
