// The parts of the show generator: each writes its files into the show
// folder (images/ and musik/ below it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The module "musik/report.xm": instruments and song, written as XM bytes.
std::vector<std::uint8_t> make_module();

// A role and who filled it, on the credits panel.
struct Credit {
  std::string role;
  std::string who;
};

// The lettering of the show's artwork: the title on the intro picture, in
// the header and at the foot of the credits panel, and the smaller lines
// around it. Capitals, digits and the font's punctuation only.
struct ShowTexts {
  std::string title;
  std::string subtitle;                  // under the title in the header
  std::vector<std::string> intro_lines;  // under the title on the intro picture
  std::string header_note;               // under the tide lines, left in the header
  std::vector<std::string> panel_notes;  // under the credits recess
  std::vector<Credit> credits;           // at most four
};
constexpr std::size_t MAX_CREDITS = 4;

// The built-in show's lettering.
ShowTexts builtin_show_texts();

// The 21 interface files and the ten logo frames, into `images_dir`, with
// `texts` as their lettering. Without `with_intro` the intro picture is left
// to the caller. A file that cannot be written throws std::runtime_error.
void make_artwork(const std::string& images_dir, const ShowTexts& texts, bool with_intro = true);
// The intro picture alone (images/qovlogo.jpg), into `images_dir`.
void make_intro_picture(const std::string& images_dir, const ShowTexts& texts);

struct Canvas;
// Draws the scene of the photograph called `name` (file name without folder
// and ending) on a canvas of 320 x 240 drawing units.
void draw_scene(const char* name, Canvas& c);

// The photograph of every slide of the built-in table, into the show folder
// (`show_dir` + the slide's path with '/' for '\').
void make_photographs(const std::string& show_dir);

// One frame of the logo's badge, centred on (cx, cy) in drawing units with a
// radius of 35: `turn` (0..1) turns the lighthouse's beams and moves the sea.
void draw_badge(Canvas& c, float cx, float cy, float turn);

// The sizes of the desktop icon, in pixels a side.
constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};
// The desktop icon, made from the logo's badge, as ICON_DIR/<n>x<n>/apps/report.png
// for each of ICON_SIZES. A file that cannot be written throws std::runtime_error.
void make_icons(const std::string& icons_dir);
