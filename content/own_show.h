// A show of the organiser's own: read from a source folder with captions.txt,
// its photographs and optionally show.txt and intro.jpg, checked as a whole,
// and turned into the files of a show folder with its slide table
// (slides.txt). Used by report-make.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "photo_fit.h"
#include "player/slide_table_file.h"
#include "show.h"

// One problem in the source folder, reported as "file:line: message" (the
// line left out when it is 0: the file as a whole). A warning names what the
// show will do with something the organiser may not have meant; it does not
// stop the show from being made.
struct SourceError {
  std::string file;
  int line = 0;
  std::string message;
  bool warning = false;
};
std::string error_text(const SourceError& e);

// Puts the problems from `first` on in the order of their files (as they
// first appear) and of the lines in each.
void sort_problems(std::vector<SourceError>& problems, std::size_t first = 0);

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

// The source of a show, as read and made step by step by the maker.
struct OwnShow {
  std::vector<CaptionBlock> blocks;         // captions.txt's blocks, in the order the show plays them
  std::vector<std::string> photo_sources;   // the distinct photographs, as captions.txt names them
  std::vector<std::size_t> photo_of_block;  // each block's photograph in photo_sources
  std::vector<std::string> photo_names;     // each photograph's name in the show (images/NAME.jpg)
  std::vector<RgbPicture> photos;           // each photograph fitted to 320 x 240
  ShowTexts texts;
  bool has_intro = false;  // the folder has intro.jpg
  RgbPicture intro;        // fitted to 640 x 480
};

// Reads captions.txt and show.txt of `folder` into `show`, and notes the
// intro picture. Every problem found is added to `problems`. False when
// there is no captions.txt to read at all.
bool read_show_source(const std::string& folder, OwnShow& show, std::vector<SourceError>& problems);

// How the slow part reports its progress and learns to stop: `fitted` is
// called (under a lock, from any of the threads) each time a photograph has
// been fitted; `stopped` is asked before each piece of work, and once it
// says true no further piece is started.
struct MakeWatch {
  std::function<void(std::size_t done, std::size_t total)> fitted;
  std::function<bool()> stopped;
  unsigned threads = 0;  // 0: two for each processor
};

// The slow part, shared out among threads: fits every photograph (and the
// intro picture) of `show`, and writes them and the show's artwork and music
// into `show_dir`. Every problem with a photograph is added to `problems`, in line
// order. False when a file could not be written (`failure` says which) or
// when `watch` stopped the work.
bool make_show_files(const std::string& folder, OwnShow& show, const std::string& show_dir,
                     std::vector<SourceError>& problems, const MakeWatch& watch, std::string& failure);

// The slides of `show`, in the order it plays them: each block's photograph
// in the show and its caption lines as they are drawn.
std::vector<SlideText> show_slides(const OwnShow& show);

// Writes the slide table (slides.txt) into `show_dir`, the last file of a
// show, once the player's reader takes it; throws std::runtime_error if not.
void write_slide_table(const OwnShow& show, const std::string& show_dir);
