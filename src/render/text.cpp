// Caption text in the bitmap font, drawn by the slide composition. Each byte
// is one 11 x 11 cell of the font image, pasted with the keyed blit so that
// glyph pixels of value 0 let the caption panel show through.
#include "render/text.h"

#include <cstddef>

#include "layout/screen_layout.h"
#include "render/blit.h"

namespace {

// Where the cell of `c` starts in the font image, or nullptr for a byte
// without a glyph.
const std::uint32_t* glyph_cell(const std::uint32_t* font, unsigned char c) {
  int column = 0, row = 0;
  if (!font_glyph_cell(c, column, row)) return nullptr;
  return font + column + std::size_t{FONT_IMAGE_WIDTH} * row;
}

}  // namespace

void draw_text(const std::uint32_t* font, std::uint32_t* frame, const char* text, int x, int y) {
  // The pen moves on for every byte, drawn or not.
  for (int pen = x; *text != '\0'; ++text, pen += FONT_PEN_ADVANCE) {
    const std::uint32_t* cell = glyph_cell(font, static_cast<unsigned char>(*text));
    if (cell != nullptr) blit_keyed(cell, FONT_IMAGE_WIDTH, frame, FONT_GLYPH_SIZE, FONT_GLYPH_SIZE, pen, y + 1);
  }
}
