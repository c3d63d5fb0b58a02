// The picture on the page's canvas: whole factors exact in the canvas's byte
// order with black bars, a band of changed rows drawn exactly as a whole
// redraw would draw it, and the pointer mapped back to frame pixels.
#include "platform/browser/canvas_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The frame is 640 by 480 pixels. Every canvas size in the tests below is measured against it.
constexpr int W = 640, H = 480;

std::vector<std::uint32_t> test_frame() {
  std::vector<std::uint32_t> frame(W * H);
  // Each pixel gets its index times a constant, cut to its low 24 bits with the top byte zero.
  // Neighbouring pixels therefore differ, and a pixel drawn in the wrong place shows up.
  for (int i = 0; i < W * H; ++i) frame[i] = (static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFFu;
  return frame;
}

// The canvas's bytes at (x, y): red, green, blue, alpha.
std::vector<int> canvas_bytes(const CanvasPicture& canvas, int x, int y) {
  unsigned char b[4];
  // Reads the 32-bit canvas pixel in memory order, so the expected red-first bytes pin the
  // canvas's byte order whatever the host's.
  std::memcpy(b, &canvas.pixels[static_cast<std::size_t>(y) * canvas.canvas_width + x], 4);
  return {b[0], b[1], b[2], b[3]};
}

std::vector<int> rgba(std::uint32_t frame_pixel) {
  // Frame pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The canvas is
  // expected to be fully opaque.
  return {int(frame_pixel >> 16 & 0xFF), int(frame_pixel >> 8 & 0xFF), int(frame_pixel & 0xFF), 255};
}

TEST(CanvasPicture, AWholeFactorShowsEveryFramePixelAsABlockBetweenBlackBars) {
  const std::vector<std::uint32_t> frame = test_frame();
  CanvasPicture canvas;
  // 960 / 480 = 2 and 1400 / 640 rounds down to 2, so the factor is 2. The picture is 1280 wide,
  // leaving (1400 - 1280) / 2 = 60 columns on each side.
  ASSERT_TRUE(fit_canvas_picture(canvas, W, H, 1400, 960));  // 2 x, bars of 60 left and right
  CanvasRows rows = draw_frame_rows(canvas, frame.data(), 0, H, true);
  EXPECT_EQ(rows.top, 0);
  // The picture fills the whole height, so a whole redraw reports every canvas row, 0 to 960.
  EXPECT_EQ(rows.end, 960);
  for (int y : {0, 1, 2, 479})
    for (int x : {0, 1, 333, 639}) {
      SCOPED_TRACE(testing::Message() << "frame pixel " << x << ", " << y);
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          EXPECT_EQ(canvas_bytes(canvas, 60 + 2 * x + dx, 2 * y + dy), rgba(frame[y * W + x]));
    }
  // Row 500 lies inside the picture. Columns 0 and 59 are in the left bar, and 1340 (60 + 1280)
  // and 1399 are in the right one.
  for (int x : {0, 59, 1340, 1399}) EXPECT_EQ(canvas_bytes(canvas, x, 500), (std::vector<int>{0, 0, 0, 255}));
}

TEST(CanvasPicture, ABandOfChangedRowsLeavesTheCanvasAsAWholeRedrawWould) {
  // Whole and uneven factors; the changed rows at the top, inside and at the bottom.
  struct Case {
    int width, height, first, end;
  };
  // 1000 by 750 scales by 1.5625 on both axes, and 1920 by 1080 by 2.25 on the height. The bands
  // touch frame row 0, the middle and row 479.
  const Case CASES[] = {{1280, 960, 100, 101}, {1000, 750, 0, 3}, {1000, 750, 237, 240}, {1920, 1080, 470, 480}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", rows " << c.first << " to " << c.end);
    std::vector<std::uint32_t> frame = test_frame();
    CanvasPicture banded, whole;
    fit_canvas_picture(banded, W, H, c.width, c.height);
    fit_canvas_picture(whole, W, H, c.width, c.height);
    draw_frame_rows(banded, frame.data(), 0, H, true);
    // A copy taken before the band is redrawn, to prove the rows outside it stay untouched.
    const std::vector<std::uint32_t> before = banded.pixels;
    for (int y = c.first; y < c.end; ++y)
      for (int x = 0; x < W; ++x) frame[y * W + x] ^= 0x808080u;
    CanvasRows rows = draw_frame_rows(banded, frame.data(), c.first, c.end, false);
    draw_frame_rows(whole, frame.data(), 0, H, true);
    EXPECT_EQ(banded.pixels, whole.pixels);
    // Rows outside the band reported are untouched.
    for (int y = 0; y < c.height; ++y) {
      // Rows inside the reported band may change. Every other row must match the copy byte for
      // byte, at 4 bytes a pixel.
      if (y >= rows.top && y < rows.end) continue;
      ASSERT_EQ(0, std::memcmp(&banded.pixels[std::size_t(y) * c.width], &before[std::size_t(y) * c.width],
                               std::size_t(c.width) * 4))
          << "row " << y;
    }
  }
}

