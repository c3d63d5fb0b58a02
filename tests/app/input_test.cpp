// The window procedure's flags, the pointer sample and the fade step.
#include <gtest/gtest.h>

#include <vector>

#include "app/fade.h"
#include "app/window.h"
#include "support/fake_platform.h"

namespace {

struct SampleCase {
  int x, y;
  bool unclamped;  // the platform hands over the position as it is, negative ones included
  std::uint32_t expected_x, expected_y;
};

// Starts a record with the pointer at (x, y) and the program's window made,
// as it is whenever the run samples the pointer.
void pointer_at(InputState& input, int x, int y, bool unclamped, bool query_fails = false) {
  fake::RunOptions options;
  options.script = {fake::pointer_at(0, x, y)};
  options.unclamped_pointer = unclamped;
  options.pointer_query_fails = query_fails;
  fake::begin_recording(options);
  create_program_window(win::current_instance(), win::SHOW_DEFAULT, input);
}

class SampleCursor : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleCursor, ClampsEachCoordinateAsAnUnsignedNumber) {
  const SampleCase& c = GetParam();
  InputState input;
  pointer_at(input, c.x, c.y, c.unclamped);
  sample_cursor(input);
  EXPECT_EQ(input.cursor_x, c.expected_x);
  EXPECT_EQ(input.cursor_y, c.expected_y);
}

// The SDL backend reports 0-639 and 0-479; the negative positions come from
// a desktop with a screen left of or above the primary one, which the
// program's clamp turns into the maximum, not 0.
INSTANTIATE_TEST_SUITE_P(Positions, SampleCursor,
                         ::testing::Values(SampleCase{635, 10, false, 629, 10}, SampleCase{10, 470, false, 10, 460},
                                           SampleCase{0, 0, false, 0, 0}, SampleCase{629, 460, false, 629, 460},
                                           SampleCase{630, 461, false, 629, 460}, SampleCase{-5, 10, true, 629, 10},
                                           SampleCase{10, -1, true, 10, 460}, SampleCase{-5, -1, false, 0, 0}));

TEST(SampleCursorFailure, AFailedQueryGivesZero) {
  InputState input;
  input.cursor_x = input.cursor_y = 7;
  pointer_at(input, 300, 200, false, true);
  sample_cursor(input);
  EXPECT_EQ(input.cursor_x, 0u);
  EXPECT_EQ(input.cursor_y, 0u);
}

TEST(WindowProcedure, SetsTheFlagsAndLeavesOtherMessagesAlone) {
  InputState input;
  fake::begin_recording(fake::RunOptions{});
  win::WindowHandle window = create_program_window(win::current_instance(), win::SHOW_DEFAULT, input);
  EXPECT_EQ(window_procedure(window, win::MSG_KEYDOWN, 'Q', 0), 0);
  EXPECT_EQ(window_procedure(window, win::MSG_LBUTTONDOWN, 0, 0), 0);
  EXPECT_EQ(input.quit_requested, 0);
  EXPECT_EQ(input.click_pending, 0);
  window_procedure(window, win::MSG_LBUTTONUP, 0, 0);
  EXPECT_EQ(input.click_pending, 1);
  window_procedure(window, win::MSG_KEYDOWN, win::KEY_ESCAPE, 0);
  EXPECT_EQ(input.quit_requested, 1);
  input = InputState{};
  window_procedure(window, win::MSG_CLOSE, 0, 0);
  EXPECT_EQ(input.quit_requested, 1);
}

TEST(HalveBrightness, HalvesEveryByteWithoutCarry) {
  std::vector<std::uint32_t> frame(640 * 480, 0xFFFFFFFFu);
  frame[1] = 0x01010101u;
  frame[2] = 0x80FF0180u;
  halve_brightness(frame.data());
  EXPECT_EQ(frame[0], 0x7F7F7F7Fu);
  EXPECT_EQ(frame[1], 0u);
  EXPECT_EQ(frame[2], 0x407F0040u);
  for (int step = 1; step < 8; ++step) halve_brightness(frame.data());
  for (std::uint32_t p : frame) ASSERT_EQ(p, 0u);
}

}  // namespace
