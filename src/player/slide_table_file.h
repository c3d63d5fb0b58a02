// The slide table of a show of one's own, as the text file `slides.txt` in
// its show folder: written by the show maker (content/), read back by the
// player at start-up (slide_table.cpp). One reader and one writer for both,
// working on bytes, so that what the maker writes is what the player takes.
//
// The file, UTF-8 without any character beyond ASCII, lines ending in \n
// (\r\n and a leading byte-order mark are taken too):
//
//   # A comment: any line whose first character is '#'.
//   images/harbour_01.jpg
//   |   HARBOUR DAYS 2025    |
//   |                        |
//   |  THREE DAYS BY THE SEA |
//
// A slide is the path of its photograph in the show folder, then up to five
// caption lines, each written between two bars exactly as it is drawn:
// capitals, digits, the space and ' ( ) * + , - . / : (the colon draws a
// gap), at most 24 characters, spaces placing the words. Missing lines are
// empty. Blank lines are ignored. The slides stand in the order the show
// plays them: the first is shown when the player starts, fwd shows the next.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "layout/screen_layout.h"

// The name of the file in a show folder.
constexpr const char* SLIDE_TABLE_FILE = "slides.txt";
// Slides a show holds: at least one, at most the table's room.
constexpr std::size_t MIN_SHOW_SLIDES = 1;
constexpr std::size_t MAX_SHOW_SLIDES = 50;
// Characters of a caption line, and lines of a slide: the screen's.
constexpr std::size_t MAX_CAPTION_CHARS = CAPTION_LINE_CHARS;
constexpr std::size_t MAX_CAPTION_LINES = CAPTION_LINES;
// The largest slides.txt the player reads; a full table of 50 slides with
// long paths and comments takes a few per cent of it.
constexpr std::size_t MAX_SLIDE_TABLE_BYTES = std::size_t{1024} * 1024;

// One slide of the file.
struct SlideText {
  std::string photo_path;                        // as written: "images/harbour_01.jpg"
  std::string caption_lines[MAX_CAPTION_LINES];  // as drawn; "" where the file has none
  int line = 0;                                  // the photograph's line in the file
};

// A problem with the file, at a line of it (1 for the first).
struct SlideTableProblem {
  int line;
  std::string message;
};

// True for a character a caption line may hold: one the font draws, the
// space, or the colon (drawn as a gap).
bool caption_character(char c);

// True for a photograph path the player takes: a relative path in the show
// folder, of parts made of letters, digits, '_', '-' and '.' (none of them
// "." or ".."), joined by '/', ending in ".jpg".
bool photo_path_allowed(const std::string& path);

// Reads the `size` bytes of a slides.txt into `slides`, in the order the
// show plays them. Every problem found goes into `problems`, in line order;
// the table is good when there is none.
void read_slide_table_text(const unsigned char* bytes, std::size_t size, std::vector<SlideText>& slides,
                           std::vector<SlideTableProblem>& problems);

// The text of a slides.txt holding `slides` (lines as they are drawn, each
// written with its 24 characters between the bars), after `comment` (lines
// of text that are written with "# " before each).
std::string slide_table_text(const std::vector<SlideText>& slides, const std::string& comment);
