// Image files built byte by byte: uncompressed TGA and 256-colour PCX, for
// the reader tests and the fuzz seeds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

// Each file is made at its full size and filled in place: where a vector
// grows by insert, GCC 12 at -O3 warns of an overrun that cannot happen.

// An uncompressed TGA: the 18-byte header with width, height and depth, then `body`.
inline Bytes make_tga(unsigned width, unsigned height, unsigned depth, const Bytes& body) {
  Bytes file(18 + body.size(), 0);
  file[2] = 2;  // uncompressed true-colour; the reader does not look
  file[12] = width & 0xFF;
  file[13] = width >> 8;
  file[14] = height & 0xFF;
  file[15] = height >> 8;
  file[16] = static_cast<std::uint8_t>(depth);
  std::copy(body.begin(), body.end(), file.begin() + 18);
  return file;
}

// A PCX: the 128-byte header with the left, right and bottom edges, the
// run-length data, a marker byte and the 768-byte palette.
inline Bytes make_pcx(unsigned right, unsigned bottom, const Bytes& data, const Bytes& palette, unsigned left = 0,
                      std::uint8_t marker = 12) {
  Bytes file(128 + data.size() + 1 + palette.size(), 0);
  file[0] = 10;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  file[4] = left & 0xFF;
  file[5] = left >> 8;
  file[8] = right & 0xFF;
  file[9] = right >> 8;
  file[10] = bottom & 0xFF;
  file[11] = bottom >> 8;
  auto at = std::copy(data.begin(), data.end(), file.begin() + 128);
  *at++ = marker;
  std::copy(palette.begin(), palette.end(), at);
  return file;
}

}  // namespace fixture
