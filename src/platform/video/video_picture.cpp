// Sharp scaling and the BT.709 conversion into yuv420p, two picture rows at a time.
#include "platform/video/video_picture.h"

#include <algorithm>
#include <cstring>

namespace {

// BT.709: luma weights of red and blue (green is the rest), and the limited
// range's 219 steps of luma and 224 of chroma for 255 of each colour.
constexpr double KR = 0.2126, KB = 0.0722, KG = 1.0 - KR - KB;
// Values are carried as integers scaled by 2^16, so each product keeps sixteen bits of fraction
// until the final shift.
constexpr double LUMA_SCALE = 219.0 / 255.0, CHROMA_SCALE = 224.0 / 255.0;
constexpr int FRACTION_BITS = 16;

// Rounds half away from zero into fixed point: fixed(0.5) is 32768.5 before truncation, so 32768.
constexpr int fixed(double v) { return static_cast<int>(v * (1 << FRACTION_BITS) + (v < 0 ? -0.5 : 0.5)); }

// The three luma weights add up to about 219/255 of 2^16, so white (255, 255, 255) gives 219
// steps, plus 16 from the offset, which is 235.
constexpr int Y_R = fixed(LUMA_SCALE * KR), Y_G = fixed(LUMA_SCALE * KG), Y_B = fixed(LUMA_SCALE * KB);
// Each chroma row's weights add up to about zero, so any grey gives 128 from the offset alone; the
// blue weight of Cb and the red weight of Cr are 112/255.
constexpr int CB_R = fixed(-CHROMA_SCALE * KR / (2 * (1 - KB))), CB_G = fixed(-CHROMA_SCALE * KG / (2 * (1 - KB))),
              CB_B = fixed(CHROMA_SCALE * 0.5);
constexpr int CR_R = fixed(CHROMA_SCALE * 0.5), CR_G = fixed(-CHROMA_SCALE * KG / (2 * (1 - KR))),
              CR_B = fixed(-CHROMA_SCALE * KB / (2 * (1 - KR)));
// Half a step is added so that the shift rounds to nearest instead of truncating.
constexpr int LUMA_OFFSET = (16 << FRACTION_BITS) + (1 << (FRACTION_BITS - 1));
// Chroma is worked out from the sum of four pixels, so two more bits go.
constexpr int CHROMA_OFFSET = (128 << (FRACTION_BITS + 2)) + (1 << (FRACTION_BITS + 1));

// Reads a channel of a 0x00RRGGBB pixel; the top byte is masked off and never used.
inline int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFFu); }
inline int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFFu); }
inline int blue(std::uint32_t p) { return static_cast<int>(p & 0xFFu); }

inline std::uint8_t luma(std::uint32_t p) {
  // The weights are positive and the offset is added, so the sum never goes negative before the
  // shift; black gives 16.
  return static_cast<std::uint8_t>((Y_R * red(p) + Y_G * green(p) + Y_B * blue(p) + LUMA_OFFSET) >> FRACTION_BITS);
}

// Converts two scaled rows of `width` (even) pixels into two luma rows and
// one row of each chroma plane.
void convert_row_pair(const std::uint32_t* upper, const std::uint32_t* lower, int width, std::uint8_t* luma_upper,
                      std::uint8_t* luma_lower, std::uint8_t* cb, std::uint8_t* cr) {
  // Every pixel gets its own luma sample; only the chroma is shared.
  for (int x = 0; x < width; ++x) {
    luma_upper[x] = luma(upper[x]);
    luma_lower[x] = luma(lower[x]);
  }
  // `width` must be even, since each step reads pixels x and x + 1.
  for (int x = 0; x < width; x += 2) {
    std::uint32_t a = upper[x], b = upper[x + 1], c = lower[x], d = lower[x + 1];
    int r = red(a) + red(b) + red(c) + red(d);
    int g = green(a) + green(b) + green(c) + green(d);
    int bl = blue(a) + blue(b) + blue(c) + blue(d);
    // Each channel sum runs from 0 to 1020, and shifting by 18 both divides by four and drops the
    // fixed-point fraction: four grey pixels give 128.
    cb[x / 2] = static_cast<std::uint8_t>((CB_R * r + CB_G * g + CB_B * bl + CHROMA_OFFSET) >> (FRACTION_BITS + 2));
    cr[x / 2] = static_cast<std::uint8_t>((CR_R * r + CR_G * g + CR_B * bl + CHROMA_OFFSET) >> (FRACTION_BITS + 2));
  }
}

