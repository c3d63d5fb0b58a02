// The frames the display benchmarks present: eight different 640 x 480
// pictures (a shaded field with a moving band), made the same way by the
// program's harness and by the bare SDL2 reference so both show the same
// pixels. Consecutive frames always differ.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/screen_layout.h"

namespace bench {

constexpr int TEST_FRAME_COUNT = 8;

// Frame k of the cycle, as 0x00RRGGBB words.
inline std::vector<std::uint32_t> make_test_frame(int k) {
  std::vector<std::uint32_t> pixels(SCREEN_PIXELS);
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      std::uint32_t r = (x * 255 / SCREEN_WIDTH) & 0xFF, g = (y * 255 / SCREEN_HEIGHT) & 0xFF;
      std::uint32_t b = ((x + y) / 8 + 32 * k) & 0xFF;
      if ((y / 60) % TEST_FRAME_COUNT == k) r = g = b = 240;
      pixels[y * SCREEN_WIDTH + x] = r << 16 | g << 8 | b;
    }
  return pixels;
}

}  // namespace bench
