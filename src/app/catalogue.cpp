// The artwork catalogue and its load-time size checks.
#include "app/catalogue.h"

#include "image/report_fatal.h"
#include "platform/screen_layout.h"

namespace {
// The size a button's images are drawn at.
constexpr int button_width(ButtonIndex button) { return BUTTON_RECTS[button].width; }
constexpr int button_height(ButtonIndex button) { return BUTTON_RECTS[button].height; }
}  // namespace

const ArtworkFile artwork_files[ARTWORK_COUNT] = {
    {"images\\qovlogo.jpg", SCREEN_WIDTH, SCREEN_HEIGHT},
    {"images\\souris.tga", CURSOR_WIDTH, CURSOR_HEIGHT},
    {"images\\fonte.tga", FONT_IMAGE_WIDTH, FONT_IMAGE_MIN_HEIGHT},
    {"images\\interface.jpg", SCREEN_WIDTH, SCREEN_HEIGHT},
    {"images\\bout.tga", CORNER_RECT.width, CORNER_RECT.height},
    {"images\\credit.jpg", CREDITS_RECT.width, CREDITS_RECT.height},
    {"images\\play_click.tga", button_width(BUTTON_PLAY), button_height(BUTTON_PLAY)},
    {"images\\play_over.tga", button_width(BUTTON_PLAY), button_height(BUTTON_PLAY)},
    {"images\\play.tga", button_width(BUTTON_PLAY), button_height(BUTTON_PLAY)},
    {"images\\fwd_click.tga", button_width(BUTTON_FWD), button_height(BUTTON_FWD)},
    {"images\\fwd_over.tga", button_width(BUTTON_FWD), button_height(BUTTON_FWD)},
    {"images\\fwd.tga", 0, 0},
    {"images\\help.tga", button_width(BUTTON_HELP), button_height(BUTTON_HELP)},
    {"images\\help_over.tga", button_width(BUTTON_HELP), button_height(BUTTON_HELP)},
    {"images\\help_click.tga", 0, 0},
    {"images\\rwd_click.tga", button_width(BUTTON_RWD), button_height(BUTTON_RWD)},
    {"images\\rwd_over.tga", button_width(BUTTON_RWD), button_height(BUTTON_RWD)},
    {"images\\rwd.tga", 0, 0},
    {"images\\stop.tga", button_width(BUTTON_STOP), button_height(BUTTON_STOP)},
    {"images\\stop_over.tga", button_width(BUTTON_STOP), button_height(BUTTON_STOP)},
    {"images\\stop_click.tga", 0, 0},
};

Image artwork[ARTWORK_COUNT];

void reset_artwork_catalogue() {
  for (Image& image : artwork) image = Image{};
}

void load_artwork_catalogue() {
  for (int i = 0; i < ARTWORK_COUNT; ++i) {
    const ArtworkFile& file = artwork_files[i];
    Image& image = artwork[i];
    load_image_by_extension(file.path, image);
    if (file.width == 0) continue;
    bool fits = image.bits_per_pixel == 32 && image.pixels != nullptr && image.width == file.width;
    if (i == ART_FONT)
      fits = fits && image.height >= FONT_IMAGE_MIN_HEIGHT;
    else
      fits = fits && image.height == file.height;
    if (!fits) report_fatal("unsupported format", file.path);
  }
}
