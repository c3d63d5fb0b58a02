// The frame scaled onto the page's canvas, row band by row band.
#include "platform/browser/canvas_picture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t OPAQUE_BLACK = 0xFF000000u;

// 0x00RRGGBB to the canvas's bytes red, green, blue, alpha (opaque), read
// as a little-endian word.
inline std::uint32_t canvas_pixel(std::uint32_t frame_pixel) {
  return OPAQUE_BLACK | ((frame_pixel & 0xFFu) << 16) | (frame_pixel & 0xFF00u) | ((frame_pixel >> 16) & 0xFFu);
}

}  // namespace

bool fit_canvas_picture(CanvasPicture& canvas, int frame_width, int frame_height, int canvas_width, int canvas_height) {
  if (canvas.frame_width == frame_width && canvas.frame_height == frame_height && canvas.canvas_width == canvas_width &&
      canvas.canvas_height == canvas_height)
    return false;
  canvas.frame_width = frame_width;
  canvas.frame_height = frame_height;
  canvas.canvas_width = std::max(0, canvas_width);
  canvas.canvas_height = std::max(0, canvas_height);
  canvas.pixels.assign(static_cast<std::size_t>(canvas.canvas_width) * canvas.canvas_height, OPAQUE_BLACK);
  PictureRect p = fit_picture(std::min(canvas.canvas_width, MAX_CANVAS_SIZE),
                              std::min(canvas.canvas_height, MAX_CANVAS_SIZE), frame_width, frame_height);
  // Centred in the whole canvas, also where it is larger than the picture may be.
  if (p.width > 0) {
    p.x = (canvas.canvas_width - p.width) / 2;
    p.y = (canvas.canvas_height - p.height) / 2;
  }
  canvas.picture = p;
  canvas.columns.resize(static_cast<std::size_t>(p.width));
  canvas.rows.resize(static_cast<std::size_t>(p.height));
  if (p.width > 0) {
    make_scale_taps(frame_width, p.width, p.factor, canvas.columns.data());
    make_scale_taps(frame_height, p.height, p.factor, canvas.rows.data());
  }
  return true;
}

CanvasRows draw_frame_rows(CanvasPicture& canvas, const std::uint32_t* frame, int first, int end, bool whole) {
  const PictureRect& p = canvas.picture;
  if (p.width <= 0) return CanvasRows{0, whole ? canvas.canvas_height : 0};
  int top = p.height, bottom = 0;
  for (int y = 0; y < p.height; ++y) {
    const ScaleTap& tap = canvas.rows[static_cast<std::size_t>(y)];
    // A picture row mixes two frame rows: it changes when either did.
    if (!whole && (tap.second < first || tap.first >= end)) continue;
    std::uint32_t* out = canvas.pixels.data() + static_cast<std::ptrdiff_t>(p.y + y) * canvas.canvas_width + p.x;
    scale_row(frame + static_cast<std::ptrdiff_t>(tap.first) * canvas.frame_width,
              frame + static_cast<std::ptrdiff_t>(tap.second) * canvas.frame_width, tap.weight, canvas.columns.data(),
              p.width, out);
    for (int x = 0; x < p.width; ++x) out[x] = canvas_pixel(out[x]);
    top = std::min(top, y);
    bottom = y + 1;
  }
  if (whole) return CanvasRows{0, canvas.canvas_height};
  if (top >= bottom) return CanvasRows{0, 0};
  return CanvasRows{p.y + top, p.y + bottom};
}

bool canvas_point_to_frame(const CanvasPicture& canvas, double x, double y, int* frame_x, int* frame_y) {
  const PictureRect& p = canvas.picture;
  if (p.width <= 0 || p.height <= 0) return false;
  // The picture pixel under the point, then the frame pixel it shows most of.
  double u = std::floor((x - p.x) * canvas.frame_width / p.width);
  double v = std::floor((y - p.y) * canvas.frame_height / p.height);
  *frame_x = static_cast<int>(std::clamp(u, 0.0, canvas.frame_width - 1.0));
  *frame_y = static_cast<int>(std::clamp(v, 0.0, canvas.frame_height - 1.0));
  return true;
}
