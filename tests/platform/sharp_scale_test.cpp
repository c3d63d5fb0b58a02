// Sharp scaling: where the picture lies, whole factors exact pixel for pixel,
// one-pixel lines of an even weight at a factor that is not whole, many rows
// scaled at once as a row at a time, and the pointer mapped through the
// picture, bars and all.
#include "platform/sharp_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Pixels = std::vector<std::uint32_t>;

// Only three bytes of a pixel are shown; the fourth may come out of the scaling as anything.
constexpr std::uint32_t SHOWN = 0x00FFFFFF;

struct Taps {
  std::vector<ScaleTap> columns, rows;
};

Taps taps_for(int frame_width, int frame_height, int width, int height) {
  int factor = std::max(1, std::min(width / frame_width, height / frame_height));
  Taps taps{std::vector<ScaleTap>(width), std::vector<ScaleTap>(height)};
  make_scale_taps(frame_width, width, factor, taps.columns.data());
  make_scale_taps(frame_height, height, factor, taps.rows.data());
  return taps;
}

// Picture rows [top, end) of the frame scaled to `width` x `height` into
// `picture`, as the display scales them (two separable passes); the colour
// bytes only.
void scale_rows(const Pixels& frame, int frame_width, int frame_height, int width, int height, int top, int end,
                Pixels& picture) {
  Taps taps = taps_for(frame_width, frame_height, width, height);
  Pixels scratch(static_cast<std::size_t>(SCALE_SCRATCH_PER_COLUMN) * width);
  scale_picture_rows({frame.data(), frame_width, taps.columns.data(), taps.rows.data(), width, picture.data(), width,
                      scratch.data()},
                     top, end);
  for (std::uint32_t& pixel : picture) pixel &= SHOWN;
}

// The frame scaled to `width` x `height`, the colour bytes only.
Pixels scale(const Pixels& frame, int frame_width, int frame_height, int width, int height) {
  Pixels picture(static_cast<std::size_t>(width) * height);
  scale_rows(frame, frame_width, frame_height, width, height, 0, height, picture);
  return picture;
}

// A frame of `width` x `height` pixels of unrelated colours.
Pixels noise(int width, int height) {
  Pixels frame(static_cast<std::size_t>(width) * height);
  std::uint32_t seed = 12345;
  for (std::uint32_t& pixel : frame) pixel = (seed = seed * 1103515245u + 12345u) >> 8;
  return frame;
}

TEST(SharpScale, ThePictureKeepsTheAspectCentredWithTheLargestWholeFactor) {
  struct Case {
    int window_width, window_height;
    PictureRect expected;
  };
  const Case CASES[] = {
      {640, 480, {0, 0, 640, 480, 1}},
      {1280, 1024, {0, 32, 1280, 960, 2}},    // bars above and below
      {2048, 1440, {64, 0, 1920, 1440, 3}},   // bars left and right
      {1920, 1080, {240, 0, 1440, 1080, 2}},  // 2.25 x
      {800, 600, {0, 0, 800, 600, 1}},        // 1.25 x
      {320, 240, {0, 0, 320, 240, 1}},        // smaller than the frame
      {0, 480, {0, 0, 0, 0, 1}},
  };
  for (const Case& c : CASES) {
    PictureRect p = fit_picture(c.window_width, c.window_height, 640, 480);
    SCOPED_TRACE(std::to_string(c.window_width) + " x " + std::to_string(c.window_height));
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
    EXPECT_EQ(p.factor, c.expected.factor);
  }
}

TEST(SharpScale, AWholeFactorRepeatsEveryPixelExactly) {
  constexpr int W = 7, H = 5;
  Pixels frame(W * H);
  for (int i = 0; i < W * H; ++i) frame[i] = 0x00010203u * static_cast<std::uint32_t>(i * 37 % 83);
  for (int factor : {1, 2, 3}) {
    SCOPED_TRACE(factor);
    Pixels picture = scale(frame, W, H, W * factor, H * factor);
    for (int y = 0; y < H * factor; ++y)
      for (int x = 0; x < W * factor; ++x)
        ASSERT_EQ(picture[std::size_t(y) * W * factor + x], frame[std::size_t(y / factor) * W + x / factor] & SHOWN)
            << "at " << x << ", " << y;
  }
}

