// The animated logo: one frame of the strip per player frame.
#include "render/logo.h"

#include "render/blit.h"

void draw_logo_frame(const FrameStrip& strip, std::uint32_t* frame, std::uint32_t& anim_tick) {
  // The cycle is ten frames of four ticks whatever the strip holds: a strip of
  // fewer frames holds its last one for the rest of the cycle, and a strip of
  // none draws nothing.
  std::uint32_t f = anim_tick / 4;
  if (f >= strip.frame_count) f = strip.frame_count - 1;
  if (strip.frame_count != 0)
    blit_opaque(strip.pixels.get() + std::size_t{LOGO_FRAME_WORDS} * f, frame, LOGO_SIZE, LOGO_SIZE, LOGO_X, LOGO_Y);
  if (++anim_tick == LOGO_TICKS) anim_tick = 0;
}
