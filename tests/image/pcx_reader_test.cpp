// The PCX reader fed from memory: the size from the right and bottom edges,
// the run-length stream, the palette at the end and short files.
#include <gtest/gtest.h>

#include "image/readers.h"
#include "support/image_fixtures.h"

namespace {

using image_test::Bytes;
using image_test::Ending;
using image_test::make_pcx;
using image_test::run_load;

// Handed to each read only as the file's path, written with a backslash separator.
constexpr const char* PATH = "images\\test.pcx";

// With right edge 319 and bottom edge 199 the picture is 320 x 200 for both left edges: the width
// is the right edge plus one. If the left edge were subtracted, left 10 would give 310.
TEST(PcxReader, TakesTheSizeFromTheRightAndBottomEdgesWhateverTheLeftEdge) {
  for (unsigned left : {0u, 10u}) {
    Bytes file = make_pcx(319, 199, {}, Bytes(768), left);
    Image image;
    pcx_reader.read(file.data(), file.size(), image, PATH);
    EXPECT_EQ(image.width, 320) << "left edge " << left;
    EXPECT_EQ(image.height, 200) << "left edge " << left;
    EXPECT_EQ(image.bits_per_pixel, 8);
  }
}

// The stream that follows the header, and the bytes the decoded picture should start with.
struct RunCase {
  const char* name;
  unsigned width, height;
  Bytes data;
  Bytes pixels;
};

class PcxRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(PcxRuns, DecodesOneContinuousStream) {
  const RunCase& c = GetParam();
  // make_pcx takes the right and bottom edges, so each size is passed less one. The 0xEE palette
  // keeps palette bytes apart from the small pixel values the cases decode.
  Bytes file = make_pcx(c.width - 1, c.height - 1, c.data, Bytes(768, 0xEE));
  Image image;
  pcx_reader.read(file.data(), file.size(), image, PATH);
  EXPECT_EQ(image_test::pixel_bytes(image, c.pixels.size()), c.pixels);
}

// Only bytes above 192 start a run of byte - 192 copies of the next byte: 193 gives 1, 255 gives
// 63, and 192 is a plain pixel. Runs ignore row ends. In RunPastTheEnd, 4 x 2 holds 8 pixels: 195
// 9 gives three 9s, 200 3 fills the remaining five with 3, and 77 is never used.
INSTANTIATE_TEST_SUITE_P(
    Streams, PcxRuns,
    ::testing::Values(RunCase{"Literals", 3, 1, {5, 192, 7}, {5, 192, 7}}, RunCase{"RunOfOne", 1, 1, {193, 7}, {7}},
                      RunCase{"RunOf63", 63, 1, {255, 7}, Bytes(63, 7)},
                      RunCase{"RunValueAbove192", 8, 1, {200, 250}, Bytes(8, 250)},
                      RunCase{"RunCarriesIntoTheNextRow", 2, 2, {196, 5}, Bytes(4, 5)},
                      // 3 pixels, then a run of 8 clipped at the buffer's end.
                      RunCase{"RunPastTheEnd", 4, 2, {195, 9, 200, 3, 77}, {9, 9, 9, 3, 3, 3, 3, 3}},
                      RunCase{"OnePixel", 1, 1, {42}, {42}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// The 2 x 1 picture has the marker byte 99 before the palette, and the palette still loads: only
// the last 768 bytes are taken.
TEST(PcxReader, TakesThePaletteFromTheLast768BytesWhateverPrecedesThem) {
  Bytes palette = image_test::byte_pattern(768, 50);
  Bytes file = make_pcx(1, 0, {1, 2}, palette, 0, /*marker=*/99);
  Image image;
  pcx_reader.read(file.data(), file.size(), image, PATH);
  ASSERT_NE(image.palette, nullptr);
  EXPECT_EQ(Bytes(image.palette.get(), image.palette.get() + 768), palette);
}

TEST(PcxReader, AFileShorterThanItsPaletteLoadsWithZeros) {
  // Header, then the single code byte 3 for a 4 x 1 picture, and nothing else.
  Bytes file = make_pcx(3, 0, {3}, {});
  file.pop_back();  // no palette marker either
  Image image;
  // run_load reports whether the read ended the process, which a failed load does.
  Ending ending = run_load([&] { pcx_reader.read(file.data(), file.size(), image, PATH); });
  ASSERT_FALSE(ending.process_ended) << ending.error_output;
  // The code byte 3 is below 193, so it is the first pixel; the three pixels with no data are 0.
  EXPECT_EQ(image_test::pixel_bytes(image, 4), (Bytes{3, 0, 0, 0}));
  ASSERT_NE(image.palette, nullptr);
  EXPECT_EQ(Bytes(image.palette.get(), image.palette.get() + 768), Bytes(768, 0));

  // Shorter than the header: a 1 x 1 picture of 0.
  Bytes tiny = {10, 5, 1, 8};
  // The same image is read into again. Its four bytes leave the edge fields unread, so they count
  // as 0 and give 1 x 1.
  pcx_reader.read(tiny.data(), tiny.size(), image, PATH);
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image_test::pixel_bytes(image, 1), Bytes{0});
}

// The right and bottom edges of the header, and whether the read should succeed.
struct SizeCase {
  unsigned right, bottom;
  bool loads;
};

class PcxSizeLimit : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PcxSizeLimit, RefusesMoreThan4096x4096Pixels) {
  const SizeCase& c = GetParam();
  Bytes file = make_pcx(c.right, c.bottom, {}, Bytes(768));
  Image image;
  Ending ending = run_load([&] { pcx_reader.read(file.data(), file.size(), image, PATH); });
  if (c.loads) {
    EXPECT_FALSE(ending.process_ended) << ending.error_output;
  } else {
    // A refused size ends the process with exit code 1 and one error, before any pixel buffer is
    // kept.
    EXPECT_EQ(ending.exit_code, 1);
    EXPECT_EQ(ending.errors, std::vector<std::string>{"could not load image"});
    EXPECT_EQ(image.pixels, nullptr);
  }
}

// Edges 4095, 4095 give exactly 4096 x 4096 and load. Edges 4096, 4095 give 4097 x 4096 and are
// refused, like the largest 16-bit edges.
INSTANTIATE_TEST_SUITE_P(Sizes, PcxSizeLimit,
                         ::testing::Values(SizeCase{65535, 65535, false}, SizeCase{4096, 4095, false},
                                           SizeCase{4095, 4095, true}));

}  // namespace
