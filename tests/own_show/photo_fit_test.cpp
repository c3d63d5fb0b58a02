// Photographs made into slide photographs: the EXIF orientation in all eight
// values and the time a picture was taken, the centre crop to 4 : 3, a
// downscale that averages areas, and the pictures the project's own readers
// do not take (CMYK JPEG, PNG, WebP).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "exif.h"
#include "own_show/photo_formats.h"
#include "own_show/show_source_fixture.h"
#include "photo_fit.h"

using namespace own_show_fixture;

namespace {

RgbPicture as_picture(const Rgb8Picture& p) { return {p.width, p.height, p.rgb}; }

// How far the pixel at (x, y) is from `c`, the largest channel difference.
int distance(const RgbPicture& p, int x, int y, Rgb8 c) {
  const std::uint8_t* q = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
  return std::max({std::abs(q[0] - c.r), std::abs(q[1] - c.g), std::abs(q[2] - c.b)});
}

// The fitted 320 x 240 picture shows the four quarters `q`: checked over a
// block in the middle of each quarter.
void expect_quarters(const RgbPicture& fitted, const Rgb8 q[4], int tolerance) {
  ASSERT_EQ(fitted.width, 320);
  ASSERT_EQ(fitted.height, 240);
  for (int i = 0; i < 4; ++i) {
    int cx = 80 + 160 * (i % 2), cy = 60 + 120 * (i / 2), worst = 0;
    for (int y = cy - 40; y <= cy + 40; y += 4)
      for (int x = cx - 60; x <= cx + 60; x += 4) worst = std::max(worst, distance(fitted, x, y, q[i]));
    EXPECT_LE(worst, tolerance) << "quarter " << i;
  }
}

// The same for the quarters of photograph k.
void expect_quarters(const RgbPicture& fitted, int k, int tolerance) {
  Rgb8 q[4];
  quarter_colours(k, q);
  SCOPED_TRACE("photograph " + std::to_string(k));
  expect_quarters(fitted, q, tolerance);
}

}  // namespace

TEST(PhotoFit, EachOrientationStandsThePictureUpright) {
  const Rgb8Picture up = upright_photo(8);  // 120 x 90, not square, so turns show
  for (int o = 1; o <= 8; ++o) {
    RgbPicture upright = apply_orientation(as_picture(stored_for(up, o)), o);
    EXPECT_EQ(upright.width, up.width) << o;
    EXPECT_EQ(upright.height, up.height) << o;
    EXPECT_TRUE(upright.rgb == up.rgb) << "orientation " << o;
  }
}

TEST(PhotoFit, ReadsTheOrientationFromEitherByteOrderAndIgnoresBrokenSegments) {
  const Rgb8Picture p = upright_photo(9);
  for (int o = 1; o <= 8; ++o)
    for (bool little : {false, true}) EXPECT_EQ(exif_orientation(jpeg_file(p, o, little)), o) << o << little;
  EXPECT_EQ(exif_orientation(jpeg_file(p)), 1);
  // The tag cut off after its type, and an IFD offset far past the segment.
  std::vector<std::uint8_t> cut = jpeg_file(p, 6, false);
  std::vector<std::uint8_t> far = cut;
  std::size_t app1 = 0;
  while (!(cut[app1] == 0xFF && cut[app1 + 1] == 0xE1)) ++app1;
  cut[app1 + 2] = 0, cut[app1 + 3] = 2 + 6 + 8 + 2 + 12 + 4;  // segment length ends in the second entry
  EXPECT_EQ(exif_orientation(cut), 1);
  far[app1 + 4 + 6 + 4] = 0x7F;  // IFD0 offset 0x7F000008
  EXPECT_EQ(exif_orientation(far), 1);
}

TEST(PhotoFit, EveryShapeAndOrientationBecomesTheCentreAtThreeHundredTwentyByTwoForty) {
  for (int k = 0; k < 10; ++k) {
    PhotoSpec s = photo_spec(k);
    int o = s.orientation == 0 ? 1 : s.orientation;
    RgbPicture fitted;
    std::string why;
    ASSERT_TRUE(fit_photograph(jpeg_file(stored_for(upright_photo(k), o), s.orientation, s.little_endian_exif), 320,
                               240, fitted, why))
        << why;
    expect_quarters(fitted, k, 12);
  }
}

TEST(PhotoFit, ShrinkingAveragesEveryPixelItCovers) {
  // One-pixel stripes: a nearest-pixel shrink would keep only one colour.
  RgbPicture stripes{640, 480, std::vector<std::uint8_t>(640 * 480 * 3)};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      for (int c = 0; c < 3; ++c) stripes.rgb[(static_cast<std::size_t>(y) * 640 + x) * 3 + c] = x % 2 ? 255 : 0;
  RgbPicture half = resample(stripes, 320, 240);
  for (std::size_t i = 0; i < half.rgb.size(); ++i) ASSERT_NEAR(half.rgb[i], 128, 1) << i;

  // A step of 3.125 source pixels per slide pixel: slide pixel 0 covers
  // three white columns and an eighth of a black one.
  RgbPicture edge{1000, 3, std::vector<std::uint8_t>(1000 * 3 * 3, 255)};
  for (int y = 0; y < 3; ++y)
    for (int x = 3; x < 1000; ++x)
      for (int c = 0; c < 3; ++c) edge.rgb[(static_cast<std::size_t>(y) * 1000 + x) * 3 + c] = 0;
  RgbPicture small = resample(edge, 320, 1);
  EXPECT_NEAR(small.rgb[0], 255.0 * 3 / 3.125, 1);
  EXPECT_EQ(small.rgb[3], 0);
}

