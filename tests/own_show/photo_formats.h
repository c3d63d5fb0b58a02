// Photographs in the other forms phones and cameras write, made in the tests
// from a known picture with the encoders of the libraries Debian ships:
// HEIC (libheif with its HEVC encoder), WebP (libwebp), and a JPEG carrying
// the time it was taken in its EXIF data.
#pragma once

#include <libheif/heif.h>
#include <webp/encode.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "own_show/show_source_fixture.h"

namespace own_show_fixture {

// A HEIC file of `p`; empty when this libheif has no HEVC encoder.
inline std::vector<std::uint8_t> heic_file(const Rgb8Picture& p, int quality = 92) {
  std::vector<std::uint8_t> file;
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
      heif_image_create(p.width, p.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code ==
          heif_error_Ok &&
      heif_image_add_plane(image, heif_channel_interleaved, p.width, p.height, 8).code == heif_error_Ok) {
    heif_encoder_set_lossy_quality(encoder, quality);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < p.height; ++y)
      std::memcpy(plane + static_cast<std::size_t>(y) * stride, &p.rgb[static_cast<std::size_t>(y) * p.width * 3],
                  static_cast<std::size_t>(p.width) * 3);
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, std::size_t size, void* out) {
      auto* bytes = static_cast<const std::uint8_t*>(data);
      static_cast<std::vector<std::uint8_t>*>(out)->insert(static_cast<std::vector<std::uint8_t>*>(out)->end(), bytes,
                                                           bytes + size);
      return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
    };
    if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code != heif_error_Ok ||
        heif_context_write(context, &writer, &file).code != heif_error_Ok)
      file.clear();
  }
  if (image != nullptr) heif_image_release(image);
  if (encoder != nullptr) heif_encoder_release(encoder);
  heif_context_free(context);
  return file;
}

// A lossy WebP file of `p`.
inline std::vector<std::uint8_t> webp_file(const Rgb8Picture& p, float quality = 92) {
  std::uint8_t* out = nullptr;
  std::size_t size = WebPEncodeRGB(p.rgb.data(), p.width, p.height, p.width * 3, quality, &out);
  std::vector<std::uint8_t> file(out, out + size);
  WebPFree(out);
  return file;
}

// A JPEG of `p` whose EXIF data says it was taken at `taken`
// ("YYYY:MM:DD HH:MM:SS"): IFD0 points to the EXIF IFD, which holds
// DateTimeOriginal (big-endian TIFF, as many cameras write it).
inline std::vector<std::uint8_t> jpeg_taken_at(const Rgb8Picture& p, const std::string& taken) {
  std::vector<std::uint8_t> tiff = {'M', 'M', 0, 42, 0, 0, 0, 8};
  auto put = [&tiff](std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) tiff.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(1, 2), put(0x8769, 2), put(4, 2), put(1, 4), put(26, 4), put(0, 4);   // IFD0 at 8: the EXIF IFD at 26
  put(1, 2), put(0x9003, 2), put(2, 2), put(20, 4), put(44, 4), put(0, 4);  // EXIF IFD: the date at 44
  tiff.insert(tiff.end(), taken.begin(), taken.end());
  tiff.push_back(0);
  std::vector<std::uint8_t> app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  app1[2] = static_cast<std::uint8_t>((app1.size() - 2) >> 8);
  app1[3] = static_cast<std::uint8_t>((app1.size() - 2) & 0xFF);
  std::vector<std::uint8_t> file = jpeg_file(p);
  file.insert(file.begin() + 2, app1.begin(), app1.end());
  return file;
}

}  // namespace own_show_fixture
