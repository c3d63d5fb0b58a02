// make_show: writes a show (artwork, logo frames, photographs and music)
// into the folder given as its first argument. Run by the build.
//
//   make_show SHOW_FOLDER
//       the built-in show; the same source always gives the same bytes.
//   make_show SHOW_FOLDER --source OWN_FOLDER --table SLIDE_TABLE.cpp
//       the organiser's show in OWN_FOLDER (captions.txt, photographs,
//       optionally show.txt and intro.jpg), and the slide table the program
//       is then built with. Every problem in OWN_FOLDER is listed as
//       "file:line: message" and nothing is written unless there is none.
//
// The show folder is written afresh: no file of an earlier show stays in it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "own_show.h"
#include "show.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr, "usage: make_show SHOW_FOLDER [--source OWN_FOLDER --table SLIDE_TABLE.cpp]\n");
  return 2;
}

// Empties the show's own subfolders, leaving anything else in `dir` alone.
bool fresh_show_folder(const std::string& dir) {
  std::error_code error;
  for (const char* sub : {"images", "musik"}) {
    fs::remove_all(fs::path(dir) / sub, error);
    if (!error) fs::create_directories(fs::path(dir) / sub, error);
    if (error) {
      std::fprintf(stderr, "%s/%s: %s\n", dir.c_str(), sub, error.message().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) return usage();
  const std::string dir = argv[1];
  if (argc == 2) {
    if (!fresh_show_folder(dir)) return 1;
    write_file(dir + "/musik/report.xm", make_module());
    make_artwork(dir + "/images", builtin_show_texts());
    make_photographs(dir);
    return 0;
  }
  if (std::string(argv[2]) != "--source" || std::string(argv[4]) != "--table") return usage();
  OwnShow show;
  std::vector<SourceError> errors;
  if (!load_own_show(argv[3], show, errors)) {
    for (const SourceError& e : errors) std::fprintf(stderr, "%s\n", error_text(e).c_str());
    std::fprintf(stderr, "make_show: %zu problem%s in %s; the show was not made\n", errors.size(),
                 errors.size() == 1 ? "" : "s", argv[3]);
    return 1;
  }
  if (!fresh_show_folder(dir)) return 1;
  write_own_show(show, dir);
  const std::string table = slide_table_source(show);
  write_file(argv[5], std::vector<std::uint8_t>(table.begin(), table.end()));
  return 0;
}