TEST(PhotoFit, ACmykJpegIsReadWithItsInkInvertedAsAdobeWritesIt) {
  // Quarters in CMYK, stored inverted (255 is no ink), as Adobe's marker says.
  const Rgb8Picture up = upright_photo(0);
  std::vector<std::uint8_t> cmyk;
  for (std::size_t i = 0; i < up.rgb.size(); i += 3) {
    int r = up.rgb[i], g = up.rgb[i + 1], b = up.rgb[i + 2];
    int k = 255 - std::max({r, g, b});
    int scale = std::max(1, 255 - k);
    for (int v : {r, g, b}) cmyk.push_back(static_cast<std::uint8_t>(255 - (255 - k - v) * 255 / scale));
    cmyk.push_back(static_cast<std::uint8_t>(255 - k));
  }
  std::vector<std::uint8_t> file =
      fixture::encode_jpeg(static_cast<unsigned>(up.width), static_cast<unsigned>(up.height), 4, JCS_CMYK, cmyk);

  RgbPicture fitted;
  std::string why;
  ASSERT_TRUE(fit_photograph(file, 320, 240, fitted, why)) << why;
  expect_quarters(fitted, 0, 12);
}

TEST(PhotoFit, APngIsReadAndItsTransparentPartsLieOnWhite) {
  Rgb8Picture up = upright_photo(3);  // 80 x 40, its sides cropped away
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < up.rgb.size(); i += 3) {
    rgba.insert(rgba.end(), {up.rgb[i], up.rgb[i + 1], up.rgb[i + 2], 255});
  }
  // The bottom right quarter transparent: it starts at column 13 + 53 / 2.
  for (int y = 20; y < 40; ++y)
    for (int x = 39; x < 80; ++x) rgba[(static_cast<std::size_t>(y) * 80 + x) * 4 + 3] = 0;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 80;
  image.height = 40;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::vector<std::uint8_t> file(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr));

  RgbPicture fitted;
  std::string why;
  ASSERT_TRUE(fit_photograph(file, 320, 240, fitted, why)) << why;
  Rgb8 q[4];
  quarter_colours(3, q);
  q[3] = {255, 255, 255};
  expect_quarters(fitted, q, 2);
}

TEST(PhotoFit, WhatIsNoPictureIsRefusedWithAReason) {
  std::vector<std::uint8_t> whole = jpeg_file(upright_photo(8));
  const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
      {{'h', 'e', 'l', 'l', 'o'}, "not a JPEG, PNG, HEIC or WebP picture"},
      {std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size()) / 2),
       "a JPEG that ends before its picture does"},
      {{0xFF, 0xD8, 0xFF, 0xD9}, "not a readable JPEG"},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}, "not a readable PNG"},
  };
  for (const auto& c : cases) {
    RgbPicture fitted;
    std::string why;
    EXPECT_FALSE(fit_photograph(c.first, 320, 240, fitted, why));
    EXPECT_EQ(why.rfind(c.second, 0), 0u) << why;
  }
}

TEST(PhotoFit, ReadsWhenAPictureWasTaken) {
  const Rgb8Picture p = upright_photo(0);
  std::vector<std::uint8_t> no_clock = jpeg_taken_at(p, "0000:00:00 00:00:00");  // a camera without a clock
  std::vector<std::uint8_t> cut = jpeg_taken_at(p, "2025:06:12 07:15:00");
  cut[5] = static_cast<std::uint8_t>(cut[5] - 10);  // the segment ends inside the date
  const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
      {jpeg_taken_at(p, "2025:06:12 07:15:00"), "2025:06:12 07:15:00"},
      {jpeg_file(p, 6, true), ""},
      {no_clock, ""},
      {cut, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(photo_exif(c.first).date_taken, c.second);
}

// Decoded at a quarter of its size while it is read, a camera-sized WebP
// still fits as the same picture in JPEG does at its full size.
TEST(PhotoFit, ALargeWebpIsDecodedSmallerAndFitsAsTheSameJpegDoes) {
  Rgb8Picture large{1600, 1200, std::vector<std::uint8_t>(1600 * 1200 * 3)};
  std::uint32_t seed = 99;
  for (std::size_t i = 0; i < large.rgb.size(); i += 3) {
    const int x = static_cast<int>(i / 3 % 1600), y = static_cast<int>(i / 3 / 1600);
    seed = seed * 1664525u + 1013904223u;
    const int grain = static_cast<int>(seed >> 28) - 8;
    large.rgb[i] = static_cast<std::uint8_t>(std::clamp(x / 8 + grain, 0, 255));
    large.rgb[i + 1] = static_cast<std::uint8_t>(std::clamp(y / 6 + grain, 0, 255));
    large.rgb[i + 2] = static_cast<std::uint8_t>(std::clamp((x / 40 + y / 40) % 2 * 200 + grain, 0, 255));
  }
  RgbPicture from_webp, from_jpeg;
  std::string why;
  ASSERT_TRUE(fit_photograph(webp_file(large), 320, 240, from_webp, why)) << why;
  ASSERT_TRUE(fit_photograph(jpeg_file(large, 0, false, 92), 320, 240, from_jpeg, why)) << why;
  double sum = 0;
  for (std::size_t i = 0; i < from_jpeg.rgb.size(); ++i) sum += std::abs(from_webp.rgb[i] - from_jpeg.rgb[i]);
  EXPECT_LE(sum / from_jpeg.rgb.size(), 3);
}
