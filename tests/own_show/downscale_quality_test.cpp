// The downscale against a reference: pixman's separable Lanczos-3 filter,
// a high-quality resize made by a library other than ours. A detailed
// picture (soft shading, hard edges, pixel-fine grain) shrunk both ways
// must agree closely; a nearest-pixel shrink would be far off on the grain.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "own_show/show_source_fixture.h"
#include "photo_fit.h"

namespace {

// A picture with the detail of a photograph, 0xRRGGBB pixels and RGB rows.
struct Detailed {
  // xrgb packs each pixel as 0xRRGGBB for pixman, and rgb holds the same values as three bytes per
  // pixel, row after row, for resample. detailed_picture fills both from one set of clamped
  // values, so they always show the same picture.
  std::vector<std::uint32_t> xrgb;
  RgbPicture rgb;
};

Detailed detailed_picture(int w, int h) {
  Detailed d;
  d.rgb = {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  d.xrgb.resize(static_cast<std::size_t>(w) * h);
  // A fixed seed makes the grain, and so the whole picture and both errors, the same on every run.
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A linear congruential step that wraps modulo 2^32 on the unsigned type.
      seed = seed * 1664525u + 1013904223u;
      // The top eight bits give 0..255, % 41 gives 0..40, and minus 20 gives grain from -20 to
      // +20; for example seed >> 24 = 100 gives 100 % 41 = 18, so the grain is -2.
      int grain = static_cast<int>(seed >> 24) % 41 - 20;
      double fx = static_cast<double>(x) / w, fy = static_cast<double>(y) / h;
      // The width is cut into 7 columns and the height into 5 rows, and block is true where their
      // parities match: a checkerboard with hard edges.
      bool block = static_cast<int>(fx * 7) % 2 == static_cast<int>(fy * 5) % 2;
      // Red is smooth sine-cosine shading with full grain, green is a vertical ramp plus 50 inside
      // blocks with half the grain, and blue is a ramp falling from 160 to 80 across the width.
      int v[3] = {static_cast<int>(120 + 70 * std::sin(fx * 9) * std::cos(fy * 5)) + grain,
                  static_cast<int>(90 + 60 * fy + (block ? 50 : 0)) + grain / 2,
                  static_cast<int>(160 - 80 * fx) + grain};
      std::uint32_t px = 0;
      for (int c = 0; c < 3; ++c) {
        std::uint8_t b = static_cast<std::uint8_t>(std::min(255, std::max(0, v[c])));
        d.rgb.rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c] = b;
        // Shifting in R, then G, then B leaves 0x00RRGGBB, the layout of PIXMAN_x8r8g8b8 with its
        // top byte unused.
        px = px << 8 | b;
      }
      d.xrgb[static_cast<std::size_t>(y) * w + x] = px;
    }
  return d;
}

// pixman's Lanczos-3 resize of `src` (w x h) to 320 x 240.
std::vector<std::uint32_t> reference_resize(std::vector<std::uint32_t>& src, int w, int h) {
  std::vector<std::uint32_t> out(320 * 240);
  // Both images wrap the existing vectors, so pixman writes the result straight into out; the
  // stride is 4 bytes per pixel.
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, src.data(), w * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, 320, 240, out.data(), 320 * 4);
  // The transform maps destination coordinates to source coordinates, so each scale is source over
  // destination: 1600 / 320 = 5 in the first test.
  const double sx = w / 320.0, sy = h / 240.0;
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(s, &t);
  // PAD repeats the edge pixels, so kernel taps past the border read the edge colour.
  pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
  int n = 0;
  // Impulse reconstruction with Lanczos-3 sampling, widened by sx and sy to cover each destination
  // pixel's footprint; 4 subsample bits give 16 filter phases, and n receives the number of
  // fixed-point values.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(&n, pixman_double_to_fixed(sx),
                                                                      pixman_double_to_fixed(sy), PIXMAN_KERNEL_IMPULSE,
                                                                      PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LANCZOS3,
                                                                      PIXMAN_KERNEL_LANCZOS3, 4, 4);
  pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, 320, 240);
  // pixman_image_set_filter keeps its own copy of the parameters, so the array can be freed here.
  std::free(params);
  pixman_image_unref(s);
  pixman_image_unref(d);
  return out;
}

// Mean absolute difference per channel, in levels of 255.
double mean_error(const RgbPicture& ours, const std::vector<std::uint32_t>& reference) {
  double sum = 0;
  for (std::size_t i = 0; i < reference.size(); ++i)
    for (int c = 0; c < 3; ++c)
      sum += std::abs(static_cast<int>(ours.rgb[i * 3 + c]) - static_cast<int>(reference[i] >> (16 - 8 * c) & 0xFF));
  // Each pixel adds three channels, so for example a total of 460800 over 76800 pixels gives 2.0.
  return sum / (reference.size() * 3.0);
}

}  // namespace

TEST(DownscaleQuality, CloseToALanczosResizeAndFarFromNearestPixels) {
  // Shrinking 1600 x 1200 to 320 x 240 is exactly 5 in each direction, so each slide pixel covers
  // a 5 x 5 block.
  Detailed d = detailed_picture(1600, 1200);
  std::vector<std::uint32_t> reference = reference_resize(d.xrgb, 1600, 1200);

  const double ours = mean_error(resample(d.rgb, 320, 240), reference);
  RgbPicture nearest{320, 240, std::vector<std::uint8_t>(320 * 240 * 3)};
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      for (int c = 0; c < 3; ++c)
        nearest.rgb[(static_cast<std::size_t>(y) * 320 + x) * 3 + c] =
            d.rgb.rgb[(static_cast<std::size_t>(y * 5 + 2) * 1600 + x * 5 + 2) * 3 + c];
  const double nearest_error = mean_error(nearest, reference);
  std::printf("mean error against Lanczos-3: area average %.2f, nearest pixel %.2f (levels of 255)\n", ours,
              nearest_error);
  EXPECT_LT(ours, 2.0);
  // A single sample keeps the full ±20 grain that averaging removes, so nearest must be at least
  // three times worse.
  EXPECT_GT(nearest_error, 3 * ours);
}

TEST(DownscaleQuality, ACameraSizedJpegFitsCloseToTheReferenceOfItsFullPicture) {
  // 4000 x 3000, read by libjpeg at an eighth of its size before averaging.
  Detailed d = detailed_picture(4000, 3000);
  own_show_fixture::Rgb8Picture stored{4000, 3000, d.rgb.rgb};
  std::vector<std::uint8_t> file = own_show_fixture::jpeg_file(stored, 0, false, 92);
  RgbPicture decoded, fitted;
  std::string why;
  ASSERT_TRUE(decode_photograph(file, decoded, why)) << why;
  // The reference is built from the decoded full-size picture, not from d, so JPEG loss is left
  // out and only the reduced decode and averaging are measured.
  for (std::size_t i = 0; i < d.xrgb.size(); ++i)
    d.xrgb[i] = static_cast<std::uint32_t>(decoded.rgb[i * 3]) << 16 | decoded.rgb[i * 3 + 1] << 8 |
                decoded.rgb[i * 3 + 2];
  std::vector<std::uint32_t> reference = reference_resize(d.xrgb, 4000, 3000);
  // fit_photograph starts again from the file bytes, not from decoded.
  ASSERT_TRUE(fit_photograph(file, 320, 240, fitted, why)) << why;
  const double error = mean_error(fitted, reference);
  std::printf("4000 x 3000 JPEG: mean error against Lanczos-3 of the full picture %.2f (levels of 255)\n", error);
  EXPECT_LT(error, 2.0);
}