TEST(CanvasPicture, AFrameWithoutChangesDrawsNothing) {
  const std::vector<std::uint32_t> frame = test_frame();
  CanvasPicture canvas;
  fit_canvas_picture(canvas, W, H, 1000, 750);
  draw_frame_rows(canvas, frame.data(), 0, H, true);
  // An empty band that is not a whole redraw must report an empty range of rows.
  CanvasRows rows = draw_frame_rows(canvas, frame.data(), 0, 0, false);
  EXPECT_EQ(rows.top, rows.end);
}

TEST(CanvasPicture, ANewCanvasSizeStartsBlackAndTheSameSizeChangesNothing) {
  const std::vector<std::uint32_t> frame = test_frame();
  CanvasPicture canvas;
  EXPECT_TRUE(fit_canvas_picture(canvas, W, H, 800, 600));
  draw_frame_rows(canvas, frame.data(), 0, H, true);
  // The same size returns false and keeps the drawn picture, so the centre pixel is still not
  // black.
  EXPECT_FALSE(fit_canvas_picture(canvas, W, H, 800, 600));
  EXPECT_NE(canvas_bytes(canvas, 400, 300), (std::vector<int>{0, 0, 0, 255}));
  // One pixel wider counts as a new size, so the canvas starts again as opaque black.
  EXPECT_TRUE(fit_canvas_picture(canvas, W, H, 801, 600));
  EXPECT_EQ(canvas_bytes(canvas, 400, 300), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_TRUE(fit_canvas_picture(canvas, W, H, 0, 600));
  // With a zero width, a whole redraw still reports all 600 rows.
  EXPECT_EQ(draw_frame_rows(canvas, frame.data(), 0, H, true).end, 600);
}

TEST(CanvasPicture, ThePointerMapsToTheFramePixelUnderItKeptWithinTheFrame) {
  CanvasPicture canvas;
  fit_canvas_picture(canvas, W, H, 1400, 960);  // the picture at x 60, 2 x
  struct Case {
    double x, y;
    int frame_x, frame_y;
  };
  // Canvas x maps to frame x as (x - 60) / 2 and y to y / 2, rounded down and clamped. For
  // example, 61.9 gives 0, 1339.9 gives 639, and 700 gives 320.
  const Case CASES[] = {
      {60, 0, 0, 0},      {61.9, 1.9, 0, 0},     {62, 2, 1, 1}, {1339.9, 959.9, 639, 479},
      {0, 500, 0, 250},   {1399, 500, 639, 250},  // in the bars: the nearest edge
      {700, -10, 320, 0}, {700, 2000, 320, 479},
  };
  for (const Case& c : CASES) {
    int x = -1, y = -1;
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ASSERT_TRUE(canvas_point_to_frame(canvas, c.x, c.y, &x, &y));
    EXPECT_EQ(x, c.frame_x);
    EXPECT_EQ(y, c.frame_y);
  }
  CanvasPicture empty;
  fit_canvas_picture(empty, W, H, 0, 0);
  int x = 0, y = 0;
  // A 0 by 0 canvas has no picture to map into, so the call fails.
  EXPECT_FALSE(canvas_point_to_frame(empty, 10, 10, &x, &y));
}

}  // namespace
