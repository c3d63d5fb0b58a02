// Sharp scaling of the frame onto a window of any size: the picture keeps
// the frame's aspect, centred with black bars; it is first enlarged by the
// largest whole factor that fits, by repeating pixels, and then filtered
// linearly the rest of the way. Every frame pixel so keeps an even size and a
// crisp core; where the factor is whole the picture is exact, pixel for pixel.
// Pure arithmetic, shared by both display paths and the pointer mapping.
#pragma once

#include <cstddef>
#include <cstdint>

struct PictureRect {
  int x, y, width, height;  // where the picture lies in the window
  int factor;               // the whole factor of the first step, at least 1
};

// One picture pixel along one axis: a mix of two neighbouring frame pixels.
struct ScaleTap {
  int first, second;  // frame pixels along the axis
  int weight;         // of `second`, 0 to 256
};

// The picture in a window of `window_width` x `window_height` for a frame of
// `frame_width` x `frame_height`; an empty rectangle when either is empty.
PictureRect fit_picture(int window_width, int window_height, int frame_width, int frame_height);

// The frame pixel under window position (x, y), for a frame of
// `frame_width` x `frame_height` shown in `picture`, kept within the frame:
// a point on the bars maps to the nearest edge of the picture.
void window_to_frame(const PictureRect& picture, int frame_width, int frame_height, int x, int y, int* frame_x,
                     int* frame_y);

// The taps of the `picture_size` picture pixels along an axis on which the
// frame has `frame_size` pixels, enlarged first by `factor`.
void make_scale_taps(int frame_size, int picture_size, int factor, ScaleTap* taps);

// `a` and `b` (0x00RRGGBB) mixed, `weight` parts of 256 of `b`.
inline std::uint32_t mix_pixels(std::uint32_t a, std::uint32_t b, int weight) {
  std::uint32_t w = static_cast<std::uint32_t>(weight), v = 256 - w;
  std::uint32_t red_blue = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  std::uint32_t green = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return red_blue | green;
}

// One picture row: the frame row(s) the row tap names, through the column taps.
// `above` and `below` are the two frame rows; `out` takes `width` pixels.
// For a row or two; scale_picture_rows does many rows at a fraction of the cost.
void scale_row(const std::uint32_t* above, const std::uint32_t* below, int row_weight, const ScaleTap* columns,
               int width, std::uint32_t* out);

// A frame and the picture it is scaled into.
struct PictureScaling {
  const std::uint32_t* frame;  // frame_width pixels a row, packed
  int frame_width;
  const ScaleTap* columns;  // the picture's column taps, `width` of them
  const ScaleTap* rows;     // the picture's row taps
  int width;                // the picture's width
  std::uint32_t* picture;   // the picture's top-left pixel
  std::ptrdiff_t pitch;     // pixels from one picture row to the next
  std::uint32_t* scratch;   // room for SCALE_SCRATCH_PER_COLUMN * width pixels
};
// What scale_picture_rows keeps per picture column: two rows scaled across
// and the column's weights.
constexpr int SCALE_SCRATCH_PER_COLUMN = 6;
// Picture rows [top, end) in two separable passes: each frame row they
// reach is scaled across once, into the scratch, and each picture row is a
// copy or a mix of two of those. The same pixels as scale_row, row for row,
// except the fourth byte, which is not shown.
void scale_picture_rows(const PictureScaling& scaling, int top, int end);
