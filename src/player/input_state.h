// The input of the current frame: the two flags the window procedure sets
// and the pointer the run samples once per frame. Data only: the run owns
// one, the window procedure (app/window.h) writes it, and the player reads
// it without the window system behind it.
#pragma once

#include <cstdint>

struct InputState {
  // Set to 1 by Escape, a close request or the quit zone; never cleared.
  std::uint8_t quit_requested = 0;
  // Set to 1 when the left button is released; cleared by the controls when
  // they use the click and by the frame loop every frame.
  std::uint8_t click_pending = 0;
  // The pointer of this frame, clamped to 0-629 and 0-460 so that the 11 x 19
  // cursor stays inside the frame.
  std::uint32_t cursor_x = 0;
  std::uint32_t cursor_y = 0;
};
