// An organiser's photographs made into slide photographs: decoding (JPEG in
// any colour space libjpeg reads, CMYK included; PNG through libpng; HEIC and
// the other HEIF pictures through libheif; WebP through libwebp), standing
// them upright by their EXIF orientation, the centre crop to the slide's
// 4 : 3 and an area-averaging downscale. Used by the show maker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGB rows, top row first.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Photograph files larger than this are refused unread.
constexpr std::size_t MAX_PHOTO_FILE_BYTES = std::size_t{256} * 1024 * 1024;

// Reads the whole file at `path` (a regular file or a pipe) into `bytes`.
// On failure returns false with a short reason in `why`.
bool read_photo_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why);

// Reads the picture in `bytes` (JPEG, PNG, HEIF or WebP, told by its first
// bytes) at its full size, upright. On failure returns false with a short
// reason in `why`.
bool decode_photograph(const std::vector<std::uint8_t>& bytes, RgbPicture& out, std::string& why);

// The EXIF orientation (1 to 8) of a photograph's file, 1 when there is
// none or it cannot be read.
int exif_orientation(const std::vector<std::uint8_t>& bytes);

// The picture turned and mirrored so that it stands as the camera saw it:
// `orientation` is the EXIF value, 1 (as stored) to 8.
RgbPicture apply_orientation(const RgbPicture& stored, int orientation);

// The largest centred part of `p` with the aspect width : height.
RgbPicture crop_to_aspect(const RgbPicture& p, int width, int height);

// `p` resampled to width x height: each new pixel the area-weighted mean of
// the pixels it covers when shrinking, bilinear when enlarging.
RgbPicture resample(const RgbPicture& p, int width, int height);

// All of the above: the slide photograph of `bytes`, width x height. A large
// JPEG or WebP is decoded at a half, a quarter or an eighth of its size,
// still at least the slide's, before the area average.
bool fit_photograph(const std::vector<std::uint8_t>& bytes, int width, int height, RgbPicture& out, std::string& why);
