// The picture being built and the pixels under the cursor. Both are made
// before the run starts and kept until the process ends. Beside them, the
// rows of the picture drawn since the display last took it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/screen_layout.h"

// 640 x 480 pixels, rows top first, pitch 640; pixel (x, y) is x + 640 * y.
// Each pixel is blue in bits 0-7, green 8-15, red 16-23, bits 24-31 not shown.
extern std::uint32_t framebuffer[SCREEN_PIXELS];
// The 11 x 19 pixels the last cursor draw covered, 11 per row, top row first.
extern std::uint32_t cursor_save_under[CURSOR_WIDTH * CURSOR_HEIGHT];

// Rows [top, end) of the framebuffer; none when top >= end.
struct DrawnRows {
  int top;
  int end;
};

// Widens the framebuffer's drawn rows over the `count` pixels written from
// `first` on. Every operation that draws into a frame calls it, so that the
// display need only look at those rows for what changed; pixels written
// anywhere else (the intro's own picture) are not the framebuffer's and are
// not noted.
void mark_drawn(const std::uint32_t* first, std::size_t count);
// The rows drawn since the last call (all of them before the first), and a
// new, empty band from here on.
DrawnRows take_drawn_rows();