// Scales `count` pixels of picture row `t` (of the rect) from column `from` on.
void scale_picture_row(const VideoPicture& picture, const std::uint32_t* frame, int t, int from, int count,
                       std::uint32_t* out) {
  // The tap names the two frame rows to blend and their weight; scale_row does the blending.
  const ScaleTap& tap = picture.rows[static_cast<std::size_t>(t)];
  const std::uint32_t* above = frame + static_cast<std::size_t>(tap.first) * picture.frame_width;
  const std::uint32_t* below = frame + static_cast<std::size_t>(tap.second) * picture.frame_width;
  // Starting `from` columns into the taps lets only a changed span of the row be scaled.
  scale_row(above, below, tap.weight, picture.columns.data() + from, count, out);
}

// The picture pixels along one axis whose taps read frame pixels [first,
// end): [*from, *to), widened to even ends (chroma covers pairs); empty
// when none does.
void reach(const std::vector<ScaleTap>& taps, int first, int end, int* from, int* to) {
  *from = 0;
  *to = 0;
  // The loop scans every tap, because the taps that touch a range need not sit next to each other.
  int count = static_cast<int>(taps.size()), lowest = -1, highest = -1;
  for (int t = 0; t < count; ++t) {
    const ScaleTap& tap = taps[static_cast<std::size_t>(t)];
    // A zero weight means the second row adds nothing, so it does not count as read.
    bool reads = (tap.first >= first && tap.first < end) ||
                 (tap.weight != 0 && tap.second >= first && tap.second < end);
    if (!reads) continue;
    if (lowest < 0) lowest = t;
    highest = t;
  }
  // No tap reads the range, so [0, 0) stays.
  if (lowest < 0) return;
  *from = lowest & ~1;
  *to = std::min(count, (highest + 2) & ~1);
}

}  // namespace

// Feeds one pixel as four equal samples, so that it goes through the same chroma sums as
// convert_row_pair.
YuvColour yuv_of(std::uint32_t rgb) {
  int r = red(rgb), g = green(rgb), b = blue(rgb);
  // The chroma formulas take four pixels' sums: one pixel four times.
  return YuvColour{luma(rgb), (CB_R * 4 * r + CB_G * 4 * g + CB_B * 4 * b + CHROMA_OFFSET) >> (FRACTION_BITS + 2),
                   (CR_R * 4 * r + CR_G * 4 * g + CR_B * 4 * b + CHROMA_OFFSET) >> (FRACTION_BITS + 2)};
}

VideoPicture make_video_picture(int width, int height, int frame_width, int frame_height) {
  VideoPicture picture{};
  picture.width = width;
  picture.height = height;
  picture.frame_width = frame_width;
  picture.frame_height = frame_height;
  PictureRect rect = fit_picture(width, height, frame_width, frame_height);
  // Chroma covers 2 x 2 pixels: the picture starts and ends on even pixels.
  rect.x &= ~1;
  rect.y &= ~1;
  rect.width &= ~1;
  rect.height &= ~1;
  picture.rect = rect;
  // Clamped at 0, so a rect with no size gives empty tap tables instead of a negative count.
  picture.columns.resize(static_cast<std::size_t>(std::max(rect.width, 0)));
  picture.rows.resize(static_cast<std::size_t>(std::max(rect.height, 0)));
  if (rect.width > 0 && rect.height > 0) {
    make_scale_taps(frame_width, rect.width, rect.factor, picture.columns.data());
    make_scale_taps(frame_height, rect.height, rect.factor, picture.rows.data());
  }
  // Holds two scaled rows of rect.width pixels each: upper and lower.
  picture.scratch.resize(2 * picture.columns.size());
  return picture;
}

