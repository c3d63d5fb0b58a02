// The input of the current frame: the two flags the window procedure sets and
// the pointer that sample_cursor reads (app/window.h). Data only, so that the
// player reads its input without the window system behind it.
#pragma once

#include <cstdint>

// Set to 1 by Escape, a close request or the quit zone; never cleared.
extern std::uint8_t quit_requested;
// Set to 1 when the left button is released; cleared by the controls when
// they use the click and by the frame loop every frame.
extern std::uint8_t click_pending;
// The pointer of this frame, clamped to 0-629 and 0-460 so that the 11 x 19
// cursor stays inside the frame.
extern std::uint32_t cursor_x;
extern std::uint32_t cursor_y;
