// The reference model of the screen. Its tables are the screen's rules as
// written down for the player: areas, zones, button blocks and bindings, the
// font layout and the timings, in the units the rules use.
#include "support/screen_model.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace model {
namespace {

// ---- the rules ----

constexpr int INTRO_FRAMES = 300;
constexpr int INTRO_FULL_FRAMES = 291;  // then nine frames, each halved once more
constexpr int FADE_FRAMES = 8;
// A show holds 1 to 50 slides (the built-in one 34); the controls wrap around its count.
constexpr std::size_t MIN_SLIDES = 1, MAX_SLIDES = 50;

const char* const BACKGROUND = "images\\interface.jpg";
const char* const INTRO_LOGO = "images\\qovlogo.jpg";
const char* const CURSOR = "images\\souris.tga";
const char* const FONT = "images\\fonte.tga";
const char* const CORNER_SPRITE = "images\\bout.tga";
const char* const CREDITS = "images\\credit.jpg";
const char* const AUTOPLAY_IMAGE = "images\\play.tga";

// The cursor: 11 x 19, its top-left at the pointer, which is kept within
// columns 0-629 and rows 0-460.
constexpr int CURSOR_W = 11, CURSOR_H = 19;
constexpr int POINTER_MAX_X = 629, POINTER_MAX_Y = 460;

// The slide: caption panel, five lines 15 rows apart, photograph, corner sprite.
constexpr Rect CAPTION_PANEL{30, 105, 320, 180};
constexpr int LINE_X = 30, LINE_Y = 105, LINE_STEP = 15;
constexpr Rect PHOTO_AREA{21, 221, 320, 240};
constexpr Rect CORNER{326, 221, 15, 25};

// The font: 11 x 11 glyph cells on a 12-pixel grid in a picture 320 wide;
// the pen advances 13 pixels a character and the glyph starts a row below y.
constexpr int FONT_STRIDE = 320;
constexpr int GLYPH = 11, CELL_PITCH = 12, PEN_ADVANCE = 13, GLYPH_DROP = 1;
struct GlyphClass {
  unsigned char first, last;
  int column, row;  // the first glyph's cell in the font picture
};
constexpr GlyphClass GLYPH_CLASSES[] = {
    {'A', 'Z', 0, 1},
    {'0', '9', 0, 12},
    {'\'', '/', 132, 12},
};

// The animated logo: ten 70 x 70 pictures at (241, 12), each for four frames.
constexpr Rect LOGO{241, 12, 70, 70};
constexpr int LOGO_PICTURES = 10, LOGO_HOLD = 4;

// The credits panel.
constexpr Rect CREDITS_PANEL{427, 106, 198, 265};

// Zones as inclusive ranges of the pointer, and the buttons' blocks and images.
struct Range {
  int first_x, last_x, first_y, last_y;
  bool holds(int x, int y) const { return x >= first_x && x <= last_x && y >= first_y && y <= last_y; }
};
struct Button {
  Range zone;
  Rect block;
  const char* hover;
  const char* idle;
};
enum { PLAY, RWD, FWD, STOP, HELP, BUTTON_COUNT };
const Button BUTTONS[BUTTON_COUNT] = {
    {{363, 412, 224, 262}, {360, 217, 57, 50}, "images\\play_over.tga", "images\\play_click.tga"},
    {{374, 413, 272, 311}, {365, 267, 56, 49}, "images\\rwd_over.tga", "images\\rwd_click.tga"},
    {{365, 402, 321, 360}, {352, 316, 61, 48}, "images\\fwd_over.tga", "images\\fwd_click.tga"},
    {{354, 395, 370, 407}, {347, 364, 53, 48}, "images\\stop_over.tga", "images\\stop.tga"},
    {{357, 404, 420, 458}, {351, 413, 58, 49}, "images\\help_over.tga", "images\\help.tga"},
};
constexpr Range QUIT_ZONE{601, 639, 441, 479};
constexpr int AUTOPLAY_STEP = 181;  // frames of autoplay between automatic steps

std::uint32_t halved(std::uint32_t pixel, int times) {
  std::uint32_t result = 0;
  for (int byte = 0; byte < 4; ++byte) result |= (((pixel >> (8 * byte)) & 0xFFu) >> times) << (8 * byte);
  return result;
}

void check_size(const Picture& picture, const std::string& path, int w, int h) {
  if (picture.width < w || picture.height < h || picture.pixels.size() < std::size_t(picture.width) * picture.height)
    throw std::runtime_error("the model needs " + path + " of at least " + std::to_string(w) + " x " +
                             std::to_string(h));
}

std::string logo_picture(int n) { return "images\\01000" + std::to_string(n) + ".tga"; }

}  // namespace

void halve(Frame& frame) {
  for (std::uint32_t& pixel : frame) pixel = halved(pixel, 1);
}

PlayerScreen::PlayerScreen(PictureSource pictures, std::vector<ShowSlide> slides, RunSetup setup)
    : pictures_(std::move(pictures)), slides_(std::move(slides)), setup_(setup), screen_(WIDTH * HEIGHT, 0) {
  if (slides_.size() < MIN_SLIDES || slides_.size() > MAX_SLIDES)
    throw std::runtime_error("a show has 1 to 50 slides, not " + std::to_string(slides_.size()));
}

