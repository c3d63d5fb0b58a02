// A show of the organiser's own: read from a folder with captions.txt, the
// 34 photographs and optionally show.txt and intro.jpg, checked as a whole,
// and turned into the files of a show folder and the slide table the
// program is built with. Used by make_show when it is given a source folder.
#pragma once

#include <string>
#include <vector>

#include "photo_fit.h"
#include "show.h"

// One problem in the source folder, reported as "file:line: message" (the
// line left out when it is 0: the file as a whole).
struct SourceError {
  std::string file;
  int line = 0;
  std::string message;
};
std::string error_text(const SourceError& e);

// A block of captions.txt: the photograph named in its [...] line and the
// caption lines below it, in capitals, without their outer spaces.
struct CaptionBlock {
  std::string photo;
  int line = 0;  // of the [...] line
  std::vector<std::string> lines;
};

// Reads the text of captions.txt; `file` names it in the errors. Every
// problem found is added to `errors`; the blocks are returned either way.
std::vector<CaptionBlock> read_captions(const std::string& text, const std::string& file,
                                        std::vector<SourceError>& errors);

// Reads the text of show.txt into `texts`, the title texts of the built-in
// show replaced by the organiser's.
void read_show_texts(const std::string& text, const std::string& file, ShowTexts& texts,
                     std::vector<SourceError>& errors);

// A caption line as the table holds it: centred in the 24 characters of a
// line by spaces before and after it, the odd space on the right.
std::string filled_caption_line(const std::string& line);

// The file name (without ".jpg") the show gives the photograph at `source`
// (relative to the folder): lower case, digits and underscores, 3 to 18
// characters, none of the names in `taken` (to which it is added).
std::string photo_name_for(const std::string& source, std::vector<std::string>& taken);

// One slide of the table.
struct OwnSlide {
  std::string photo_name;  // "images\" + photo_name + ".jpg" in the table
  std::string lines[5];    // filled out; "" for an empty line
};

struct OwnShow {
  std::vector<OwnSlide> table;           // entry k of the slide table, 34 of them
  std::vector<std::string> photo_names;  // distinct photographs, with their pictures
  std::vector<RgbPicture> photos;        // 320 x 240
  ShowTexts texts;
  bool has_intro = false;
  RgbPicture intro;  // 640 x 480
};

// Reads and checks the whole folder. True when it is a valid show; every
// problem is added to `errors` otherwise.
bool load_own_show(const std::string& folder, OwnShow& show, std::vector<SourceError>& errors);

// The C++ source of the slide table of `show`, in the built-in table's form.
std::string slide_table_source(const OwnShow& show);

// Writes the show's files into `show_dir` (images/ and musik/ made first).
void write_own_show(const OwnShow& show, const std::string& show_dir);
