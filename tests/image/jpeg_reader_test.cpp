// The JPEG reader on files encoded here with libjpeg: the conversion to
// blue, green, red, 0, greyscale, row order, the fatal error box and the
// failures that show none.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bare_jpeg.h"
#include "image/jpeg_reader.h"
#include "image/readers.h"
#include "support/image_fixtures.h"
#include "support/jpeg_scan_floods.h"

namespace {

using image_test::Bytes;
using image_test::encode_jpeg;
using image_test::Ending;
using image_test::run_load;
using image_test::ScratchFolder;

// Samples of a picture that looks like a photograph: smooth shading with
// grain, so that libjpeg has real work to do.
Bytes photo_samples(unsigned width, unsigned height, int components) {
  // Sized before filling, and indexed directly below; std::size_t{width} makes the product wide
  // before it multiplies, so a large picture cannot wrap in unsigned arithmetic.
  Bytes samples(std::size_t{width} * height * components);
  std::uint32_t seed = 12345;
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c) {
        // A linear congruential step from a fixed seed, so every run encodes the same picture;
        // seed >> 28 keeps the top four bits as grain of 0 to 15.
        seed = seed * 1664525u + 1013904223u;
        // The ramp across x climbs c + 1 times as fast in each later component, and the sum is
        // halved. For example, width 320, x = 160, y = 0, c = 0 gives 160 * 255 / 320 = 127, then
        // 63, plus grain: 63 to 78. Larger sums wrap through the & 0xFF below.
        int value = static_cast<int>((x * (c + 1) * 255) / width + (y * 255) / height) / 2 + (seed >> 28);
        samples[(std::size_t{y} * width + x) * components + c] = static_cast<std::uint8_t>(value & 0xFF);
      }
  return samples;
}

// Two bands: the top half one colour, the bottom half another.
Bytes two_bands(unsigned width, unsigned height) {
  Bytes samples;
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      // height / 2 rounds down, so for 240 rows, rows 0 to 119 are the top band (red 220, green
      // 30, blue 30) and the rest are red 20, green 40, blue 200.
      bool top = y < height / 2;
      samples.insert(samples.end(),
                     {static_cast<std::uint8_t>(top ? 220 : 20), static_cast<std::uint8_t>(top ? 30 : 40),
                      static_cast<std::uint8_t>(top ? 30 : 200)});
    }
  return samples;
}

// The expectations do not stop the test, so the image is returned even when loading ended the run
// or showed a box; callers assert on its size before reading pixels.
Image load_jpeg_file(const Bytes& file) {
  ScratchFolder folder;
  std::string path = folder.write("picture.jpg", file);
  Image image;
  Ending ending = run_load([&] { load_image_by_extension(path.c_str(), image); });
  EXPECT_FALSE(ending.process_ended) << ending.error_output;
  EXPECT_TRUE(ending.message_boxes.empty());
  return image;
}

// Byte n counted from the least significant; byte_of(0x281E140A, 1) is 0x14.
int byte_of(std::uint32_t word, int n) { return static_cast<int>((word >> (8 * n)) & 0xFF); }

struct DecodeCase {
  const char* name;
  unsigned width, height;
  int components;
  J_COLOR_SPACE space;
};

class JpegPixels : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(JpegPixels, StoresEachDecodedPixelAsBlueGreenRedAndZero) {
  const DecodeCase& c = GetParam();
  Bytes file = encode_jpeg(c.width, c.height, c.components, c.space, photo_samples(c.width, c.height, c.components));
  // The reference is libjpeg's own decode of the same file, not the encoded samples, because JPEG
  // is lossy and the check below needs an exact match.
  Bytes decoded = bare_jpeg_samples(file.data(), file.size()).samples;
  Image image = load_jpeg_file(file);
  ASSERT_EQ(image.width, static_cast<int>(c.width));
  ASSERT_EQ(image.height, static_cast<int>(c.height));
  EXPECT_EQ(image.bits_per_pixel, 32);
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < std::size_t{c.width} * c.height; ++i) {
    const std::uint8_t* sample = decoded.data() + i * c.components;
    int red = sample[0];
    // A greyscale sample stands for all three channels.
    int green = c.components == 3 ? sample[1] : sample[0];
    int blue = c.components == 3 ? sample[2] : sample[0];
    std::uint32_t pixel = image.pixels[i];
    // Bytes 0 to 3 of each word must be blue, green, red and zero; failures are counted so that a
    // bad decode reports one number, not thousands.
    if (byte_of(pixel, 0) != blue || byte_of(pixel, 1) != green || byte_of(pixel, 2) != red || byte_of(pixel, 3) != 0)
      ++mismatches;
  }
  EXPECT_EQ(mismatches, 0u);
}

