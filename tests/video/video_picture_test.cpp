// The video's picture: BT.709 values of known colours, where the frame lands
// at each size, and redrawing only the changed rows giving the same picture.
#include "platform/video/video_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Checks how a 640 x 480 frame of 0xRRGGBB pixels is drawn into 4:2:0 YUV planes: the colour
// conversion, where the frame lands inside larger outputs with black bars around it, the bounding
// box of changed pixels, and that redrawing only a changed area onto an earlier drawing matches a
// fresh full drawing. Planes owns the output buffers. drawn always calls make_video_picture, then
// clear_video_picture, then a full draw_video_picture, in that order.
constexpr int FW = 640, FH = 480;

// Owns a luma plane of width * height bytes and two chroma planes a quarter that size. All three
// are prefilled with 0xAA, so a byte the drawing never touches differs from both black luma 16 and
// neutral chroma 128.
struct Planes {
  int width, height;
  std::vector<std::uint8_t> y, cb, cr;
  explicit Planes(int w, int h)
      : width(w),
        height(h),
        y(std::size_t(w) * h, 0xAA),
        cb(std::size_t(w) * h / 4, 0xAA),
        cr(std::size_t(w) * h / 4, 0xAA) {}
  // Chroma strides are half the width, which needs an even width and height, as every size used
  // here has.
  YuvPlanes planes() { return YuvPlanes{{y.data(), cb.data(), cr.data()}, {width, width / 2, width / 2}}; }
  int luma(int x, int yy) const { return y[std::size_t(yy) * width + x]; }
};

// mt19937 is deterministic, so a seed gives the same frame on every run; the mask drops the top
// byte.
std::vector<std::uint32_t> random_frame(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> frame(std::size_t(FW) * FH);
  for (auto& p : frame) p = random() & 0xFFFFFFu;
  return frame;
}

Planes drawn(const std::vector<std::uint32_t>& frame, int width, int height) {
  Planes out(width, height);
  VideoPicture picture = make_video_picture(width, height, FW, FH);
  // Clearing comes first so the bars outside the frame's place read as black rather than the 0xAA
  // fill.
  clear_video_picture(picture, out.planes());
  draw_video_picture(picture, frame.data(), FrameArea{0, 0, FW, FH}, out.planes());
  return out;
}

TEST(VideoPicture, KnownColoursHaveTheirBt709LimitedRangeValues) {
  struct Case {
    std::uint32_t rgb;
    int y, cb, cr;
  };
  const Case cases[] = {
      {0x000000, 16, 128, 128}, {0xFFFFFF, 235, 128, 128}, {0xFF0000, 63, 102, 240},
      {0x00FF00, 173, 42, 26},  {0x0000FF, 32, 240, 118},  {0x808080, 126, 128, 128},
  };
  for (const Case& c : cases) {
    YuvColour got = yuv_of(c.rgb);
    EXPECT_EQ(got.y, c.y) << std::hex << c.rgb;
    EXPECT_EQ(got.cb, c.cb) << std::hex << c.rgb;
    EXPECT_EQ(got.cr, c.cr) << std::hex << c.rgb;
  }
}

TEST(VideoPicture, TheFrameFillsItsPlaceAndTheBarsAreBlack) {
  struct Case {
    int width, height;
    int left, right;  // the frame's first and past-last columns
  };
  // 1440 x 1080 and 960 x 720 in the middle, or the frame itself.
  const Case cases[] = {{1920, 1080, 240, 1680}, {1280, 720, 160, 1120}, {640, 480, 0, 640}};
  std::vector<std::uint32_t> white(std::size_t(FW) * FH, 0xFFFFFF);
  for (const Case& c : cases) {
    Planes p = drawn(white, c.width, c.height);
    // For 1920 x 1080 the frame is 1440 wide, so left = (1920 - 1440) / 2 = 240 and right = 240 +
    // 1440 = 1680; the top, middle and bottom rows are checked across their full width.
    for (int y : {0, c.height / 2, c.height - 1})
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(p.luma(x, y), x >= c.left && x < c.right ? 235 : 16) << c.width << ": " << x << ", " << y;
    // White and black both have neutral chroma, so every chroma byte must be 128, which also shows
    // that no 0xAA byte is left.
    for (std::size_t i = 0; i < p.cb.size(); ++i) ASSERT_TRUE(p.cb[i] == 128 && p.cr[i] == 128) << c.width;
  }
}

