// The screen layout: the frame's size and every area, block and hot zone of
// the player screen in frame pixels, the caption lines, and the font image's
// cell grid and glyph set. The program draws by these numbers, the show
// maker (content/) makes the artwork and checks the captions by them, and
// the tests other than the reference model take them from here, so each is
// written once: moving a button is an edit of this file. Constants only, in
// a room of their own below the renderer and the player; nothing here
// reaches the platform.
#pragma once

#include <cstdint>

// A block drawn at (x, y), width x height pixels.
struct ScreenRect {
  int x, y, width, height;
};

// A hot zone: the cursor is in it when left < x < right and top < y < bottom.
struct HotZone {
  std::uint32_t left, right, top, bottom;
};

// --- the frame ---------------------------------------------------------------

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;  // 307,200
constexpr int SCREEN_PITCH = SCREEN_WIDTH * 4;               // bytes per row

// --- the cursor ----------------------------------------------------------------

constexpr int CURSOR_WIDTH = 11;
constexpr int CURSOR_HEIGHT = 19;
// The pointer is clamped to 0-629 and 0-460, so that the cursor stays inside
// the frame (the bottom row's limit leaves one row to spare).
constexpr std::uint32_t CURSOR_MAX_X = 629;
constexpr std::uint32_t CURSOR_MAX_Y = 460;

// --- the slide ---------------------------------------------------------------

// The caption panel, restored from the background before the five lines are
// drawn 15 pixels apart from its top.
constexpr ScreenRect CAPTION_RECT = {30, 105, 320, 180};
constexpr int CAPTION_LINES = 5;
constexpr int CAPTION_LINE_STEP = 15;
// The characters a caption line holds: as many pen advances as the panel is
// wide (24 cells of 13 pixels, the last glyph ending inside the panel).
constexpr int CAPTION_LINE_CHARS = 24;
// The photograph; every slide's picture is exactly this size.
constexpr ScreenRect PHOTO_RECT = {21, 221, 320, 240};
// The keyed corner sprite over the photograph's top-right corner.
constexpr ScreenRect CORNER_RECT = {326, 221, 15, 25};

// --- the logo and the credits ----------------------------------------------------

// The animated logo: 70 x 70 frames at (241, 12).
constexpr int LOGO_X = 241;
constexpr int LOGO_Y = 12;
constexpr int LOGO_SIZE = 70;
constexpr ScreenRect LOGO_RECT = {LOGO_X, LOGO_Y, LOGO_SIZE, LOGO_SIZE};
// The credits panel shown by help.
constexpr ScreenRect CREDITS_RECT = {427, 106, 198, 265};

// --- the buttons -------------------------------------------------------------------

// The five buttons, top to bottom.
enum ButtonIndex { BUTTON_PLAY, BUTTON_RWD, BUTTON_FWD, BUTTON_STOP, BUTTON_HELP, BUTTON_COUNT };
// The block each button's images are drawn in; an image is exactly its size.
constexpr ScreenRect BUTTON_RECTS[BUTTON_COUNT] = {
    {360, 217, 57, 50},  // play
    {365, 267, 56, 49},  // rwd
    {352, 316, 61, 48},  // fwd
    {347, 364, 53, 48},  // stop
    {351, 413, 58, 49},  // help
};
// Where the artwork puts each button's round face in its block: its centre
// (in frame pixels, halves allowed) and radius; the face lies over its zone.
struct ButtonFace {
  float cx, cy, radius;
};
constexpr ButtonFace BUTTON_FACES[BUTTON_COUNT] = {
    {388, 242, 19},        // play
    {393.5f, 291.5f, 19},  // rwd
    {383.5f, 340.5f, 19},  // fwd
    {374.5f, 388.5f, 19},  // stop
    {380.5f, 439, 19},     // help
};
// Where the cursor is over each button: inside its block, not the same rectangle.
constexpr HotZone BUTTON_ZONES[BUTTON_COUNT] = {
    {362, 413, 223, 263},  // play
    {373, 414, 271, 312},  // rwd
    {364, 403, 320, 361},  // fwd
    {353, 396, 369, 408},  // stop
    {356, 405, 419, 459},  // help
};
// The invisible bottom-right corner a click into which ends the show.
constexpr HotZone QUIT_ZONE = {600, 640, 440, 480};

// --- the font image ------------------------------------------------------------------

// 320 pixels wide and at least 23 high. Glyphs are 11 x 11 cells, one every
// 12 pixels: the letters A-Z from column 0 in the row starting at y 1, the
// digits 0-9 from column 0 and the marks ' ( ) * + , - . / from column 132 in
// the row starting at y 12. On screen a character takes 13 pixels.
constexpr int FONT_IMAGE_WIDTH = 320;
constexpr int FONT_IMAGE_MIN_HEIGHT = 23;
constexpr int FONT_GLYPH_SIZE = 11;
constexpr int FONT_CELL_PITCH = 12;
constexpr int FONT_LETTER_ROW = 1;
constexpr int FONT_SECOND_ROW = 12;
constexpr int FONT_PUNCTUATION_COLUMN = 132;
constexpr int FONT_PEN_ADVANCE = 13;

// Where the glyph of `c` lies in the font image: its cell's top-left pixel
// in (column, row). False for a character the font has no glyph for (the
// space, the colon and every other byte draw nothing and only advance).
constexpr bool font_glyph_cell(unsigned char c, int& column, int& row) {
  if (c >= 'A' && c <= 'Z') {
    column = FONT_CELL_PITCH * (c - 'A');
    row = FONT_LETTER_ROW;
  } else if (c >= '0' && c <= '9') {
    column = FONT_CELL_PITCH * (c - '0');
    row = FONT_SECOND_ROW;
  } else if (c >= '\'' && c <= '/') {  // ' ( ) * + , - . /
    column = FONT_PUNCTUATION_COLUMN + FONT_CELL_PITCH * (c - '\'');
    row = FONT_SECOND_ROW;
  } else {
    return false;
  }
  return true;
}

// True for a character the font has a glyph for.
constexpr bool font_has_glyph(unsigned char c) {
  int column = 0, row = 0;
  return font_glyph_cell(c, column, row);
}