// The lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Files, JpegPixels,
                         ::testing::Values(DecodeCase{"Colour", 37, 21, 3, JCS_RGB},
                                           DecodeCase{"Greyscale", 19, 33, 1, JCS_GRAYSCALE},
                                           DecodeCase{"Photograph", 320, 240, 3, JCS_RGB},
                                           // Fewer pixels than one block of the fast conversion.
                                           DecodeCase{"OnePixel", 1, 1, 3, JCS_RGB},
                                           DecodeCase{"FivePixels", 5, 1, 3, JCS_RGB}),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(JpegReader, StoresRed200Green100Blue50AsTheBytes50_100_200_0) {
  Bytes samples;
  for (int i = 0; i < 64; ++i) samples.insert(samples.end(), {200, 100, 50});
  // The tolerance of 2 allows for the lossy round trip of one flat 8 x 8 block.
  Image image = load_jpeg_file(encode_jpeg(8, 8, 3, JCS_RGB, samples, image_test::JpegEncoding{100}));
  ASSERT_NE(image.pixels, nullptr);
  // Read as bytes, the first pixel's memory order is blue, green, red, zero.
  const std::uint8_t* bytes = image_bytes(image);
  EXPECT_NEAR(bytes[0], 50, 2);
  EXPECT_NEAR(bytes[1], 100, 2);
  EXPECT_NEAR(bytes[2], 200, 2);
  EXPECT_EQ(bytes[3], 0);
}

TEST(JpegReader, A320x240PictureIsHeldTopRowFirstAndKeepsThePalette) {
  Bytes file = encode_jpeg(320, 240, 3, JCS_RGB, two_bands(320, 240));
  ScratchFolder folder;
  std::string path = folder.write("photo.jpg", file);
  Image image;
  // A palette is set beforehand so that the pointer check below can show the JPEG reader leaves it
  // in place.
  image.palette.reset(new std::uint8_t[768]());
  const std::uint8_t* palette = image.palette.get();
  load_image_by_extension(path.c_str(), image);
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 240);
  EXPECT_EQ(image.bits_per_pixel, 32);
  EXPECT_EQ(image.palette.get(), palette);
  // 307,200 bytes: the last word is the bottom-right pixel.
  std::uint32_t top_left = image.pixels[0];
  std::uint32_t bottom_right = image.pixels[320 * 240 - 1];
  // Red sits in byte 2 and blue in byte 0. The top left keeps red 220 and blue 30; the bottom
  // right keeps red 20 and blue 200, within 4 for compression.
  EXPECT_NEAR(byte_of(top_left, 2), 220, 4);
  EXPECT_NEAR(byte_of(top_left, 0), 30, 4);
  EXPECT_NEAR(byte_of(bottom_right, 2), 20, 4);
  EXPECT_NEAR(byte_of(bottom_right, 0), 200, 4);
}

TEST(JpegReader, AFileCutInTheMiddleOfItsDataLoadsWithoutAMessage) {
  Bytes file = encode_jpeg(320, 240, 3, JCS_RGB, photo_samples(320, 240, 3));
  // Half the encoded bytes are dropped, yet the full 320 x 240 size must come back with no error
  // recorded.
  file.resize(file.size() / 2);
  Image image = load_jpeg_file(file);
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 240);
  EXPECT_TRUE(fake::current_record().errors.empty());
}

using fixture::with_claimed_size;

