// The program run on a show folder report-make wrote from the test's source
// folder (with its slides.txt), compared frame by frame, pixel for pixel,
// with the screen model fed with the slides the show source gives by the
// rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "own_show/expected_slides.h"
#include "own_show/show_source_fixture.h"
#include "support/fake_platform.h"
#include "support/show_model.h"

namespace {

using namespace own_show_fixture;

constexpr int LOOP = 300;  // presented frame number of the first player screen
const std::string SHOW = OWN_SHOW_DIR;

// Frame k of the player loop.
constexpr int at(int k) { return LOOP + k; }

// Runs the program on the generated show with `script`, keeping frames
// `keep`, and compares every frame it presents with the model's.
std::string compare_with_model(const std::vector<fake::InputEvent>& script, fake::RunResult* run = nullptr,
                               const std::set<int>& keep = {}) {
  model::ExpectedRun expected(model::pictures_from(SHOW), expected_slides(), script);
  fake::RunOptions options;
  options.folder = SHOW;
  options.script = script;
  options.keep_frames = keep;
  return model::differences_from_model(expected, options, run);
}

// The photo area (21, 221) of `frame` shows block k's photograph: the middle
// of each quarter has that quarter's colour in the source photograph, so the
// picture on screen is the one the organiser gave for block k, fitted.
void expect_block_photograph(const std::vector<std::uint32_t>& frame, int k) {
  Rgb8 q[4];
  quarter_colours(k, q);
  for (int i = 0; i < 4; ++i) {
    std::uint32_t seen = frame[static_cast<std::size_t>(221 + 60 + 120 * (i / 2)) * 640 + 21 + 80 + 160 * (i % 2)];
    int r = static_cast<int>((seen >> 16) & 0xFF), g = static_cast<int>((seen >> 8) & 0xFF),
        b = static_cast<int>(seen & 0xFF);
    EXPECT_LE(std::max({std::abs(r - q[i].r), std::abs(g - q[i].g), std::abs(b - q[i].b)}), 12)
        << "block " << k << ", quarter " << i;
  }
}

TEST(OwnShowProgram, ShowsTheFirstBlockThenTheSecondAfterFwdAsTheModelDoes) {
  const int click = at(2);
  const std::vector<fake::InputEvent> script = {fake::pointer_at(0, 600, 30), fake::pointer_at(click, 380, 340),
                                                fake::click_at(click), fake::escape_at(click + 1)};
  fake::RunResult run;
  EXPECT_EQ(compare_with_model(script, &run, {LOOP, click}), "");
  ASSERT_NE(run.frame(LOOP), nullptr);
  ASSERT_NE(run.frame(click), nullptr);
  expect_block_photograph(*run.frame(LOOP), 0);
  expect_block_photograph(*run.frame(click), 1);
}

// Through the whole table and round: fwd, rwd past the first slide to the
// last block, autoplay with one automatic step, stop, the credits panel
// shown and taken away, and the fade.
TEST(OwnShowProgram, AScriptedRunMatchesTheModelFrameForFrame) {
  const int fwd_x = 380, fwd_y = 340, rwd_x = 390, rwd_y = 290, play_x = 385, play_y = 240, stop_x = 375, stop_y = 390,
            help_x = 380, help_y = 440;
  const std::vector<fake::InputEvent> script = {fake::pointer_at(0, 600, 30),
                                                fake::pointer_at(at(2), fwd_x, fwd_y),
                                                fake::click_at(at(2)),
                                                fake::click_at(at(4)),
                                                fake::pointer_at(at(6), rwd_x, rwd_y),
                                                fake::click_at(at(6)),
                                                fake::click_at(at(8)),
                                                fake::click_at(at(10)),
                                                fake::pointer_at(at(12), play_x, play_y),
                                                fake::click_at(at(12)),
                                                fake::pointer_at(at(200), stop_x, stop_y),
                                                fake::click_at(at(200)),
                                                fake::pointer_at(at(202), help_x, help_y),
                                                fake::click_at(at(202)),
                                                fake::click_at(at(204)),
                                                fake::click_at(at(206)),
                                                fake::escape_at(at(208))};
  EXPECT_EQ(compare_with_model(script), "");
}

}  // namespace
