// The software path's scaling of a whole frame onto a 1920 x 1080 screen
// (a 1440 x 1080 picture, 2.25 x): the sharp scaling the display does, beside
// SDL's nearest-neighbour scaled copy that it replaced.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/sharp_scale.h"

namespace {

constexpr int FRAME_W = 640, FRAME_H = 480, PICTURE_W = 1440, PICTURE_H = 1080;

std::vector<std::uint32_t> test_frame() {
  std::vector<std::uint32_t> frame(FRAME_W * FRAME_H);
  std::uint32_t seed = 12345;
  for (std::uint32_t& pixel : frame) pixel = (seed = seed * 1103515245u + 12345u) >> 8;
  return frame;
}

void BM_sharp_scale_1920x1080(benchmark::State& state) {
  std::vector<std::uint32_t> frame = test_frame(), picture(PICTURE_W * PICTURE_H);
  PictureRect p = fit_picture(1920, 1080, FRAME_W, FRAME_H);
  std::vector<ScaleTap> columns(p.width), rows(p.height);
  make_scale_taps(FRAME_W, p.width, p.factor, columns.data());
  make_scale_taps(FRAME_H, p.height, p.factor, rows.data());
  for (auto _ : state) {
    for (int y = 0; y < p.height; ++y)
      scale_row(&frame[std::size_t(rows[y].first) * FRAME_W], &frame[std::size_t(rows[y].second) * FRAME_W],
                rows[y].weight, columns.data(), p.width, &picture[std::size_t(y) * PICTURE_W]);
    benchmark::DoNotOptimize(picture.data());
  }
}

void BM_nearest_scale_1920x1080(benchmark::State& state) {
  std::vector<std::uint32_t> frame = test_frame(), picture(PICTURE_W * PICTURE_H);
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
BENCHMARK(BM_nearest_scale_1920x1080)->Unit(benchmark::kMicrosecond);
