// Storage of the framebuffer and the cursor's save-under buffer.
#include "render/framebuffer.h"

#include <algorithm>
#include <iterator>

alignas(64) std::uint32_t framebuffer[SCREEN_PIXELS];
std::uint32_t cursor_save_under[CURSOR_WIDTH * CURSOR_HEIGHT];

void reset_framebuffer() {
  std::fill(std::begin(framebuffer), std::end(framebuffer), 0u);
  std::fill(std::begin(cursor_save_under), std::end(cursor_save_under), 0u);
}
