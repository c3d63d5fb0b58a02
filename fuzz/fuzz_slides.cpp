// Fuzz target: read_slide_table_text, the reader of a show's slides.txt, on
// arbitrary bytes. It must stay inside them, and a table it finds no problem
// with must hold 1 to 50 slides of lines the font draws, at most 24 each.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/slide_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<SlideText> slides;
  std::vector<SlideTableProblem> problems;
  read_slide_table_text(data, size, slides, problems);
  if (!problems.empty()) return 0;
  if (slides.size() < MIN_SHOW_SLIDES || slides.size() > MAX_SHOW_SLIDES) __builtin_trap();
  for (const SlideText& slide : slides) {
    if (!photo_path_allowed(slide.photo_path)) __builtin_trap();
    for (const std::string& line : slide.caption_lines) {
      if (line.size() > MAX_CAPTION_CHARS) __builtin_trap();
      for (char c : line)
        if (!caption_character(c)) __builtin_trap();
    }
  }
  return 0;
}
