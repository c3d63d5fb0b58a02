// The entry point that picks a reader by the file name's ending, and the
// checked load used for pictures drawn at a fixed size.
#include "image/image.h"

#include <cstring>
#include <vector>

#include "image/reader_support.h"
#include "image/readers.h"
#include "image/report_fatal.h"

#define IMAGE_READER(name) &(name),
const ImageReader* const IMAGE_READERS[] = {
#include "image/reader_list.h"
};
#undef IMAGE_READER
const std::size_t IMAGE_READER_COUNT = sizeof IMAGE_READERS / sizeof IMAGE_READERS[0];

void load_image_by_extension(const char* path, Image& image) {
  std::size_t length = std::strlen(path);
  // Only the last three bytes count, lower case only; the dot is not looked at.
  if (length < 3) return;
  const char* ending = path + length - 3;
  for (const ImageReader* reader : IMAGE_READERS) {
    if (std::memcmp(ending, reader->ending, 3) != 0) continue;
    std::vector<unsigned char> bytes;
    read_image_file(path, bytes, reader->max_file_bytes);
    reader->read(bytes.data(), bytes.size(), image, path);
    return;
  }
}

void load_image_checked(const char* path, Image& image, int width, int height) {
  load_image_by_extension(path, image);
  if (image.bits_per_pixel != 32 || image.pixels == nullptr || image.width != width || image.height != height)
    report_fatal("unsupported format", path);
}
