// A show of the organiser's own: read from a folder with captions.txt, its
// photographs and optionally show.txt and intro.jpg, checked as a whole, and
// turned into the files of a show folder with its slide table (slides.txt).
// Used by make_show when it is given a source folder.
#pragma once

#include <string>
#include <vector>

#include "photo_fit.h"
#include "player/slide_table_file.h"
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

struct OwnShow {
  std::vector<SlideText> slides;         // in the order the show plays them, 1 to 50
  std::vector<std::string> photo_names;  // distinct photographs, with their pictures
  std::vector<RgbPicture> photos;        // 320 x 240
  ShowTexts texts;
  bool has_intro = false;
  RgbPicture intro;  // 640 x 480
};

// Reads and checks the whole folder. True when it is a valid show; every
// problem is added to `errors` otherwise.
bool load_own_show(const std::string& folder, OwnShow& show, std::vector<SourceError>& errors);

// Writes the show's files into `show_dir`: slides.txt, images/ and musik/.
void write_own_show(const OwnShow& show, const std::string& show_dir);
