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

namespace {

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
void fill_slide_table(ShowSlides& show, const std::vector<SlideText>& slides) {
  show.loaded.clear();
  show.loaded.resize(slides.size());
  const std::uint32_t count = static_cast<std::uint32_t>(slides.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    LoadedSlide& loaded = show.loaded[(count - i) % count];
    loaded.photo_path = program_path(slides[i].photo_path);
    loaded.slide.photo_path = loaded.photo_path.c_str();
    for (std::size_t line = 0; line < MAX_CAPTION_LINES; ++line) {
      loaded.caption_lines[line] = slides[i].caption_lines[line];
      loaded.slide.caption_lines[line] = loaded.caption_lines[line].c_str();
    }
  }
  show.table = SlideTable{};
  for (std::uint32_t k = 0; k < count; ++k) show.table.entries[k] = &show.loaded[k].slide;
  show.table.count = count;
}

}  // namespace

void build_slide_table(ShowSlides& show, const std::string& show_name) {
  show = ShowSlides{};
  std::vector<unsigned char> bytes;
  if (!read_file_bytes(SLIDE_TABLE_FILE, bytes, MAX_SLIDE_TABLE_BYTES)) {
    fill_builtin_slide_table(show.table);
    return;
  }
  std::vector<SlideText> slides;
  std::vector<SlideTableProblem> problems;
  read_slide_table_text(bytes.data(), bytes.size(), slides, problems);
  check_photographs(slides, problems);
  if (problems.empty()) {
    fill_slide_table(show, slides);
    return;
  }
  std::string message;
  for (const SlideTableProblem& problem : problems)
    message += (message.empty() ? "" : "\n") + show_name + "/" + SLIDE_TABLE_FILE + ":" + std::to_string(problem.line) +
               ": " + problem.message;
  report_fatal(message.c_str());
}
