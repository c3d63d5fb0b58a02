// Storage of the framebuffer and the cursor's save-under buffer, and the band
// of rows drawn into the framebuffer.
#include "render/framebuffer.h"

#include <algorithm>

alignas(64) std::uint32_t framebuffer[SCREEN_PIXELS];
std::uint32_t cursor_save_under[CURSOR_WIDTH * CURSOR_HEIGHT];

namespace {
DrawnRows drawn{0, SCREEN_HEIGHT};
}  // namespace

void mark_drawn(const std::uint32_t* first, std::size_t count) {
  // Compared as addresses: `first` may point into any buffer.
  const auto at = reinterpret_cast<std::uintptr_t>(first);
  const auto base = reinterpret_cast<std::uintptr_t>(framebuffer);
  if (count == 0 || at < base || at >= base + sizeof framebuffer) return;
  const std::size_t offset = (at - base) / sizeof(std::uint32_t);
  const int top = static_cast<int>(offset / SCREEN_WIDTH);
  const int end = static_cast<int>(std::min<std::size_t>((offset + count - 1) / SCREEN_WIDTH + 1, SCREEN_HEIGHT));
  if (drawn.top >= drawn.end) {
    drawn = DrawnRows{top, end};
  } else {
    drawn.top = std::min(drawn.top, top);
    drawn.end = std::max(drawn.end, end);
  }
}

DrawnRows take_drawn_rows() {
  DrawnRows rows = drawn;
  drawn = DrawnRows{0, 0};
  return rows;
}
