// The costliest files the readers can be given within their caps, each loaded
// through load_image_by_extension beside the load of a 4096 x 4096 baseline
// JPEG photograph, the yardstick: every one should load or fail within a
// second and within ten times that load. "bare/" rows decode the same JPEG
// with libjpeg alone and no bound on its scans, as the reader did before it
// had one. libjpeg's warnings about the damaged files go to standard error:
//   build-bench/bench/report_bench --benchmark_filter=worst/ 2>/dev/null
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bare_jpeg.h"
#include "image/image.h"
#include "image/jpeg_reader.h"
#include "image/reader_support.h"
#include "support/fake_platform.h"
#include "support/jpeg_encode.h"
#include "support/jpeg_scan_floods.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 4096 x 4096 samples: shaded bands with grain, like a photograph, or noise.
Bytes samples_4096(bool noise) {
  Bytes rgb(std::size_t{4096} * 4096 * 3);
  std::uint32_t seed = 99;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    std::size_t x = (i / 3) % 4096, y = i / 3 / 4096;
    double shade = 110 + 40 * std::sin(x * 0.01 + 2 * std::sin(y * 0.007)) + 20 * (i % 3);
    rgb[i] = noise ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>(shade + (seed >> 28));
  }
  return rgb;
}

Bytes photograph_4096(int quality, bool subsampled, bool progressive) {
  fixture::JpegEncoding how;
  how.quality = quality;
  how.subsampled = subsampled;
  how.progressive = progressive;
  return fixture::encode_jpeg(4096, 4096, 3, JCS_RGB, samples_4096(false), how);
}

// Progressive noise at quality 100 runs to about 50 MB; cut at the JPEG file
// cap it is the most entropy-coded data a JPEG may hold.
Bytes noise_at_the_cap() {
  fixture::JpegEncoding how;
  how.quality = 100;
  how.progressive = true;
  Bytes file = fixture::encode_jpeg(4096, 4096, 3, JCS_RGB, samples_4096(true), how);
  file.resize(MAX_JPEG_FILE_BYTES);
  return file;
}

using fixture::make_scan_flood;

// TGA and PCX files of `size` bytes filled with `fill` after the header, the
// header as tests/support/image_files.h writes it, without the body it
// copies in.
Bytes tga_file(unsigned width, unsigned height, std::size_t size, std::uint8_t fill) {
  Bytes file(size, fill);
  const std::uint8_t header[18] = {0,
                                   0,
                                   2,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(width),
                                   static_cast<std::uint8_t>(width >> 8),
                                   static_cast<std::uint8_t>(height),
                                   static_cast<std::uint8_t>(height >> 8),
                                   32,
                                   0};
  std::copy(header, header + 18, file.begin());
  return file;
}
Bytes pcx_file(unsigned right, unsigned bottom, std::size_t size, std::uint8_t fill) {
  Bytes file(size, fill);
  std::fill_n(file.begin(), 128, 0);
  const std::uint8_t start[12] = {10,
                                  5,
                                  1,
                                  8,
                                  0,
                                  0,
                                  0,
                                  0,
                                  static_cast<std::uint8_t>(right),
                                  static_cast<std::uint8_t>(right >> 8),
                                  static_cast<std::uint8_t>(bottom),
                                  static_cast<std::uint8_t>(bottom >> 8)};
  std::copy(start, start + 12, file.begin());
  return file;
}

// A PCX of 4096 x 4096 whose every pixel is a run of one, the worst coding,
// at the PCX file cap: header, runs, marker and palette.
Bytes worst_pcx() {
  Bytes file = pcx_file(4095, 4095, MAX_PCX_FILE_BYTES, 7);
  for (std::size_t i = 128; i < 128 + 2 * MAX_IMAGE_PIXELS; i += 2) {
    file[i] = 193;
    file[i + 1] = 201;
  }
  file[128 + 2 * MAX_IMAGE_PIXELS] = 12;
  return file;
}

struct WorstFile {
  const char* name;
  const char* ending;
  std::function<Bytes()> make;
  bool bare;  // also decoded by libjpeg alone
};

const int BLOCK_LIMIT_SCANS = static_cast<int>(MAX_JPEG_SCAN_BLOCKS / (4096 * 4096 / 64));