TEST(VideoPicture, AtTheFramesOwnSizeEveryPixelKeepsItsColour) {
  std::vector<std::uint32_t> frame = random_frame(1);
  Planes p = drawn(frame, FW, FH);
  for (int y = 0; y < FH; ++y)
    for (int x = 0; x < FW; ++x) ASSERT_EQ(p.luma(x, y), yuv_of(frame[std::size_t(y) * FW + x]).y) << x << ", " << y;
  // A chroma sample: the mean of its four pixels (all four of one colour here).
  std::vector<std::uint32_t> red(std::size_t(FW) * FH, 0xFF0000);
  Planes q = drawn(red, FW, FH);
  EXPECT_EQ(q.cb[0], 102);
  // Row FH / 2 - 1 = 239, times stride 320, plus 319 is index 76799, the last of the 320 * 240
  // chroma samples.
  EXPECT_EQ(q.cr[std::size_t(FH / 2 - 1) * FW / 2 + FW / 2 - 1], 240);
}

TEST(VideoPicture, TheChangedAreaHoldsEveryChangedPixelAndNoMore) {
  const std::vector<std::uint32_t> before = random_frame(2);
  struct Case {
    std::vector<std::pair<int, int>> changed;  // pixels (x, y)
    FrameArea area;
  };
  // Areas are half-open: a change at (5, 7) gives left 5, top 7, right 6, bottom 8. No change
  // gives all zeros.
  const Case cases[] = {
      {{}, {0, 0, 0, 0}},
      {{{5, 7}}, {5, 7, 6, 8}},
      {{{639, 0}, {0, 479}}, {0, 0, 640, 480}},
      {{{300, 20}, {250, 60}, {310, 12}}, {250, 12, 311, 61}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> after = before;
    // Flipping one bit of red makes each listed pixel differ from before, whatever its value was.
    for (auto [x, y] : c.changed) after[std::size_t(y) * FW + x] ^= 0x010000;
    FrameArea got = changed_area(after.data(), before.data(), FW, FH);
    EXPECT_TRUE(got.left == c.area.left && got.top == c.area.top && got.right == c.area.right &&
                got.bottom == c.area.bottom)
        << got.left << " " << got.top << " " << got.right << " " << got.bottom;
  }
}

// Edge strips and single pixels test borders where a scaled pixel or a chroma sample also depends
// on pixels outside the redrawn area.
TEST(VideoPicture, RedrawingTheChangedAreaGivesTheWholeDrawing) {
  // A block in the middle, strips along each edge, a single pixel, the whole frame.
  const FrameArea areas[] = {{241, 12, 311, 82}, {0, 0, 640, 3},       {0, 477, 640, 480}, {0, 0, 1, 480},
                             {637, 0, 640, 480}, {320, 239, 321, 240}, {0, 0, 640, 480}};
  const std::vector<std::uint32_t> before = random_frame(2);
  const std::vector<std::uint32_t> changes = random_frame(3);
  for (auto size : {std::make_pair(1920, 1080), std::make_pair(1280, 720), std::make_pair(640, 480)})
    for (const FrameArea& area : areas) {
      std::vector<std::uint32_t> after = before;
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) after[std::size_t(y) * FW + x] = changes[std::size_t(y) * FW + x];

      Planes updated(size.first, size.second);
      VideoPicture picture = make_video_picture(size.first, size.second, FW, FH);
      clear_video_picture(picture, updated.planes());
      draw_video_picture(picture, before.data(), FrameArea{0, 0, FW, FH}, updated.planes());
      draw_video_picture(picture, after.data(), area, updated.planes());

      Planes whole = drawn(after, size.first, size.second);
      // Vector equality compares every byte of all three planes.
      EXPECT_TRUE(updated.y == whole.y && updated.cb == whole.cb && updated.cr == whole.cr)
          << size.first << " x " << size.second << ", area " << area.left << ", " << area.top << " to " << area.right
          << ", " << area.bottom;
    }
}

}  // namespace
