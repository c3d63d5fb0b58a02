// Writes camera-sized photographs for the show maker's benchmark: N JPEGs
// of 4032 x 3024 (quality 92, 4:2:0, as a phone writes them) with the detail
// and grain of a photograph, every fourth one tagged with EXIF orientation
// 6 and every fourth after the second with 8, as a camera held upright does.
//   make_bench_photos FOLDER [N]
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

constexpr int WIDTH = 4032, HEIGHT = 3024;

// An APP1 EXIF segment holding the orientation alone (big-endian TIFF).
std::vector<JOCTET> exif_orientation(int orientation) {
  return {'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
          8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, static_cast<JOCTET>(orientation),
          0,   0,   0,   0,    0,    0};
}

bool write_photo(const std::string& path, int k, int orientation) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = WIDTH;
  info.image_height = HEIGHT;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 92, TRUE);
  jpeg_start_compress(&info, TRUE);
  if (orientation != 1) {
    std::vector<JOCTET> exif = exif_orientation(orientation);
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  std::vector<JSAMPLE> row(WIDTH * 3);
  std::uint32_t seed = 12345u + 7919u * static_cast<std::uint32_t>(k);
  const double phase = 0.7 * k;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>(seed >> 27) - 16;
      const double fx = double(x) / WIDTH, fy = double(y) / HEIGHT;
      // Sky, a horizon, soft shapes and fine texture: detail at every scale.
      const double sky = fy < 0.45 ? 1 : 0;
      const double shape = std::sin(fx * 23 + phase) * std::cos(fy * 17 - phase) + 0.3 * std::sin((fx + fy) * 140);
      const int v[3] = {int(60 + 120 * sky * (1 - fy) + 40 * shape) + grain,
                        int(80 + 90 * sky + 50 * fy * (1 - sky) + 35 * shape) + grain,
                        int(120 + 110 * sky - 60 * fy + 30 * shape) + grain};
      for (int c = 0; c < 3; ++c) row[std::size_t(x) * 3 + c] = JSAMPLE(v[c] < 0 ? 0 : v[c] > 255 ? 255 : v[c]);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_bench_photos FOLDER [N]\n");
    return 2;
  }
  const int count = argc > 2 ? std::atoi(argv[2]) : 34;
  for (int k = 0; k < count; ++k) {
    const int orientation = k % 4 == 1 ? 6 : k % 4 == 3 ? 8 : 1;
    char name[64];
    std::snprintf(name, sizeof name, "/IMG_%04d.jpg", k + 1);
    if (!write_photo(argv[1] + std::string(name), k, orientation)) {
      std::fprintf(stderr, "make_bench_photos: cannot write %s%s\n", argv[1], name);
      return 1;
    }
  }
  return 0;
}
