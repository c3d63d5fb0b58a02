// The animated logo's pictures: ten 70 x 70 frames from numbered files, held
// one after another in one buffer. Drawing them is render/logo.h's.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/screen_layout.h"

struct FrameStrip {
  std::int32_t width = 0;                   // frame width
  std::int32_t height = 0;                  // frame height
  std::uint8_t bits_per_pixel = 0;          // not used: the frames are 32-bit
  std::unique_ptr<std::uint32_t[]> pixels;  // all frames, frame i at word 4900 * i
  std::unique_ptr<std::uint8_t[]> palette;  // not used
  std::uint32_t frame_count = 0;
  const char* name_prefix = nullptr;  // file name before the frame number
  const char* name_suffix = nullptr;  // file name after it
};

constexpr std::uint32_t LOGO_FRAME_WORDS = LOGO_SIZE * LOGO_SIZE;  // 19,600 bytes
constexpr std::uint32_t LOGO_TICKS = 40;                           // 10 frames x 4

// Allocates the strip's pixels and loads frames prefix0suffix ... prefix(n-1)suffix.
// A frame that cannot be loaded, or is not a 32-bit 70 x 70 picture, ends the program.
void load_frame_strip(FrameStrip& strip);
