// Building the show's slide table at start-up: from the show folder's
// slides.txt, read through the platform's file access, or the built-in show's
// when the folder has none. Runs before any window opens, so a bad table ends
// the program before anything is shown.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "image/reader_support.h"
#include "image/report_fatal.h"
#include "platform/file_access.h"
#include "player/slide_table.h"
#include "player/slide_table_file.h"

SlideTable slide_table;

namespace {

// The slides read from slides.txt and the texts they point at, kept until
// the process ends (or the table is reset).
struct LoadedSlide {
  std::string photo_path;  // with the program's '\\'
  std::array<std::string, MAX_CAPTION_LINES> caption_lines;
  Slide slide;
};
std::vector<LoadedSlide> loaded_slides;

std::string show_folder_name = ".";

// The program's form of a path in the show folder: '\\' between the parts.
std::string program_path(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Problems with the photographs the table names: each must be a file the
// program can read (a path of the wrong form has its problem already).
void check_photographs(const std::vector<SlideText>& slides, std::vector<SlideTableProblem>& problems) {
  std::vector<unsigned char> bytes;
  for (const SlideText& slide : slides)
    if (photo_path_allowed(slide.photo_path) &&
        !read_file_bytes(program_path(slide.photo_path).c_str(), bytes, MAX_JPEG_FILE_BYTES))
      problems.push_back({slide.line, "the photograph " + slide.photo_path + " is not in the show folder"});
  std::stable_sort(problems.begin(), problems.end(),
                   [](const SlideTableProblem& a, const SlideTableProblem& b) { return a.line < b.line; });
}

// Points the table's entries at `slides`, the first slide in entry 0 and the
// next ones from the top down, in the order the controls step through them
// (0, count - 1, ..., 1).
void fill_slide_table(const std::vector<SlideText>& slides) {
  loaded_slides.clear();
  loaded_slides.resize(slides.size());
  const std::uint32_t count = static_cast<std::uint32_t>(slides.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    LoadedSlide& loaded = loaded_slides[(count - i) % count];
    loaded.photo_path = program_path(slides[i].photo_path);
    loaded.slide.photo_path = loaded.photo_path.c_str();
    for (std::size_t line = 0; line < MAX_CAPTION_LINES; ++line) {
      loaded.caption_lines[line] = slides[i].caption_lines[line];
      loaded.slide.caption_lines[line] = loaded.caption_lines[line].c_str();
    }
  }
  slide_table = SlideTable{};
  for (std::uint32_t k = 0; k < count; ++k) slide_table.entries[k] = &loaded_slides[k].slide;
  slide_table.count = count;
}

}  // namespace

void reset_slide_table() {
  slide_table = SlideTable{};
  loaded_slides.clear();
}

void name_show_folder(const std::string& name) { show_folder_name = name; }

void build_slide_table() {
  std::vector<unsigned char> bytes;
  if (!read_file_bytes(SLIDE_TABLE_FILE, bytes, MAX_SLIDE_TABLE_BYTES)) {
    fill_builtin_slide_table(slide_table);
    return;
  }
  std::vector<SlideText> slides;
  std::vector<SlideTableProblem> problems;
  read_slide_table_text(bytes.data(), bytes.size(), slides, problems);
  check_photographs(slides, problems);
  if (problems.empty()) {
    fill_slide_table(slides);
    return;
  }
  std::string message;
  for (const SlideTableProblem& problem : problems)
    message += (message.empty() ? "" : "\n") + show_folder_name + "/" + SLIDE_TABLE_FILE + ":" +
               std::to_string(problem.line) + ": " + problem.message;
  report_fatal(message.c_str());
}
