// The show: a table of slides, each a photograph and five caption lines.
// The built-in show's 34 slides are constant data of the program; a show of
// one's own brings its table in its folder (slides.txt, see
// slide_table_file.h), read at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "layout/screen_layout.h"

struct Slide {
  const char* photo_path;                    // "images\\....jpg", 320 x 240
  const char* caption_lines[CAPTION_LINES];  // top line first, at most CAPTION_LINE_CHARS characters each
};

constexpr int SLIDE_TABLE_ROOM = 50;
// The slides of the built-in show.
constexpr std::uint32_t SLIDE_COUNT = 34;

struct SlideTable {
  const Slide* entries[SLIDE_TABLE_ROOM];  // 0 to count - 1 hold the show
  std::uint32_t count;                     // 1 to 50 once built; 34 for the built-in show
};

// One slide read from a show folder's slides.txt: the texts, and the Slide
// that points at them.
struct LoadedSlide {
  std::string photo_path;  // with the program's '\\'
  std::array<std::string, CAPTION_LINES> caption_lines;
  Slide slide;
};

// The show's table and the slides of its folder that the table points at,
// kept by the run from start-up to the end.
struct ShowSlides {
  SlideTable table{};
  std::vector<LoadedSlide> loaded;  // empty for the built-in show
};

// Points entries 0 to 33 of `table` at the built-in show's slides, in order.
void fill_builtin_slide_table(SlideTable& table);

// The show's table, at start-up: the slides of the current folder's
// slides.txt when it has one, else the built-in show's. A slides.txt with
// problems, or one naming a photograph the folder lacks, ends the program
// through report_fatal with a line "FOLDER/slides.txt:LINE: message" for
// each problem, FOLDER being `show_name` (the show folder as the user named it).
void build_slide_table(ShowSlides& show, const std::string& show_name);
