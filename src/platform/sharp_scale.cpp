// Sharp scaling: where the picture lies, the taps of each axis, a row scaled.
#include "platform/sharp_scale.h"

#include <algorithm>

// Letterboxes by the aspect ratio, then takes the whole factor from the fitted size; for a
// 1920x1080 window and a 320x200 frame, w becomes 1080*320/200 = 1728, h stays 1080, factor is
// min(5, 5) = 5, and the picture sits at (96, 0).
PictureRect fit_picture(int window_width, int window_height, int frame_width, int frame_height) {
  if (window_width <= 0 || window_height <= 0 || frame_width <= 0 || frame_height <= 0)
    return PictureRect{0, 0, 0, 0, 1};
  int w = window_width, h = window_height;
  // Cross-multiplied in 64 bits, so large sizes never overflow and no aspect is rounded first.
  if (std::int64_t{w} * frame_height > std::int64_t{h} * frame_width)
    w = static_cast<int>(std::int64_t{h} * frame_width / frame_height);
  else
    h = static_cast<int>(std::int64_t{w} * frame_height / frame_width);
  int factor = std::max(1, std::min(w / frame_width, h / frame_height));
  return PictureRect{(window_width - w) / 2, (window_height - h) / 2, w, h, factor};
}

void window_to_frame(const PictureRect& picture, int frame_width, int frame_height, int x, int y, int* frame_x,
                     int* frame_y) {
  // Floor division, so that points left of or above the picture stay negative until kept.
  auto scale = [](int offset, int frame_size, int picture_size) {
    if (picture_size <= 0) return 0;
    std::int64_t n = std::int64_t{offset} * frame_size;
    // Rounds toward minus infinity: an offset of -1 gives -1 rather than 0, and the clamp then
    // keeps it at the edge.
    return static_cast<int>(n >= 0 ? n / picture_size : -((-n + picture_size - 1) / picture_size));
  };
  *frame_x = std::clamp(scale(x - picture.x, frame_width, picture.width), 0, frame_width - 1);
  *frame_y = std::clamp(scale(y - picture.y, frame_height, picture.height), 0, frame_height - 1);
}

void make_scale_taps(int frame_size, int picture_size, int factor, ScaleTap* taps) {
  // Picture pixel t samples the enlarged frame (frame_size * factor pixels)
  // at its centre: u = (t + 1/2) * enlarged / picture_size - 1/2, in
  // enlarged pixels, kept as the fraction numerator / (2 * picture_size).
  const std::int64_t enlarged = std::int64_t{frame_size} * factor;
  const std::int64_t denominator = 2 * std::int64_t{picture_size};
  for (int t = 0; t < picture_size; ++t) {
    // Twice the centre formula times picture_size, so it stays an integer: with 320 frame pixels,
    // factor 5 and 1728 picture pixels, t = 1 gives 3*1600 - 1728 = 3072 over 3456, so left 0 and
    // weight 228.
    std::int64_t numerator = (2 * std::int64_t{t} + 1) * enlarged - picture_size;
    std::int64_t left = 0, weight = 0;
    // A centre before the first enlarged pixel keeps left 0 and weight 0.
    if (numerator > 0) {
      left = numerator / denominator;
      weight = ((numerator % denominator) * 256 + denominator / 2) / denominator;
    }
    std::int64_t right = std::min(left + 1, enlarged - 1);
    // Rounding can reach a full 256, which is the right pixel alone.
    if (weight == 256) left = right, weight = 0;
    // Enlarged pixels map back to frame pixels; in the t = 1 example both are frame pixel 0, so
    // the weight is dropped and the pixel stays crisp.
    int first = static_cast<int>(left / factor), second = static_cast<int>(right / factor);
    taps[t] = ScaleTap{first, second, first == second ? 0 : static_cast<int>(weight)};
  }
}

void scale_row(const std::uint32_t* above, const std::uint32_t* below, int row_weight, const ScaleTap* columns,
               int width, std::uint32_t* out) {
  // A zero row weight never reads `below`.
  if (row_weight == 0) {
    for (int x = 0; x < width; ++x) {
      const ScaleTap& c = columns[x];
      out[x] = c.weight == 0 ? above[c.first] : mix_pixels(above[c.first], above[c.second], c.weight);
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    const ScaleTap& c = columns[x];
    std::uint32_t top = c.weight == 0 ? above[c.first] : mix_pixels(above[c.first], above[c.second], c.weight);
    std::uint32_t bottom = c.weight == 0 ? below[c.first] : mix_pixels(below[c.first], below[c.second], c.weight);
    out[x] = mix_pixels(top, bottom, row_weight);
  }
}