struct FailureCase {
  const char* name;
  Bytes file;
  const char* box;  // the expected "title|text", or nullptr for none
};

class JpegFailure : public ::testing::TestWithParam<FailureCase> {};

// Every case must end with exit code 1, exactly one "could not load image" line and no pixels;
// only the box differs.
TEST_P(JpegFailure, EndsWithCouldNotLoadImageAfterTheLibrarysOwnMessage) {
  const FailureCase& c = GetParam();
  ScratchFolder folder;
  std::string path = folder.write("bad.jpg", c.file);
  Image image;
  Ending ending = run_load([&] { load_image_by_extension(path.c_str(), image); });
  EXPECT_EQ(ending.exit_code, 1);
  EXPECT_EQ(ending.errors, std::vector<std::string>{"could not load image"});
  std::vector<std::string> boxes;
  // A null box means no box at all is expected.
  if (c.box != nullptr) boxes.push_back(c.box);
  EXPECT_EQ(ending.message_boxes, boxes);
  EXPECT_EQ(image.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegFailure,
    ::testing::Values(FailureCase{"TgaUnderAJpegName", image_test::make_tga(2, 2, 32, Bytes(16, 1)),
                                  "JPEG Fatal Error|Not a JPEG file: starts with 0x00 0x00"},
                      FailureCase{"EmptyFile", {}, "JPEG Fatal Error|Empty input file"},
                      // Four components (CMYK) cannot become blue, green, red: refused without a box.
                      FailureCase{"FourComponents", encode_jpeg(8, 8, 4, JCS_CMYK, Bytes(256, 90)), nullptr},
                      FailureCase{"LargerThan4096x4096",
                                  with_claimed_size(encode_jpeg(16, 16, 3, JCS_RGB, Bytes(768, 7)), 8192, 8192),
                                  nullptr}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Sets only the size and scan count; other ScanFlood fields keep their defaults.
fixture::ScanFlood flood(unsigned width, unsigned height, int scans) {
  fixture::ScanFlood flood;
  flood.width = width;
  flood.height = height;
  flood.scans = scans;
  return flood;
}

struct WorkCase {
  const char* name;
  fixture::ScanFlood flood;
  const char* box;  // the expected "title|text", or nullptr when the file loads
};

class JpegWork : public ::testing::TestWithParam<WorkCase> {};

// Each scan makes libjpeg sweep the whole picture, so a file of a few bytes per
// scan must end at the scan limit, or at the limit on the blocks all scans
// sweep together, through the library's fatal-error path; a file at either
// limit still loads.
TEST_P(JpegWork, EndsPastTheLimitWithABoxNamingTheCause) {
  const WorkCase& c = GetParam();
  ScratchFolder folder;
  std::string path = folder.write("scans.jpg", fixture::make_scan_flood(c.flood));
  Image image;
  Ending ending = run_load([&] { load_image_by_extension(path.c_str(), image); });
  // With no expected box the file must load at its full flooded size.
  if (c.box == nullptr) {
    EXPECT_FALSE(ending.process_ended) << ending.error_output;
    EXPECT_TRUE(ending.message_boxes.empty());
    EXPECT_EQ(image.width, static_cast<int>(c.flood.width));
    EXPECT_EQ(image.height, static_cast<int>(c.flood.height));
  } else {
    EXPECT_EQ(ending.exit_code, 1);
    EXPECT_EQ(ending.message_boxes, std::vector<std::string>{c.box});
    EXPECT_EQ(ending.errors, std::vector<std::string>{"could not load image"});
    EXPECT_EQ(image.pixels, nullptr);
  }
}

// A 4096 x 4096 picture has 4096 * 4096 / 64 = 262,144 blocks of 8 x 8 per sweep. Dividing the
// block limit by that gives the most full sweeps allowed. With the 8,388,608 blocks the expected
// message names, that is 32 scans.
constexpr int BUDGET_SCANS_4096 = static_cast<int>(MAX_JPEG_SCAN_BLOCKS / (4096 * 4096 / 64));

// At 64 x 48, one sweep is only 48 blocks, so only the scan count limit can be reached there.
INSTANTIATE_TEST_SUITE_P(Scans, JpegWork,
                         ::testing::Values(WorkCase{"AtTheScanLimit", flood(64, 48, MAX_JPEG_SCANS), nullptr},
                                           WorkCase{"OnePastTheScanLimit", flood(64, 48, MAX_JPEG_SCANS + 1),
                                                    "JPEG Fatal Error|Too many scans in JPEG file (more than 100)"},
                                           WorkCase{"AtTheBlockLimit", flood(4096, 4096, BUDGET_SCANS_4096), nullptr},
                                           WorkCase{"OnePastTheBlockLimit", flood(4096, 4096, BUDGET_SCANS_4096 + 1),
                                                    "JPEG Fatal Error|Too many scans for a picture of this size "
                                                    "(more than 8388608 blocks in all)"}),
                         [](const ::testing::TestParamInfo<WorkCase>& info) { return std::string(info.param.name); });

// The pixel cap bounds width x height, not each side: the fuzzer's long runs
// met such pictures with a few bytes of data (fuzz/seeds/jpeg-slow/found_*).
TEST(JpegReader, APictureOfAnyShapeWithinThePixelCapLoadsWithTheLibrarysFiller) {
  // The second case is progressive, so the claimed size is checked on that decoding path as well.
  image_test::JpegEncoding progressive;
  progressive.progressive = true;
  struct {
    Bytes file;
    unsigned width, height;
  } cases[] = {{with_claimed_size(encode_jpeg(16, 16, 1, JCS_GRAYSCALE, Bytes(256, 90)), 65296, 192), 65296, 192},
               {with_claimed_size(encode_jpeg(16, 16, 3, JCS_RGB, Bytes(768, 90), progressive), 253, 62991), 253,
                62991}};
  for (const auto& c : cases) {
    Image image = load_jpeg_file(c.file);
    ASSERT_EQ(image.width, static_cast<int>(c.width));
    ASSERT_EQ(image.height, static_cast<int>(c.height));
    // Indexing the last of width * height words shows the whole buffer was allocated and filled to
    // its end.
    EXPECT_EQ(image.pixels[std::size_t{c.width} * c.height - 1] >> 24, 0u);  // the last pixel is there
  }
}

TEST(JpegReader, AMissingFileEndsTheProgramWithoutABox) {
  ScratchFolder folder;
  // Only a path: no file is written there.
  std::string path = folder.file("absent.jpg");
  Image image;
  Ending ending = run_load([&] { load_image_by_extension(path.c_str(), image); });
  EXPECT_EQ(ending.exit_code, 1);
  EXPECT_EQ(ending.errors, std::vector<std::string>{"could not load image"});
  EXPECT_TRUE(ending.message_boxes.empty());
}

TEST(JpegReader, DecodeSetsTheSizeOnlyWithABuffer) {
  Bytes file = encode_jpeg(5, 3, 1, JCS_GRAYSCALE, Bytes(15, 60));
  std::uint32_t width = 99, height = 99;
  // The sizes start at 99, so the values read below must come from the decode.
  std::unique_ptr<std::uint8_t[]> rgb = decode_jpeg_rgb_bytes(file.data(), file.size(), width, height);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(width, 5u);
  EXPECT_EQ(height, 3u);
  // Three bytes per pixel. 14 * 3 + 2 is the third byte of the fifteenth and last pixel of 5 x 3,
  // the grey 60 copied into it.
  EXPECT_NEAR(rgb[14 * 3 + 2], 60, 2);

  // Recording starts here so that the box raised by the failed decode below is counted. This call
  // runs outside run_load.
  fake::begin_recording(fake::RunOptions{});
  Bytes not_jpeg = {1, 2, 3};
  width = height = 99;
  EXPECT_EQ(decode_jpeg_rgb_bytes(not_jpeg.data(), not_jpeg.size(), width, height), nullptr);
  // On failure both sizes are reset to zero, not left at 99, alongside the null result.
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 0u);
  EXPECT_EQ(fake::current_record().message_boxes.size(), 1u);
}

}  // namespace
