// The artwork catalogue and its load-time size checks.
#include "app/catalogue.h"

#include "image/report_fatal.h"
#include "platform/screen_layout.h"

namespace {
// The size a button's images are drawn at.
constexpr int button_width(ButtonIndex button) { return BUTTON_RECTS[button].width; }
constexpr int button_height(ButtonIndex button) { return BUTTON_RECTS[button].height; }
}  // namespace

// Entries must stay in ArtworkIndex order, because load_artwork_catalogue pairs artwork_files[i]
// with artwork[i]. A width of 0 marks the four never-drawn files, whose depth and size are not
// checked. For the font, the height is only a least height.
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

// Loads and checks each file before the next, so the first bad file stops the run and later files
// are never opened.
void load_artwork_catalogue(Artwork& artwork) {
  for (int i = 0; i < ARTWORK_COUNT; ++i) {
    const ArtworkFile& file = artwork_files[i];
    Image& image = artwork[i];
    load_image_by_extension(file.path, image);
    // Skips every check for a file that is never drawn.
    if (file.width == 0) continue;
    // A drawn picture must be 32 bits a pixel, have pixels, and match the catalogue width exactly.
    // For example, a 24-bit souris.tga of 11 x 19 fails here.
    bool fits = image.bits_per_pixel == 32 && image.pixels != nullptr && image.width == file.width;
    // The font may be taller than FONT_IMAGE_MIN_HEIGHT, so only its least height is checked.
    // Every other drawn file must match its height exactly.
    if (i == ART_FONT)
      fits = fits && image.height >= FONT_IMAGE_MIN_HEIGHT;
    else
      fits = fits && image.height == file.height;
    // In the program, report_fatal ends the process with exit code 1 (display.cpp), so the loop
    // does not go on past a failed check.
    if (!fits) report_fatal("unsupported format", file.path);
  }
}

// The returned pointers are borrowed from `artwork`'s images and own nothing. They stay valid only
// while `artwork` lives and its images are not replaced.
PlayerArt player_art(const Artwork& artwork) {
  auto pixels = [&](ArtworkIndex index) -> const std::uint32_t* { return artwork[index].pixels.get(); };
  PlayerArt art{};
  art.background = pixels(ART_BACKGROUND);
  art.font = pixels(ART_FONT);
  art.corner = pixels(ART_CORNER);
  art.credits = pixels(ART_CREDITS);
  // Each button gets its {hover, idle} pair. The undrawn images are never handed to the player.
  art.buttons[BUTTON_PLAY] = {pixels(ART_PLAY_HOVER), pixels(ART_PLAY_IDLE)};
  art.buttons[BUTTON_RWD] = {pixels(ART_RWD_HOVER), pixels(ART_RWD_IDLE)};
  art.buttons[BUTTON_FWD] = {pixels(ART_FWD_HOVER), pixels(ART_FWD_IDLE)};
  art.buttons[BUTTON_STOP] = {pixels(ART_STOP_HOVER), pixels(ART_STOP_IDLE)};
  art.buttons[BUTTON_HELP] = {pixels(ART_HELP_HOVER), pixels(ART_HELP_IDLE)};
  art.autoplay = pixels(ART_PLAY_AUTOPLAY);
  return art;
}
