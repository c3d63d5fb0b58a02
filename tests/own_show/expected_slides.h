// The slides a show made by report-make from the test's source folder of
// `count` slides (show_source_fixture.h) holds, worked out from the rules of
// the show, not from the maker: for the screen model that the program's
// frames on such a show are held against, in process and in a real window.
#pragma once

#include <string>
#include <vector>

#include "own_show/show_source_fixture.h"
#include "support/screen_model.h"

namespace own_show_fixture {

// The name the show gives block k's photograph: the original's stem in
// lower case, other characters as one underscore, a camera's shared leading
// word dropped to keep within 18 characters, and a number added to a name
// already taken by an earlier block.
inline std::string shown_photo(int k) {
  if (k == 1) return "images\\beach_day_1.jpg";                      // "Beach day 1.JPG"
  if (k == 2) return "images\\beach_day_1_2.jpg";                    // "beach-day-1.jpeg", the same name once more
  return "images\\20240612_1530" + std::to_string(10 + k) + ".jpg";  // "IMG_20240612_1530nn.JPG"
}

// A caption line as the table holds it: in capitals, centred in the 24
// columns of the caption, the odd space on the right (only the left padding
// moves glyphs).
inline std::string shown_line(const std::string& line) {
  std::string text;
  for (char c : line) text += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  std::size_t width = 24, left = text.size() < width ? (width - text.size()) / 2 : 0;
  return std::string(left, ' ') + text + std::string(width > left + text.size() ? width - left - text.size() : 0, ' ');
}

// The slides of the test show of `count` slides, entry 0 first: block k of
// captions.txt is table entry (count - k) mod count, as the player steps down
// through the table (fwd shows block 1 after block 0); the lines after a
// block's last one are empty.
inline std::vector<model::ShowSlide> expected_slides(int count = 34) {
  std::vector<model::ShowSlide> slides(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    model::ShowSlide& slide = slides[static_cast<std::size_t>((count - k) % count)];
    slide.photo = shown_photo(k);
    std::vector<std::string> lines = caption_of(k);
    for (std::size_t i = 0; i < lines.size(); ++i) slide.lines[i] = shown_line(lines[i]);
  }
  return slides;
}

}  // namespace own_show_fixture
