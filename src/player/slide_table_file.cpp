// Reading and writing slides.txt, the slide table of a show of one's own.
// See slide_table_file.h for the form of the file.
#include "player/slide_table_file.h"

#include <cstdio>

namespace {

// Only ASCII letters, digits, '_', '-' and '.' are taken; '/' is not here because
// photo_path_allowed splits the path at it before testing each part.
bool path_part_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// How a character the font lacks is named in a message.
std::string shown_character(unsigned char c) {
  // 32 bytes hold the longest form, "the byte 0xFF", and its terminator; printable bytes 0x21 to
  // 0x7E are quoted, while the space, control bytes and bytes above 0x7E are named in hex.
  char text[32];
  if (c >= 0x21 && c < 0x7F)
    std::snprintf(text, sizeof text, "\"%c\"", c);
  else
    std::snprintf(text, sizeof text, "the byte 0x%02X", c);
  return text;
}

// The problem with a caption line's text, or "" when the font draws it.
std::string caption_problem(const std::string& text) {
  // Length is tested before the characters, so an overlong line reports only its length, and only
  // the first character the font lacks is named.
  if (text.size() > MAX_CAPTION_CHARS)
    return "caption line has " + std::to_string(text.size()) + " characters, at most " +
           std::to_string(MAX_CAPTION_CHARS);
  for (char c : text) {
    if (caption_character(c)) continue;
    std::string problem = "the font cannot draw " + shown_character(static_cast<unsigned char>(c));
    // A lowercase letter gets a hint with its capital: 'e' gives "; write \"E\"".
    if (c >= 'a' && c <= 'z') problem += "; write \"" + std::string(1, static_cast<char>(c - 'a' + 'A')) + "\"";
    return problem;
  }
  return "";
}

std::string trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(" \t");
  // A line of only spaces and tabs becomes "", which the reader skips as blank.
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The file's lines, without the byte-order mark and the line ends.
std::vector<std::string> file_lines(const unsigned char* bytes, std::size_t size) {
  std::vector<std::string> lines;
  // The three UTF-8 byte-order-mark bytes are skipped only at the very start.
  std::size_t pos = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  while (pos < size) {
    std::size_t end = pos;
    while (end < size && bytes[end] != '\n') ++end;
    std::string line(reinterpret_cast<const char*>(bytes) + pos, end - pos);
    // One '\r' before the '\n' is dropped; a last line without '\n' is still kept, and a final
    // '\n' adds no empty line because pos then reaches size.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

std::string show_size_rule() {
  return "a show has " + std::to_string(MIN_SHOW_SLIDES) + " to " + std::to_string(MAX_SHOW_SLIDES) + " slides";
}

}  // namespace

// The space and the colon are taken besides the font's glyphs (the colon
// has no glyph and draws a gap).
bool caption_character(char c) { return font_has_glyph(static_cast<unsigned char>(c)) || c == ' ' || c == ':'; }

bool photo_path_allowed(const std::string& path) {
  static const std::string ending = ".jpg";
  // The ending is case-sensitive, and the path must be longer than it: ".jpg" alone and "A.JPG"
  // both fail.
  if (path.size() <= ending.size() || path.compare(path.size() - ending.size(), ending.size(), ending) != 0)
    return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    // An empty part catches a leading or trailing '/' and "//".
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (!path_part_character(c)) return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

void read_slide_table_text(const unsigned char* bytes, std::size_t size, std::vector<SlideText>& slides,
                           std::vector<SlideTableProblem>& problems) {
  slides.clear();
  const std::vector<std::string> lines = file_lines(bytes, size);
  std::size_t lines_of_slide = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string written = trimmed(lines[i]);
    const int number = static_cast<int>(i) + 1;
    // The comment test looks at the untrimmed line, so an indented '#' line is read as a
    // photograph path; written being non-empty guarantees lines[i][0] exists.
    if (written.empty() || lines[i][0] == '#') continue;
    if (written[0] == '|') {
      if (written.size() < 2 || written.back() != '|') {
        problems.push_back({number, "a caption line is written between two |, and this one has no closing |"});
        continue;
      }
      if (slides.empty()) {
        problems.push_back({number, "a caption line before the first photograph"});
        continue;
      }
      const std::string text = written.substr(1, written.size() - 2);
      const std::string problem = caption_problem(text);
      if (!problem.empty()) problems.push_back({number, problem});
      // lines_of_slide keeps counting past five, so only a slide's sixth caption line is reported;
      // later extra lines are dropped without another message.
      if (lines_of_slide == MAX_CAPTION_LINES)
        problems.push_back({number, "slide " + std::to_string(slides.size()) + " has more than " +
                                        std::to_string(MAX_CAPTION_LINES) + " caption lines"});
      else if (lines_of_slide < MAX_CAPTION_LINES)
        slides.back().caption_lines[lines_of_slide] = text;
      ++lines_of_slide;
      continue;
    }
    if (!photo_path_allowed(written))
      problems.push_back({number, "\"" + written +
                                      "\" is no photograph path: a path in the show folder ending in .jpg, made of "
                                      "letters, digits, _ - . and /"});
    // The 51st slide is reported once, yet it and any later slides are still pushed so their
    // captions are checked; the resize below trims them.
    if (slides.size() == MAX_SHOW_SLIDES)
      problems.push_back({number, "a slide beyond the " + std::to_string(MAX_SHOW_SLIDES) + "th: " + show_size_rule()});
    // The photograph's line number is what check_photographs cites for a missing file.
    slides.push_back(SlideText{written, {}, number});
    lines_of_slide = 0;
  }
  if (slides.empty())
    problems.push_back({lines.empty() ? 1 : static_cast<int>(lines.size()), "no slides: " + show_size_rule()});
  if (slides.size() > MAX_SHOW_SLIDES) slides.resize(MAX_SHOW_SLIDES);
}

std::string slide_table_text(const std::vector<SlideText>& slides, const std::string& comment) {
  std::string text;
  std::size_t start = 0;
  while (start < comment.size()) {
    std::size_t end = comment.find('\n', start);
    if (end == std::string::npos) end = comment.size();
    const std::string line = comment.substr(start, end - start);
    // "a\n\nb" gives "# a", "#" and "# b"; a trailing '\n' adds no further "#" line.
    text += line.empty() ? "#\n" : "# " + line + "\n";
    start = end + 1;
  }
  for (const SlideText& slide : slides) {
    // The blank line before each path separates slides and is skipped when read back.
    text += "\n" + slide.photo_path + "\n";
    for (const std::string& line : slide.caption_lines) {
      std::string cells = line;
      // A missing line, "", is written as 24 spaces and reads back as 24 spaces, not "".
      if (cells.size() < MAX_CAPTION_CHARS) cells.resize(MAX_CAPTION_CHARS, ' ');
      text += "|" + cells + "|\n";
    }
  }
  return text;
}