const Picture& PlayerScreen::picture(const std::string& path) const { return pictures_(path); }

Frame PlayerScreen::intro_frame(int i) const {
  const Picture& logo = picture(INTRO_LOGO);
  check_size(logo, INTRO_LOGO, WIDTH, HEIGHT);
  Frame frame(logo.pixels.begin(), logo.pixels.begin() + WIDTH * HEIGHT);
  int halvings = i < INTRO_FULL_FRAMES ? 0 : i - INTRO_FULL_FRAMES + 1;
  if (halvings > 0)
    for (std::uint32_t& pixel : frame) pixel = halved(pixel, halvings);
  return frame;
}

// Copies `part` of `picture` to (x, y); keyed, its pixels of value 0 leave the screen as it was.
void PlayerScreen::copy(const Picture& picture, const Rect& part, int x, int y, bool keyed) {
  for (int j = 0; j < part.h; ++j)
    for (int i = 0; i < part.w; ++i) {
      std::uint32_t pixel = picture.pixels[std::size_t(part.y + j) * picture.width + part.x + i];
      if (keyed && pixel == 0) continue;
      screen_[std::size_t(y + j) * WIDTH + x + i] = pixel;
    }
}

void PlayerScreen::restore(const Rect& area) {
  const Picture& background = picture(BACKGROUND);
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) screen_[y * WIDTH + x] = background.pixels[y * WIDTH + x];
}

void PlayerScreen::show_slide(int slide) {
  const ShowSlide& s = slides_[slide];
  const Picture& font = picture(FONT);
  check_size(font, FONT, FONT_STRIDE, 23);
  restore(CAPTION_PANEL);
  for (int line = 0; line < 5; ++line) {
    const std::string& text = s.lines[line];
    for (std::size_t j = 0; j < text.size(); ++j) {
      unsigned char c = static_cast<unsigned char>(text[j]);
      for (const GlyphClass& glyph : GLYPH_CLASSES) {
        if (c < glyph.first || c > glyph.last) continue;
        Rect cell{glyph.column + CELL_PITCH * (c - glyph.first), glyph.row, GLYPH, GLYPH};
        copy(font, cell, LINE_X + PEN_ADVANCE * int(j), LINE_Y + LINE_STEP * line + GLYPH_DROP, true);
      }
    }
  }
  const Picture& photo = picture(s.photo);
  check_size(photo, s.photo, PHOTO_AREA.w, PHOTO_AREA.h);
  copy(photo, {0, 0, PHOTO_AREA.w, PHOTO_AREA.h}, PHOTO_AREA.x, PHOTO_AREA.y, false);
  const Picture& sprite = picture(CORNER_SPRITE);
  check_size(sprite, CORNER_SPRITE, CORNER.w, CORNER.h);
  copy(sprite, {0, 0, CORNER.w, CORNER.h}, CORNER.x, CORNER.y, true);
}

void PlayerScreen::draw_button(int button, const std::string& image) {
  const Rect& block = BUTTONS[button].block;
  const Picture& p = picture(image);
  check_size(p, image, block.w, block.h);
  copy(p, {0, 0, block.w, block.h}, block.x, block.y, false);
}

// A step of `steps` (+1 towards higher entries, -1 towards lower ones) and the new slide at once.
void PlayerScreen::move(int steps) {
  const int count = static_cast<int>(slides_.size());
  slide_ = ((slide_ + steps) % count + count) % count;
  show_slide(slide_);
}

void PlayerScreen::start(int pointer_x, int pointer_y) {
  cursor_x_ = std::min(pointer_x, POINTER_MAX_X);
  cursor_y_ = std::min(pointer_y, POINTER_MAX_Y);
  const Picture& background = picture(BACKGROUND);
  check_size(background, BACKGROUND, WIDTH, HEIGHT);
  std::copy(background.pixels.begin(), background.pixels.begin() + WIDTH * HEIGHT, screen_.begin());
  slide_ = 0;
  show_slide(0);
  if (setup_.autoplay_once) {
    autoplay_ = true;
    slides_shown_ = 1;
  }
}

