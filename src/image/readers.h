// The image readers behind load_image_by_extension, each in a file of its
// own and each fed from bytes in memory (the loader reads the file; tests
// and fuzz targets feed memory). Every reader either fills the record or
// ends the program through report_fatal, naming `path` after the message;
// none returns an error.
//
// Adding a reader: its file, which defines its ImageReader record, and one
// line in image/reader_list.h. The loader and the fuzz targets take every
// reader from that list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/image.h"

// What each reads (the record's comment in its file says more): TGA of
// depth 8, 16, 24 or 32 (tga_reader), 256-colour run-length PCX
// (pcx_reader), JPEG through libjpeg (jpeg_reader).
struct ImageReader {
  const char* ending;          // the last three characters of the paths it reads ("tga")
  std::size_t max_file_bytes;  // a larger file is "could not load image"
  // The pixels the header of `data` claims, read without decoding; 0 when
  // the format does not tell them cheaply.
  std::uint64_t (*claimed_pixels)(const std::uint8_t* data, std::size_t size);
  // Fills `image` from the file's bytes.
  void (*read)(const std::uint8_t* data, std::size_t size, Image& image, const char* path);
};

#define IMAGE_READER(name) extern const ImageReader name;
#include "image/reader_list.h"
#undef IMAGE_READER

// Every reader of the list, in its order.
extern const ImageReader* const IMAGE_READERS[];
extern const std::size_t IMAGE_READER_COUNT;
