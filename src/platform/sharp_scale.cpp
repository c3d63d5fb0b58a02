// Sharp scaling: where the picture lies, the taps of each axis, a row scaled,
// and many rows scaled in two separable passes.
#include "platform/sharp_scale.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

PictureRect fit_picture(int window_width, int window_height, int frame_width, int frame_height) {
  if (window_width <= 0 || window_height <= 0 || frame_width <= 0 || frame_height <= 0)
    return PictureRect{0, 0, 0, 0, 1};
  int w = window_width, h = window_height;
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
    std::int64_t numerator = (2 * std::int64_t{t} + 1) * enlarged - picture_size;
    std::int64_t left = 0, weight = 0;
    if (numerator > 0) {
      left = numerator / denominator;
      weight = ((numerator % denominator) * 256 + denominator / 2) / denominator;
    }
    std::int64_t right = std::min(left + 1, enlarged - 1);
    if (weight == 256) left = right, weight = 0;
    int first = static_cast<int>(left / factor), second = static_cast<int>(right / factor);
    taps[t] = ScaleTap{first, second, first == second ? 0 : static_cast<int>(weight)};
  }
}

void scale_row(const std::uint32_t* above, const std::uint32_t* below, int row_weight, const ScaleTap* columns,
               int width, std::uint32_t* out) {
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

namespace {

#if defined(__SSE2__)
// The weights of one picture column for sse_across: 256 - weight in the
// first four sixteen-bit lanes (the first pixel's four bytes), weight in the
// last four (the second pixel's).
void make_lane_weights(const ScaleTap* columns, int width, __m128i* lanes) {
  for (int x = 0; x < width; ++x) {
    auto w = static_cast<short>(columns[x].weight), v = static_cast<short>(256 - columns[x].weight);
    _mm_storeu_si128(lanes + x, _mm_set_epi16(w, w, w, w, v, v, v, v));
  }
}

// Columns [0, end) of a row scaled across, four at a time: each column's two
// frame pixels (first and first + 1, the second weighed 0 where the tap
// names one pixel) are read as one eight-byte word, widened to sixteen bits
// a byte, weighed and summed. Columns whose first pixel ends the row are
// left to the caller, so that nothing past the row is read.
void sse_across(const std::uint32_t* row, const ScaleTap* columns, const __m128i* lanes, int end, std::uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  auto weighed = [&](int x) {
    __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns[x].first));
    return _mm_mullo_epi16(_mm_unpacklo_epi8(pair, zero), _mm_loadu_si128(lanes + x));
  };
  for (int x = 0; x + 4 <= end; x += 4) {
    __m128i m0 = weighed(x), m1 = weighed(x + 1), m2 = weighed(x + 2), m3 = weighed(x + 3);
    __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1));
    __m128i s23 = _mm_add_epi16(_mm_unpacklo_epi64(m2, m3), _mm_unpackhi_epi64(m2, m3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_packus_epi16(_mm_srli_epi16(s01, 8), _mm_srli_epi16(s23, 8)));
  }
}
#endif

// Columns [from, width) of a row scaled across, a pixel at a time.
void plain_across(const std::uint32_t* row, const ScaleTap* columns, int from, int width, std::uint32_t* out) {
  for (int x = from; x < width; ++x) {
    const ScaleTap& c = columns[x];
    out[x] = c.weight == 0 ? row[c.first] : mix_pixels(row[c.first], row[c.second], c.weight);
  }
}

// Two rows already scaled across mixed into one picture row: `weight` parts
// of 256 of `below`; a plain copy of `above` when `weight` is 0.
void mix_rows(const std::uint32_t* above, const std::uint32_t* below, int weight, int width, std::uint32_t* out) {
  if (weight == 0) {
    std::memcpy(out, above, static_cast<std::size_t>(width) * 4);
    return;
  }
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each byte widened to sixteen bits: 255 * 256 still fits.
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
  const __m128i v = _mm_set1_epi16(static_cast<short>(256 - weight));
  for (; x + 4 <= width; x += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + x));
    __m128i low =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), v), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w));
    __m128i high =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), v), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
  }
#endif
  for (; x < width; ++x) out[x] = mix_pixels(above[x], below[x], weight);
}

}  // namespace

void scale_picture_rows(const PictureScaling& s, int top, int end) {
  if (top >= end || s.width <= 0) return;
  std::uint32_t* rows_across = s.scratch;
  // The leading columns whose two pixels can be read as one word: their
  // second pixel follows the first (or is the first, weighed 0), and the
  // first does not end the row.
  int paired = 0;
  while (paired < s.width && s.columns[paired].first < s.frame_width - 1 &&
         s.columns[paired].second - s.columns[paired].first <= 1 &&
         (s.columns[paired].second > s.columns[paired].first || s.columns[paired].weight == 0))
    ++paired;
#if defined(__SSE2__)
  auto* lanes = reinterpret_cast<__m128i*>(s.scratch + 2 * static_cast<std::ptrdiff_t>(s.width));
  make_lane_weights(s.columns, s.width, lanes);
  paired -= paired % 4;
#else
  paired = 0;
#endif
  // Two frame rows scaled across at a time, by parity: a row tap's two rows
  // are neighbours, and the picture's rows walk down the frame.
  int held[2] = {-1, -1};
  auto across = [&](int frame_row) {
    std::uint32_t* slot = rows_across + static_cast<std::ptrdiff_t>(frame_row & 1) * s.width;
    if (held[frame_row & 1] != frame_row) {
      const std::uint32_t* row = s.frame + static_cast<std::ptrdiff_t>(frame_row) * s.frame_width;
#if defined(__SSE2__)
      sse_across(row, s.columns, lanes, paired, slot);
#endif
      plain_across(row, s.columns, paired, s.width, slot);
      held[frame_row & 1] = frame_row;
    }
    return slot;
  };
  for (int y = top; y < end; ++y) {
    const ScaleTap& tap = s.rows[y];
    const std::uint32_t* above = across(tap.first);
    const std::uint32_t* below = tap.weight == 0 ? above : across(tap.second);
    mix_rows(above, below, tap.weight, s.width, s.picture + y * s.pitch);
  }
}
