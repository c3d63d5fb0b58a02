// Decoded pictures of the built-in show for the player tests.
#include "support/show_helpers.h"

#include <map>
#include <memory>

#include "player/slide_table.h"
#include "support/fake_platform.h"

namespace show {

// Each program path is decoded once per test process and kept in this function-local map; the map
// holds unique_ptrs, so a returned reference stays valid while later entries are added.
const Image& picture(const std::string& program_path) {
  static std::map<std::string, std::unique_ptr<Image>> cache;
  // operator[] inserts an empty pointer on first use, so a null entry marks a path not yet
  // decoded.
  auto& entry = cache[program_path];
  if (!entry) {
    std::string path = fake::show_folder() + "/" + program_path;
    // Program paths use backslashes ("images\\x.tga"); they become '/' to open the file on disk.
    for (char& c : path)
      if (c == '\\') c = '/';
    entry = std::make_unique<Image>();
    load_image_by_extension(path.c_str(), *entry);
  }
  return *entry;
}

namespace {

bool inside(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

}  // namespace

// Samples instead of comparing every pixel: photo rows 30, 80, 130, 180 and 230, every seventh
// column from 0 to 294, against the frame with the photo's top-left at (21, 221). Photo pixel (7,
// 30), for example, is frame index 251 * 640 + 28. The first slide whose samples all match is
// returned.
int slide_on_screen(const std::uint32_t* frame) {
  SlideTable table{};
  fill_builtin_slide_table(table);
  // Compare rows of the photo area left of the corner sprite.
  for (std::uint32_t s = 0; s < SLIDE_COUNT; ++s) {
    const std::uint32_t* photo = picture(table.entries[s]->photo_path).pixels.get();
    bool same = true;
    for (int y = 30; y < 240 && same; y += 50)
      for (int x = 0; x < 300 && same; x += 7) same = frame[(221 + y) * 640 + 21 + x] == photo[y * 320 + x];
    if (same) return static_cast<int>(s);
  }
  return -1;
}

// `image` is packed with stride block.w, so it is indexed by the offsets i and j while the frame
// is indexed by screen coordinates; the default zero-size skip contains no pixel.
bool block_equals(const std::uint32_t* frame, const Rect& block, const std::uint32_t* image, const Rect& skip) {
  for (int j = 0; j < block.h; ++j)
    for (int i = 0; i < block.w; ++i) {
      int x = block.x + i, y = block.y + j;
      if (inside(skip, x, y)) continue;
      if (frame[y * 640 + x] != image[j * block.w + i]) return false;
    }
  return true;
}

// `surface` is a whole 640-wide screen, so both sides are indexed by the same screen coordinates.
bool region_equals(const std::uint32_t* frame, const Rect& block, const std::uint32_t* surface, const Rect& skip) {
  for (int y = block.y; y < block.y + block.h; ++y)
    for (int x = block.x; x < block.x + block.w; ++x) {
      if (inside(skip, x, y)) continue;
      if (frame[y * 640 + x] != surface[y * 640 + x]) return false;
    }
  return true;
}

// A coordinate that is negative or past its maximum goes to the maximum, not to 0: x = -5 gives
// CURSOR_MAX_X.
Rect cursor_rect(int x, int y) {
  const int max_x = static_cast<int>(CURSOR_MAX_X), max_y = static_cast<int>(CURSOR_MAX_Y);
  x = x < 0 || x > max_x ? max_x : x;
  y = y < 0 || y > max_y ? max_y : y;
  return {x, y, CURSOR_WIDTH, CURSOR_HEIGHT};
}

}  // namespace show
