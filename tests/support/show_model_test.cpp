// The model's run as the real-window suite takes it, and the comparison of a
// scaled capture with a frame.
#include "support/show_model.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace {

// The script sets the pointer at frame 0, clicks at frame 302 and sends Escape at 305, so the run
// goes from the intro into the player and then ends. The model must match the program's hash for
// every frame and its pixels for frames 100, 300, 303 and the last ten.
TEST(ExpectedRun, MatchesTheInProcessRunFrameForFrameAndKeepsTheSameFrames) {
  const std::vector<fake::InputEvent> script = {fake::pointer_at(0, 380, 340), fake::click_at(302),
                                                fake::escape_at(305)};
  const std::set<int> keep = {100, 300, 303};
  fake::RunOptions options;
  options.script = script;
  options.keep_frames = keep;
  options.keep_last_frames = true;
  fake::RunResult program = fake::run_program(options);
  fake::RunResult model = model::expected_run(fake::show_folder(), script, keep);

  EXPECT_EQ(model.exit_code, 0);
  EXPECT_EQ(model.frame_hashes, program.frame_hashes);
  // The sizes are checked first because the loop below only looks up the program's frames, so it
  // would not notice extra model frames.
  ASSERT_EQ(model.kept.size(), program.kept.size());
  for (const auto& [n, pixels] : program.kept) {
    ASSERT_NE(model.frame(n), nullptr) << n;
    EXPECT_TRUE(*model.frame(n) == pixels) << n;
  }
}

// A capture of `frame` scaled by nearest neighbour to w x h at (x, y) of a
// capture `width` x `height`, the rest black.
std::vector<std::uint32_t> scaled(const model::Frame& frame, int width, int height, const model::Rect& shown) {
  // Only the `shown` rectangle is written, and the rest stays 0 as the black border. Each pixel
  // takes source row y * 480 / shown.h and column x * 640 / shown.w, both rounded down.
  std::vector<std::uint32_t> capture(std::size_t(width) * height, 0);
  for (int y = 0; y < shown.h; ++y)
    for (int x = 0; x < shown.w; ++x)
      capture[std::size_t(shown.y + y) * width + shown.x + x] = frame[(y * 480 / shown.h) * 640 + x * 640 / shown.w];
  return capture;
}

TEST(DifferingSourcePixels, FindsOneChangedSourcePixelAtWholeAndOtherFactors) {
  model::Frame frame(640 * 480);
  // The multiplicative hash spreads the colours across neighbouring pixels, so a centre mapped to
  // the wrong source pixel would generally show up as a difference.
  for (int i = 0; i < 640 * 480; ++i) frame[i] = (i * 2654435761u) & 0xFFFFFFu;
  struct Screen {
    int width, height;
    model::Rect shown;
  };
  // The factors are 2 exactly, 2.25 centred at x 240 and 1.6 centred at x 171, one whole factor
  // and two fractional ones.
  for (const Screen& screen : {Screen{1280, 960, {0, 0, 1280, 960}}, Screen{1920, 1080, {240, 0, 1440, 1080}},
                               Screen{1366, 768, {171, 0, 1024, 768}}}) {
    std::vector<std::uint32_t> capture = scaled(frame, screen.width, screen.height, screen.shown);
    EXPECT_EQ(model::differing_source_pixels(capture.data(), screen.width, screen.shown, frame, 0), 0) << screen.width;
    model::Frame changed = frame;
    // XOR with 0x400000 changes the red byte by 64, far above the tolerance of 8, so exactly one
    // source pixel differs. The ignore rectangle, columns 290–309 and rows 190–209, covers (300,
    // 200) and brings the count back to 0.
    changed[200 * 640 + 300] ^= 0x400000u;
    EXPECT_EQ(model::differing_source_pixels(capture.data(), screen.width, screen.shown, changed, 8), 1)
        << screen.width;
    EXPECT_EQ(model::differing_source_pixels(capture.data(), screen.width, screen.shown, changed, 8,
                                             {290, 190, 20, 20}),
              0)
        << screen.width;
  }
}

}  // namespace