void clear_video_picture(const VideoPicture& picture, const YuvPlanes& planes) {
  // yuv_of(0) works out to luma 16 and chroma 128 from the offsets alone.
  YuvColour black = yuv_of(0);
  for (int y = 0; y < picture.height; ++y)
    std::memset(planes.data[0] + static_cast<std::ptrdiff_t>(y) * planes.stride[0], black.y,
                static_cast<std::size_t>(picture.width));
  // The chroma planes have half the rows and half the columns, which relies on the video's even
  // size.
  for (int y = 0; y < picture.height / 2; ++y) {
    std::memset(planes.data[1] + static_cast<std::ptrdiff_t>(y) * planes.stride[1], black.cb,
                static_cast<std::size_t>(picture.width / 2));
    std::memset(planes.data[2] + static_cast<std::ptrdiff_t>(y) * planes.stride[2], black.cr,
                static_cast<std::size_t>(picture.width / 2));
  }
}

FrameArea changed_area(const std::uint32_t* now, const std::uint32_t* before, int width, int height) {
  auto row = [width](const std::uint32_t* pixels, int y) { return pixels + static_cast<std::size_t>(y) * width; };
  auto same = [&](int y) { return std::memcmp(row(now, y), row(before, y), width * sizeof(std::uint32_t)) == 0; };
  // Left starts at `width` and right at 0, so the first row that differs sets both through min and
  // max.
  FrameArea area{width, 0, 0, height};
  while (area.top < area.bottom && same(area.top)) ++area.top;
  while (area.bottom > area.top && same(area.bottom - 1)) --area.bottom;
  // Every row is the same, so an empty area comes back.
  if (area.top == area.bottom) return FrameArea{0, 0, 0, 0};
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint32_t *a = row(now, y), *b = row(before, y);
    int left = 0, right = width;
    while (left < right && a[left] == b[left]) ++left;
    while (right > left && a[right - 1] == b[right - 1]) --right;
    // A row inside the span may match entirely; then left equals right and it leaves the columns
    // alone.
    if (left < right) area.left = std::min(area.left, left), area.right = std::max(area.right, right);
  }
  return area;
}

void draw_video_picture(VideoPicture& picture, const std::uint32_t* frame, const FrameArea& changed,
                        const YuvPlanes& planes) {
  const PictureRect& rect = picture.rect;
  int first_row = 0, end_row = 0, first_column = 0, end_column = 0;
  // Turns the changed frame rows and columns into the even-ended span of picture rows and columns
  // that read them.
  reach(picture.rows, changed.top, changed.bottom, &first_row, &end_row);
  reach(picture.columns, changed.left, changed.right, &first_column, &end_column);
  const int width = end_column - first_column;
  // No column reads the change; when no row does, the loop below runs zero times.
  if (width <= 0) return;
  std::uint32_t* upper = picture.scratch.data();
  // The scratch buffer is two rect.width rows long, so `lower` starts right after `upper`.
  std::uint32_t* lower = upper + rect.width;
  // first_row and end_row are even and end_row is at most rect.height, which is even, so row t + 1
  // is always inside the rect.
  for (int t = first_row; t < end_row; t += 2) {
    scale_picture_row(picture, frame, t, first_column, width, upper);
    scale_picture_row(picture, frame, t + 1, first_column, width, lower);
    // rect.x, rect.y, first_column and t are all even, so halving x and y hits the chroma sample
    // of exactly this pixel pair.
    int x = rect.x + first_column, y = rect.y + t;
    std::uint8_t* luma_upper = planes.data[0] + static_cast<std::ptrdiff_t>(y) * planes.stride[0] + x;
    std::uint8_t* luma_lower = luma_upper + planes.stride[0];
    std::uint8_t* cb = planes.data[1] + static_cast<std::ptrdiff_t>(y / 2) * planes.stride[1] + x / 2;
    std::uint8_t* cr = planes.data[2] + static_cast<std::ptrdiff_t>(y / 2) * planes.stride[2] + x / 2;
    convert_row_pair(upper, lower, width, luma_upper, luma_lower, cb, cr);
  }
}
