// The animated logo on the player screen: one frame of the strip at
// (241, 12) in every player frame, each for four frames.
#pragma once

#include <cstdint>

#include "image/logo_strip.h"

// Draws frame anim_tick / 4 at (241, 12) and advances anim_tick, wrapping at 40.
// A strip of fewer than ten frames shows its last frame where it has none.
void draw_logo_frame(const FrameStrip& strip, std::uint32_t* frame, std::uint32_t& anim_tick);
