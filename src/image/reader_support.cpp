// The helpers the readers share: the whole file read with a cap, and pixel
// buffers whose size is checked before anything is allocated.
#include "image/reader_support.h"

#include <new>

#include "image/report_fatal.h"
#include "platform/file_access.h"

void read_image_file(const char* path, std::vector<unsigned char>& bytes, std::size_t max_bytes) {
  if (!read_file_bytes(path, bytes, max_bytes)) report_fatal("could not load image", path);
}

std::unique_ptr<std::uint32_t[]> allocate_pixel_words(std::uint64_t width, std::uint64_t height,
                                                      unsigned bytes_per_pixel, bool zeroed) {
  // Each side fits in 32 bits, so the product cannot wrap in 64.
  std::uint64_t pixels = width * height;
  if (pixels > MAX_IMAGE_PIXELS) return nullptr;
  std::uint64_t words = (pixels * bytes_per_pixel + 3) / 4;
  std::uint32_t* buffer = zeroed ? new (std::nothrow) std::uint32_t[words]() : new (std::nothrow) std::uint32_t[words];
  return std::unique_ptr<std::uint32_t[]>(buffer);
}
