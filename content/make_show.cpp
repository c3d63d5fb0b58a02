// make_show: writes a show (artwork, logo frames, photographs and music)
// into the folder given as its first argument. Run by the build.
//
//   make_show SHOW_FOLDER [--icons ICON_FOLDER]
//       the built-in show; the same source always gives the same bytes.
//   make_show SHOW_FOLDER [--icons ICON_FOLDER] --source OWN_FOLDER
//       the organiser's show in OWN_FOLDER (captions.txt, photographs,
//       optionally show.txt and intro.jpg), with its slide table slides.txt.
//       Every problem in OWN_FOLDER is listed as "file:line: message" and
//       nothing is written unless there is none.
//
// With --icons, the desktop icon (the logo's badge, the same for every show)
// goes into ICON_FOLDER in the hicolor layout. The show folder is written
// afresh: no file of an earlier show stays in it.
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
  std::fprintf(stderr, "usage: make_show SHOW_FOLDER [--icons ICON_FOLDER] [--source OWN_FOLDER]\n");
  return 2;
}

// Empties the show's own subfolders and removes its slide table, leaving
// anything else in `dir` alone.
bool fresh_show_folder(const std::string& dir) {
  std::error_code error;
  fs::remove(fs::path(dir) / SLIDE_TABLE_FILE, error);
  for (const char* sub : {"images", "musik"}) {
    if (!error) fs::remove_all(fs::path(dir) / sub, error);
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
  if (argc < 2 || argc % 2 != 0) return usage();
  const std::string dir = argv[1];
  std::string icons, source;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--icons")
      icons = argv[i + 1];
    else if (option == "--source")
      source = argv[i + 1];
    else
      return usage();
  }
  if (source.empty()) {
    if (!fresh_show_folder(dir)) return 1;
    write_file(dir + "/musik/report.xm", make_module());
    make_artwork(dir + "/images", builtin_show_texts());
    make_photographs(dir);
  } else {
    OwnShow show;
    std::vector<SourceError> errors;
    if (!load_own_show(source, show, errors)) {
      for (const SourceError& e : errors) std::fprintf(stderr, "%s\n", error_text(e).c_str());
      std::fprintf(stderr, "make_show: %zu problem%s in %s; the show was not made\n", errors.size(),
                   errors.size() == 1 ? "" : "s", source.c_str());
      return 1;
    }
    if (!fresh_show_folder(dir)) return 1;
    write_own_show(show, dir);
  }
  if (!icons.empty()) make_icons(icons);
  return 0;
}