const std::vector<WorstFile>& worst_files() {
  static const std::vector<WorstFile> files = {
      {"baseline_photograph_4096", "jpg", [] { return photograph_4096(85, true, false); }, true},
      {"progressive_photograph_4096_q95_444", "jpg", [] { return photograph_4096(95, false, true); }, true},
      {"progressive_noise_q100_at_cap", "jpg", noise_at_the_cap, true},
      {"header_4096_no_data_colour", "jpg", [] { return make_scan_flood(4096, 3, 1); }, false},
      // Floods of one-byte scans, each a sweep over the picture.
      {"grey_scans_past_block_limit", "jpg", [] { return make_scan_flood(4096, 1, MAX_JPEG_SCANS); }, false},
      {"grey_scans_with_restarts", "jpg", [] { return make_scan_flood(4096, 1, MAX_JPEG_SCANS, 1); }, false},
      {"colour_scans_with_restarts", "jpg", [] { return make_scan_flood(4096, 3, MAX_JPEG_SCANS, 1); }, false},
      {"grey_arithmetic_scans", "jpg", [] { return make_scan_flood(4096, 1, MAX_JPEG_SCANS, 0, true); }, false},
      {"colour_arithmetic_scans", "jpg", [] { return make_scan_flood(4096, 3, MAX_JPEG_SCANS, 0, true); }, false},
      {"small_picture_past_scan_limit", "jpg", [] { return make_scan_flood(64, 3, 100000, 1); }, false},
      // The same floods cut at the last scan the reader takes, for libjpeg alone.
      {"grey_scans_at_block_limit", "jpg", [] { return make_scan_flood(4096, 1, BLOCK_LIMIT_SCANS); }, true},
      {"grey_restart_scans_at_block_limit", "jpg", [] { return make_scan_flood(4096, 1, BLOCK_LIMIT_SCANS, 1); }, true},
      {"grey_200_scans", "jpg", [] { return make_scan_flood(4096, 1, 200); }, true},
      {"tga_4096_depth32_at_cap", "tga", [] { return tga_file(4096, 4096, MAX_TGA_FILE_BYTES, 9); }, false},
      {"tga_4096_depth32_header_only", "tga", [] { return tga_file(4096, 4096, 18, 0); }, false},
      {"tga_256x65535_depth32", "tga", [] { return tga_file(256, 65535, 18 + std::size_t{256} * 65535 * 4, 9); },
       false},
      {"pcx_4096_worst_runs_at_cap", "pcx", worst_pcx, false},
      {"pcx_4096_header_only", "pcx", [] { return pcx_file(4095, 4095, 128, 0); }, false},
  };
  return files;
}

// The files, written once to a temporary folder and removed at exit.
struct WrittenFiles {
  std::string folder;
  std::vector<std::string> paths;
  ~WrittenFiles() {
    for (const std::string& path : paths) std::remove(path.c_str());
    if (!folder.empty()) rmdir(folder.c_str());
  }
};

const std::string& path_of(std::size_t index) {
  static WrittenFiles written;
  if (written.folder.empty()) {
    char name[] = "/tmp/report_worst_XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    written.folder = name;
    written.paths.resize(worst_files().size());
  }
  std::string& path = written.paths[index];
  if (path.empty()) {
    const WorstFile& file = worst_files()[index];
    path = written.folder + "/" + file.name + "." + file.ending;
    Bytes bytes = file.make();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
    std::fclose(out);
  }
  return path;
}

void BM_load(benchmark::State& state, std::size_t index) {
  const std::string& path = path_of(index);
  bool ended = false;
  for (auto _ : state) {
    fake::begin_recording(fake::RunOptions{});
    Image image;
    try {
      load_image_by_extension(path.c_str(), image);
    } catch (const fake::ProcessEnded&) {
      ended = true;
    }
    benchmark::DoNotOptimize(image.pixels.get());
  }
  state.SetLabel(ended ? "could not load image" : "loaded");
}

void BM_bare(benchmark::State& state, std::size_t index) {
  const std::string& path = path_of(index);
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    bare_jpeg_decode([&](jpeg_decompress_struct& info) { jpeg_stdio_src(&info, file); }, drop_jpeg_row);
    std::fclose(file);
  }
}

const bool registered = [] {
  for (std::size_t i = 0; i < worst_files().size(); ++i) {
    std::string name = worst_files()[i].name;
    benchmark::RegisterBenchmark(("worst/" + name).c_str(), BM_load, i)->Unit(benchmark::kMillisecond);
    if (worst_files()[i].bare)
      benchmark::RegisterBenchmark(("worst/bare/" + name).c_str(), BM_bare, i)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
