// The logo's per-frame step on strips of fewer than ten frames: the cycle
// keeps its 40 ticks and nothing is read past the strip's buffer (the
// sanitizer build reports a read past it).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "image/logo_strip.h"
#include "render/logo.h"

namespace {

constexpr std::uint32_t BACKGROUND = 0x00123456;

// A strip of `count` frames, frame i filled with the colour i + 1, in a
// buffer of exactly `count` slots.
FrameStrip strip_of(std::uint32_t count) {
  FrameStrip strip;
  strip.width = strip.height = LOGO_SIZE;
  strip.frame_count = count;
  strip.pixels.reset(new std::uint32_t[LOGO_FRAME_WORDS * count]);
  for (std::uint32_t i = 0; i < count; ++i)
    std::fill_n(strip.pixels.get() + LOGO_FRAME_WORDS * i, LOGO_FRAME_WORDS, i + 1);
  return strip;
}

// The colour of the logo block, BACKGROUND where nothing was drawn, or 0
// when the block is not one colour or anything outside it changed.
std::uint32_t logo_colour(const std::vector<std::uint32_t>& frame) {
  std::uint32_t colour = frame[LOGO_Y * 640 + LOGO_X];
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      bool inside = x >= LOGO_X && x < LOGO_X + LOGO_SIZE && y >= LOGO_Y && y < LOGO_Y + LOGO_SIZE;
      if (frame[y * 640 + x] != (inside ? colour : BACKGROUND)) return 0;
    }
  return colour;
}

struct ShortStripCase {
  std::uint32_t frames;
  std::vector<std::uint32_t> colours;  // the block's colour at ticks 0, 4, 8, ... 36
};

class ShortStrip : public ::testing::TestWithParam<ShortStripCase> {};

TEST_P(ShortStrip, HoldsItsLastFrameForTheRestOfTheFortyTickCycle) {
  const ShortStripCase& c = GetParam();
  FrameStrip strip = strip_of(c.frames);
  std::vector<std::uint32_t> frame(640 * 480, BACKGROUND);
  std::uint32_t tick = 0;
  for (std::uint32_t n = 0; n < LOGO_TICKS; ++n) {
    draw_logo_frame(strip, frame.data(), tick);
    ASSERT_EQ(logo_colour(frame), c.colours[n / 4]) << "tick " << n;
  }
  EXPECT_EQ(tick, 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, ShortStrip,
                         ::testing::Values(ShortStripCase{3, {1, 2, 3, 3, 3, 3, 3, 3, 3, 3}},
                                           ShortStripCase{1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                                           ShortStripCase{0, std::vector<std::uint32_t>(10, BACKGROUND)}),
                         [](const ::testing::TestParamInfo<ShortStripCase>& info) {
                           return std::to_string(info.param.frames) + "Frames";
                         });

}  // namespace
