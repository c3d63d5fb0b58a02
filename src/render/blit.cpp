// The framebuffer's drawing operations: block copies, keyed blits, the corner
// sprite and the cursor with its save-under. Used by the run sequence, the logo
// strip, the text and the player. Nothing here clips, checks or allocates: the
// callers keep every block inside the frame and every image at its drawn size.
// Each operation marks the rows it writes (framebuffer.h).
#include "render/blit.h"

#include <cstring>

#include "render/framebuffer.h"

namespace {

// One row of a keyed blit. Every destination pixel is rewritten, with its own
// value where the source pixel equals the key: a mask instead of a branch, so
// the loop is straight-line code, and compares and selects on whole vectors
// where the compiler vectorises it. Source and destination never overlap.
inline void copy_row_keyed(const std::uint32_t* __restrict source, std::uint32_t* __restrict destination, int w,
                           std::uint32_t key) {
  for (int i = 0; i < w; ++i) {
    const std::uint32_t p = source[i];
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(p == key);  // all ones or 0
    destination[i] = (p & ~keep) | (destination[i] & keep);
  }
}

// The pixels from the cursor's first to its last, in a frame's rows.
constexpr std::size_t CURSOR_DRAWN_SPAN = std::size_t{SCREEN_WIDTH} * (CURSOR_HEIGHT - 1) + CURSOR_WIDTH;

}  // namespace

void copy_pixels(const std::uint32_t* source, std::uint32_t* destination, std::uint32_t count) {
  // Pixels that already hold what is copied are not marked as drawn: the
  // logo and the lit play button are copied again on every frame, and mostly
  // change nothing. Comparing first costs less than the display's looking at
  // the rows again.
  const std::size_t bytes = std::size_t{count} * sizeof(std::uint32_t);
  if (bytes == 0 || std::memcmp(destination, source, bytes) == 0) return;
  std::memcpy(destination, source, bytes);
  mark_drawn(destination, count);
}

void copy_screen(const std::uint32_t* surface, std::uint32_t* frame) { copy_pixels(surface, frame, SCREEN_PIXELS); }

void blit_opaque(const std::uint32_t* source, std::uint32_t* frame, int w, int h, int x, int y) {
  std::uint32_t* row = frame + x + std::size_t{SCREEN_WIDTH} * y;
  for (int j = 0; j < h; ++j, source += w, row += SCREEN_WIDTH) copy_pixels(source, row, static_cast<std::uint32_t>(w));
}

void copy_region(const std::uint32_t* surface, std::uint32_t* frame, int x, int y, int w, int h) {
  const std::size_t start = static_cast<std::size_t>(x) + std::size_t{SCREEN_WIDTH} * y;
  for (int j = 0; j < h; ++j) {
    const std::size_t offset = start + std::size_t{SCREEN_WIDTH} * j;
    copy_pixels(surface + offset, frame + offset, static_cast<std::uint32_t>(w));
  }
}

void blit_keyed(const std::uint32_t* source, int stride, std::uint32_t* frame, int w, int h, int x, int y) {
  std::uint32_t* row = frame + x + std::size_t{SCREEN_WIDTH} * y;
  if (h > 0 && w > 0) mark_drawn(row, std::size_t{SCREEN_WIDTH} * (h - 1) + w);
  for (int j = 0; j < h; ++j, source += stride, row += SCREEN_WIDTH) copy_row_keyed(source, row, w, 0);
}

void draw_corner_sprite(std::uint32_t* frame, const std::uint32_t* sprite) {
  blit_keyed(sprite, CORNER_RECT.width, frame, CORNER_RECT.width, CORNER_RECT.height, CORNER_RECT.x, CORNER_RECT.y);
}

void draw_cursor(const std::uint32_t* cursor, std::uint32_t* frame, std::uint32_t* save_under, std::uint32_t key,
                 std::uint32_t x, std::uint32_t y) {
  // Each row is saved whole before it is drawn, so the save holds the frame as
  // it was, covered and visible pixels alike.
  std::uint32_t* row = frame + x + std::size_t{SCREEN_WIDTH} * y;
  mark_drawn(row, CURSOR_DRAWN_SPAN);
  for (int j = 0; j < CURSOR_HEIGHT; ++j, row += SCREEN_WIDTH) {
    std::memcpy(save_under + std::size_t{CURSOR_WIDTH} * j, row, CURSOR_WIDTH * sizeof(std::uint32_t));
    copy_row_keyed(cursor + std::size_t{CURSOR_WIDTH} * j, row, CURSOR_WIDTH, key);
  }
}

void restore_cursor(std::uint32_t* frame, const std::uint32_t* save_under, std::uint32_t x, std::uint32_t y) {
  std::uint32_t* row = frame + x + std::size_t{SCREEN_WIDTH} * y;
  mark_drawn(row, CURSOR_DRAWN_SPAN);
  for (int j = 0; j < CURSOR_HEIGHT; ++j, row += SCREEN_WIDTH)
    std::memcpy(row, save_under + std::size_t{CURSOR_WIDTH} * j, CURSOR_WIDTH * sizeof(std::uint32_t));
}
