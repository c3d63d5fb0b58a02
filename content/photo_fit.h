// An organiser's photographs made into slide photographs: decoding (JPEG in
// any colour space libjpeg reads, CMYK included, and PNG through libpng),
// the EXIF orientation of a camera JPEG, the centre crop to the slide's
// 4 : 3 and an area-averaging downscale. Used by the own-show generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGB rows, top row first.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Reads the picture in `bytes` (JPEG or PNG, told by its first bytes). On
// failure returns false with a short reason in `why`.
bool decode_photograph(const std::vector<std::uint8_t>& bytes, RgbPicture& out, std::string& why);

// The EXIF orientation (1 to 8) stored in a JPEG's APP1 segment, 1 when
// there is none or it cannot be read.
int exif_orientation(const std::vector<std::uint8_t>& jpeg_bytes);

// The picture turned and mirrored so that it stands as the camera saw it:
// `orientation` is the EXIF value, 1 (as stored) to 8.
RgbPicture apply_orientation(const RgbPicture& stored, int orientation);

// The largest centred part of `p` with the aspect width : height.
RgbPicture crop_to_aspect(const RgbPicture& p, int width, int height);

// `p` resampled to width x height: each new pixel the area-weighted mean of
// the pixels it covers when shrinking, bilinear when enlarging.
RgbPicture resample(const RgbPicture& p, int width, int height);

// All of the above: the slide photograph of `bytes`, width x height.
bool fit_photograph(const std::vector<std::uint8_t>& bytes, int width, int height, RgbPicture& out, std::string& why);
