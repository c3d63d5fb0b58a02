// What the TGA, PCX and JPEG readers share: the file read into memory, a
// cursor over those bytes that never reads past their end, and the size
// checks made before a pixel buffer is allocated. Used only by the readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "image/image.h"

// The largest file each reader takes in; a bigger one is "could not load
// image". TGA and PCX follow from MAX_IMAGE_PIXELS, so that every picture the
// readers accept also fits its file cap.
//
// TGA: the header, the longest image ID, the largest colour map the format
// allows (65,535 entries of 4 bytes), the pixels at depth 32, and the
// extension area and footer that TGA 2.0 writers add at the end.
constexpr std::size_t MAX_TGA_FILE_BYTES = 18 + 255 + 65535 * 4 + MAX_IMAGE_PIXELS * 4 + 495 + 26;
// PCX: the 128-byte header, the worst run-length coding (every pixel a run of
// one: 2 bytes), the marker byte and the 768-byte palette.
constexpr std::size_t MAX_PCX_FILE_BYTES = 128 + MAX_IMAGE_PIXELS * 2 + 1 + PALETTE_BYTES;
// JPEG: its size does not follow from its pixels. The reader's scan limits
// bound how often the picture is swept; what is left grows with the size, the
// coded data to decode. A 4096 x 4096 photograph at quality 95 without chroma
// subsampling takes about 7 MB; 16 MiB of progressive noise at quality 100
// already costs about three loads of a 4096 x 4096 baseline photograph.
constexpr std::size_t MAX_JPEG_FILE_BYTES = std::size_t{16} * 1024 * 1024;

// Reads the whole file at `path`, or ends the program with "could not load
// image" when it cannot be opened or holds more than `max_bytes`.
void read_image_file(const char* path, std::vector<unsigned char>& bytes, std::size_t max_bytes);

// A read position in a file held in memory. Reads past the end deliver only
// what is there and then nothing, as a short file does.
struct ByteReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
};

// Moves to `offset`, or to the end when the data is shorter.
inline void seek_bytes(ByteReader& reader, std::size_t offset) {
  reader.position = offset < reader.size ? offset : reader.size;
}

// Copies up to `count` bytes to `out`; returns how many were there.
inline std::size_t read_bytes(ByteReader& reader, void* out, std::size_t count) {
  std::size_t left = reader.size - reader.position;
  if (count > left) count = left;
  if (count != 0) std::memcpy(out, reader.data + reader.position, count);
  reader.position += count;
  return count;
}

// The next byte into `byte`; false at the end of the data.
inline bool read_byte(ByteReader& reader, std::uint8_t& byte) {
  if (reader.position >= reader.size) return false;
  byte = reader.data[reader.position++];
  return true;
}

// A pixel buffer for width x height pixels of `bytes_per_pixel` bytes, held in
// whole words, all zero when `zeroed`. Sizes are taken in 64 bits; returns
// nullptr when the picture has more than MAX_IMAGE_PIXELS pixels or memory
// cannot be had.
std::unique_ptr<std::uint32_t[]> allocate_pixel_words(std::uint64_t width, std::uint64_t height,
                                                      unsigned bytes_per_pixel, bool zeroed);