// One-pixel white lines on black, every third pixel (so that they fall on
// the screen's pixels at four different phases), scaled by 2.25: each
// line's weight (its screen pixels' brightness summed across it) within 10 %
// of every other's, and each with a screen pixel at full white.
TEST(SharpScale, OnePixelLinesKeepAnEvenWeightAndACrispCore) {
  constexpr int W = 64, H = 48, WIDTH = 144, HEIGHT = 108;  // 2.25 x
  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical lines" : "horizontal lines");
    Pixels frame(W * H, 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if ((vertical ? x : y) % 3 == 1) frame[std::size_t(y) * W + x] = 0x00FFFFFF;
    Pixels picture = scale(frame, W, H, WIDTH, HEIGHT);
    // Across the lines along the middle of the picture, lines split at black.
    std::vector<double> weights;
    std::vector<int> peaks;
    bool in_line = false;
    int across = vertical ? WIDTH : HEIGHT;
    for (int i = 0; i < across; ++i) {
      std::uint32_t p = vertical ? picture[std::size_t(HEIGHT / 2) * WIDTH + i]
                                 : picture[std::size_t(i) * WIDTH + WIDTH / 2];
      int green = (p >> 8) & 0xFF;
      if (green == 0) {
        in_line = false;
        continue;
      }
      if (!in_line) weights.push_back(0), peaks.push_back(0);
      in_line = true;
      weights.back() += green / 255.0;
      peaks.back() = std::max(peaks.back(), green);
    }
    ASSERT_EQ(weights.size(), static_cast<std::size_t>(((vertical ? W : H) + 1) / 3));
    double thinnest = *std::min_element(weights.begin(), weights.end());
    double thickest = *std::max_element(weights.begin(), weights.end());
    EXPECT_LE(thickest, 1.1 * thinnest) << "thinnest " << thinnest << ", thickest " << thickest;
    for (int peak : peaks) EXPECT_EQ(peak, 255);
  }
}

// Many rows at once are scaled as a row at a time would be (a row's two
// frame rows through the column taps, then mixed), for factors whole and
// not, larger and smaller than the frame, with widths that leave a remainder
// after any grouping of pixels; and a band of rows alone is those rows of the
// whole picture, nothing written outside it.
TEST(SharpScale, ManyRowsAtOnceAreTheRowsOneAtATime) {
  struct Case {
    int frame_width, frame_height, width, height;
  };
  const Case CASES[] = {{64, 48, 144, 108}, {640, 480, 1440, 1080}, {61, 47, 77, 59}, {40, 30, 120, 90},
                        {50, 40, 23, 17},   {7, 5, 7, 5},           {1, 1, 3, 3}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " from " + std::to_string(c.frame_width) +
                 " x " + std::to_string(c.frame_height));
    Pixels frame = noise(c.frame_width, c.frame_height);
    Taps taps = taps_for(c.frame_width, c.frame_height, c.width, c.height);
    Pixels expected(static_cast<std::size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y) {
      const ScaleTap& tap = taps.rows[y];
      scale_row(&frame[std::size_t(tap.first) * c.frame_width], &frame[std::size_t(tap.second) * c.frame_width],
                tap.weight, taps.columns.data(), c.width, &expected[std::size_t(y) * c.width]);
    }
    for (std::uint32_t& pixel : expected) pixel &= SHOWN;
    ASSERT_EQ(scale(frame, c.frame_width, c.frame_height, c.width, c.height), expected);

    constexpr std::uint32_t UNTOUCHED = 0xDEADBEEF;
    int top = c.height / 3, end = std::max(top + 1, c.height / 2);
    Pixels band(expected.size(), UNTOUCHED);
    scale_rows(frame, c.frame_width, c.frame_height, c.width, c.height, top, end, band);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        std::size_t i = std::size_t(y) * c.width + x;
        ASSERT_EQ(band[i], y >= top && y < end ? expected[i] : (UNTOUCHED & SHOWN)) << "at " << x << ", " << y;
      }
  }
}

// The pointer over a picture with bars: the frame pixel under it, a point
// on a bar kept to the picture's nearest edge.
TEST(SharpScale, ThePointerMapsThroughThePictureAndItsBars) {
  struct Case {
    int window_width, window_height, x, y, frame_x, frame_y;
  };
  const Case CASES[] = {
      {640, 480, 0, 0, 0, 0},
      {640, 480, 639, 479, 639, 479},
      {640, 480, 150, 200, 150, 200},
      {1920, 1080, 240, 0, 0, 0},
      {1920, 1080, 1679, 1079, 639, 479},
      {1920, 1080, 578, 451, 150, 200},   // 2.25 x: pixel 150 covers 577.5 to 579.75
      {1920, 1080, 100, 500, 0, 222},     // the left bar
      {1920, 1080, 1800, 500, 639, 222},  // the right bar
      {1920, 1080, 239, 0, 0, 0},
      {1920, 1080, 1680, 0, 639, 0},
      {1280, 1024, 300, 31, 150, 0},  // the bar above
      {1280, 1024, 300, 32, 150, 0},
      {1280, 1024, 300, 433, 150, 200},
      {1280, 1024, 300, 1000, 150, 479},  // the bar below
      {2048, 1440, 64 + 3 * 150 + 2, 3 * 200, 150, 200},
      {-5, 0, 10, 10, 0, 0},  // no window: the frame's corner
  };
  for (const Case& c : CASES) {
    PictureRect picture = fit_picture(c.window_width, c.window_height, 640, 480);
    int frame_x = -1, frame_y = -1;
    window_to_frame(picture, 640, 480, c.x, c.y, &frame_x, &frame_y);
    SCOPED_TRACE(std::to_string(c.window_width) + " x " + std::to_string(c.window_height) + " at " +
                 std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(frame_x, c.frame_x);
    EXPECT_EQ(frame_y, c.frame_y);
  }
}

}  // namespace
