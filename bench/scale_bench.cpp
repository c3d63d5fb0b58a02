// The software path's scaling of a whole frame onto a 1920 x 1080 screen
// (a 1440 x 1080 picture, 2.25 x): the sharp scaling the display does (two
// separable passes), beside SDL's nearest-neighbour scaled copy that it
// replaced and a row at a time, as it was done before.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/sharp_scale.h"

namespace {

// 640 x 2.25 = 1440 and 480 x 2.25 = 1080, so the picture is the frame scaled by the same factor
// on both axes.
constexpr int FRAME_W = 640, FRAME_H = 480, PICTURE_W = 1440, PICTURE_H = 1080;

// A fixed seed means every run scales the same pseudo-random frame; the shift by 8 keeps the
// seed's top 24 bits in each pixel.
std::vector<std::uint32_t> test_frame() {
  std::vector<std::uint32_t> frame(FRAME_W * FRAME_H);
  std::uint32_t seed = 12345;
  for (std::uint32_t& pixel : frame) pixel = (seed = seed * 1103515245u + 12345u) >> 8;
  return frame;
}

// One tap per picture column and one per picture row; scale_row reads a tap as two source lines
// and a weight between them.
struct Taps {
  std::vector<ScaleTap> columns, rows;
};

// The tap counts come from fit_picture's width and height, and both axes use its one factor.
Taps taps_1920x1080() {
  PictureRect p = fit_picture(1920, 1080, FRAME_W, FRAME_H);
  Taps taps{std::vector<ScaleTap>(p.width), std::vector<ScaleTap>(p.height)};
  make_scale_taps(FRAME_W, p.width, p.factor, taps.columns.data());
  make_scale_taps(FRAME_H, p.height, p.factor, taps.rows.data());
  return taps;
}

void BM_sharp_scale_1920x1080(benchmark::State& state) {
  std::vector<std::uint32_t> frame = test_frame(), picture(PICTURE_W * PICTURE_H);
  std::vector<std::uint32_t> scratch(SCALE_SCRATCH_PER_COLUMN * PICTURE_W);
  Taps taps = taps_1920x1080();
  for (auto _ : state) {
    // The whole picture in one call over rows 0 to PICTURE_H, using scratch of
    // SCALE_SCRATCH_PER_COLUMN words per picture column.
    scale_picture_rows(PictureScaling{frame.data(), FRAME_W, taps.columns.data(), taps.rows.data(), PICTURE_W,
                                      picture.data(), PICTURE_W, scratch.data()},
                       0, PICTURE_H);
    benchmark::DoNotOptimize(picture.data());
  }
}

void BM_sharp_scale_by_rows_1920x1080(benchmark::State& state) {
  std::vector<std::uint32_t> frame = test_frame(), picture(PICTURE_W * PICTURE_H);
  Taps taps = taps_1920x1080();
  for (auto _ : state) {
    // Each picture row blends the two frame rows its row tap names, using the column taps, with no
    // scratch buffer.
    for (int y = 0; y < PICTURE_H; ++y) {
      const ScaleTap& row = taps.rows[y];
      scale_row(&frame[std::size_t(row.first) * FRAME_W], &frame[std::size_t(row.second) * FRAME_W], row.weight,
                taps.columns.data(), PICTURE_W, &picture[std::size_t(y) * PICTURE_W]);
    }
    benchmark::DoNotOptimize(picture.data());
  }
}

void BM_nearest_scale_1920x1080(benchmark::State& state) {
  std::vector<std::uint32_t> frame = test_frame(), picture(PICTURE_W * PICTURE_H);
  // The surfaces use the vectors' pixels in place, so the blit writes straight into picture; they
  // are freed before the vectors go.
  SDL_Surface* from =
      SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), FRAME_W, FRAME_H, 32, FRAME_W * 4, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), PICTURE_W, PICTURE_H, 32, PICTURE_W * 4,
                                                       SDL_PIXELFORMAT_RGB888);
  for (auto _ : state) {
    SDL_BlitScaled(from, nullptr, to, nullptr);
    benchmark::DoNotOptimize(picture.data());
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
}

}  // namespace

BENCHMARK(BM_sharp_scale_1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sharp_scale_by_rows_1920x1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_nearest_scale_1920x1080)->Unit(benchmark::kMicrosecond);
