// The costliest files the readers can be given within their caps, each loaded
// through load_image_by_extension beside the load of a 4096 x 4096 baseline
// JPEG photograph, the yardstick: every one should load or fail within a
// second and within ten times that load. "bare/" rows decode the same JPEG
// with libjpeg alone and no bound on its scans, as the reader did before it
// had one. libjpeg's warnings about the damaged files go to standard error:
//   build-bench/bench/report_bench --benchmark_filter=worst/ 2>/dev/null
#include <benchmark/benchmark.h>

#include <unistd.h>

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
#include "image/jpeg_scan_floods.h"
#include "image/reader_support.h"
#include "support/fake_platform.h"
#include "support/image_files.h"
#include "support/jpeg_encode.h"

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

Bytes flood(int components, int scans, unsigned restart_interval, bool arithmetic, unsigned side = 4096) {
  fixture::ScanFlood flood;
  flood.width = flood.height = side;
  flood.components = components;
  flood.scans = scans;
  flood.restart_interval = restart_interval;
  flood.arithmetic = arithmetic;
  return fixture::make_scan_flood(flood);
}

// A PCX of 4096 x 4096 whose every pixel is a run of one: the largest PCX.
Bytes worst_pcx() {
  Bytes runs(2 * MAX_IMAGE_PIXELS);
  for (std::size_t i = 0; i < runs.size(); i += 2) {
    runs[i] = 193;
    runs[i + 1] = 201;
  }
  return fixture::make_pcx(4095, 4095, runs, Bytes(768, 7));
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
      {"header_4096_no_data_colour", "jpg", [] { return flood(3, 1, 0, false); }, false},
      // Floods of one-byte scans, each a sweep over the picture.
      {"grey_scans_past_block_limit", "jpg", [] { return flood(1, MAX_JPEG_SCANS, 0, false); }, false},
      {"grey_scans_with_restarts", "jpg", [] { return flood(1, MAX_JPEG_SCANS, 1, false); }, false},
      {"colour_scans_with_restarts", "jpg", [] { return flood(3, MAX_JPEG_SCANS, 1, false); }, false},
      {"grey_arithmetic_scans", "jpg", [] { return flood(1, MAX_JPEG_SCANS, 0, true); }, false},
      {"colour_arithmetic_scans", "jpg", [] { return flood(3, MAX_JPEG_SCANS, 0, true); }, false},
      {"small_picture_past_scan_limit", "jpg", [] { return flood(3, 100000, 1, false, 64); }, false},
      // The same floods cut at the last scan the reader takes, for libjpeg alone.
      {"grey_scans_at_block_limit", "jpg", [] { return flood(1, BLOCK_LIMIT_SCANS, 0, false); }, true},
      {"grey_restart_scans_at_block_limit", "jpg", [] { return flood(1, BLOCK_LIMIT_SCANS, 1, false); }, true},
      {"grey_200_scans", "jpg", [] { return flood(1, 200, 0, false); }, true},
      {"tga_4096_depth32_at_cap", "tga",
       [] {
         Bytes file = fixture::make_tga(4096, 4096, 32, Bytes(MAX_IMAGE_PIXELS * 4, 9));
         file.resize(MAX_TGA_FILE_BYTES, 0);
         return file;
       },
       false},
      {"tga_4096_depth32_header_only", "tga", [] { return fixture::make_tga(4096, 4096, 32, {}); }, false},
      {"tga_256x65535_depth32", "tga",
       [] { return fixture::make_tga(256, 65535, 32, Bytes(std::size_t{256} * 65535 * 4, 9)); }, false},
      {"pcx_4096_worst_runs_at_cap", "pcx", worst_pcx, false},
      {"pcx_4096_header_only", "pcx", [] { return fixture::make_pcx(4095, 4095, {}, {}); }, false},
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
    bare_jpeg_decode([&](jpeg_decompress_struct& info) { jpeg_stdio_src(&info, file); });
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