void PlayerScreen::step(int pointer_x, int pointer_y, bool released, bool quit) {
  if (quit) quit_ = true;
  cursor_x_ = std::min(pointer_x, POINTER_MAX_X);
  cursor_y_ = std::min(pointer_y, POINTER_MAX_Y);

  const std::string logo = logo_picture(tick_ / LOGO_HOLD);
  check_size(picture(logo), logo, LOGO.w, LOGO.h);
  copy(picture(logo), {0, 0, LOGO.w, LOGO.h}, LOGO.x, LOGO.y, false);
  tick_ = (tick_ + 1) % (LOGO_PICTURES * LOGO_HOLD);

  int was_hovered = hovered_;
  hovered_ = -1;
  bool click = released;
  if (help_clicks_ == 2) {
    // The panel shown by the second help click goes now, with this frame's click.
    restore(CREDITS_PANEL);
    click = false;
    help_clicks_ = 0;
  }

  int zone = -1;
  for (int b = 0; b < BUTTON_COUNT; ++b)
    if (BUTTONS[b].zone.holds(cursor_x_, cursor_y_)) zone = b;
  if (zone >= 0) hovered_ = zone;
  switch (zone) {
    case PLAY:
      if (click) {
        autoplay_ = true;
        move(-1);
      }
      break;
    case RWD:
      if (click && !autoplay_) move(+1);
      break;
    case FWD:
      if (click && !autoplay_) move(-1);
      break;
    case STOP:
      if (click) {
        autoplay_ = false;
        draw_button(PLAY, BUTTONS[PLAY].idle);
      }
      break;
    case HELP:
      if (click) {
        check_size(picture(CREDITS), CREDITS, CREDITS_PANEL.w, CREDITS_PANEL.h);
        copy(picture(CREDITS), {0, 0, CREDITS_PANEL.w, CREDITS_PANEL.h}, CREDITS_PANEL.x, CREDITS_PANEL.y, false);
        ++help_clicks_;
      }
      break;
    default:
      if (click && QUIT_ZONE.holds(cursor_x_, cursor_y_)) quit_ = true;
      break;
  }

  if (hovered_ >= 0) draw_button(hovered_, BUTTONS[hovered_].hover);
  if (was_hovered >= 0 && was_hovered != hovered_) draw_button(was_hovered, BUTTONS[was_hovered].idle);
  if (autoplay_) {
    draw_button(PLAY, AUTOPLAY_IMAGE);
    if (++autoplay_count_ == AUTOPLAY_STEP) {
      autoplay_count_ = 0;
      if (setup_.autoplay_once && slides_shown_ == static_cast<int>(slides_.size())) {
        quit_ = true;  // all seen: this frame is the show's last before the fade
      } else {
        move(-1);
        ++slides_shown_;
      }
    }
  }
}

Frame PlayerScreen::frame() const {
  Frame frame = screen_;
  if (!setup_.pointer_drawn) return frame;
  const Picture& cursor = picture(CURSOR);
  check_size(cursor, CURSOR, CURSOR_W, CURSOR_H);
  for (int j = 0; j < CURSOR_H; ++j)
    for (int i = 0; i < CURSOR_W; ++i) {
      std::uint32_t pixel = cursor.pixels[j * cursor.width + i];
      if (pixel != 0) frame[(cursor_y_ + j) * WIDTH + cursor_x_ + i] = pixel;
    }
  return frame;
}

void PlayerScreen::disturb(const Rect& area, std::uint32_t value) {
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) {
      bool under_cursor = setup_.pointer_drawn && x >= cursor_x_ && x < cursor_x_ + CURSOR_W && y >= cursor_y_ &&
                          y < cursor_y_ + CURSOR_H;
      if (!under_cursor) screen_[y * WIDTH + x] = value;
    }
}

ExpectedRun::ExpectedRun(PictureSource pictures, std::vector<ShowSlide> slides, std::vector<fake::InputEvent> script,
                         RunSetup setup)
    : screen_(std::move(pictures), std::move(slides), setup), script_(std::move(script)) {
  std::stable_sort(script_.begin(), script_.end(),
                   [](const fake::InputEvent& a, const fake::InputEvent& b) { return a.frame < b.frame; });
}

const Frame* ExpectedRun::next() {
  if (ended_) return nullptr;
  if (presented_ < INTRO_FRAMES) {
    current_ = screen_.intro_frame(presented_++);
    return &current_;
  }
  if (fade_left_ == 0) {
    ended_ = true;
    return nullptr;
  }
  if (fade_left_ > 0) {
    halve(current_);
    --fade_left_;
    ++presented_;
    return &current_;
  }

  // A player frame: what the platform delivers for it, then the frame itself.
  bool released = false, quit = false, quit_message = false;
  while (next_event_ < script_.size() && script_[next_event_].frame <= presented_) {
    const fake::InputEvent& event = script_[next_event_++];
    switch (event.kind) {
      case fake::InputEvent::pointer:
        pointer_x_ = std::clamp(event.x, 0, WIDTH - 1);
        pointer_y_ = std::clamp(event.y, 0, HEIGHT - 1);
        break;
      case fake::InputEvent::left_release:
        released = true;
        break;
      case fake::InputEvent::key_down:
        quit = quit || event.key == 0x1B;  // Escape
        break;
      case fake::InputEvent::alt_f4:
      case fake::InputEvent::close_request:
        quit = true;
        break;
      case fake::InputEvent::quit_message:
      case fake::InputEvent::destroy:
        quit_message = true;
        break;
      default:
        break;
    }
  }
  if (presented_ == INTRO_FRAMES) screen_.start(pointer_x_, pointer_y_);
  if (quit_message) {
    // The run ends in the message pump: nothing more is presented.
    ended_ = true;
    return nullptr;
  }
  screen_.step(pointer_x_, pointer_y_, released, quit);
  current_ = screen_.frame();
  ++presented_;
  if (screen_.quit_requested()) fade_left_ = FADE_FRAMES;
  return &current_;
}

}  // namespace model
