// The player controls: five buttons to the right of the photograph, the
// credits panel, the autoplay timer and the invisible quit zone.
#include "player/player_controls.h"

#include "app/catalogue.h"
#include "app/input_state.h"
#include "platform/screen_layout.h"
#include "player/slide_table.h"
#include "player/slides.h"
#include "render/blit.h"
#include "render/framebuffer.h"

std::uint32_t current_slide = 0;
PlayerControls player_controls;

void reset_player_controls() {
  current_slide = 0;
  player_controls = PlayerControls{};
}

namespace {

// The artwork each button shows, indexed by zone number - 1: play, rwd, fwd,
// stop, help (the order of the layout's buttons).
struct ButtonImages {
  ArtworkIndex hover_image;
  ArtworkIndex idle_image;
};
constexpr ButtonImages BUTTON_IMAGES[BUTTON_COUNT] = {
    {ART_PLAY_OVER, ART_PLAY_CLICK}, {ART_RWD_OVER, ART_RWD_CLICK}, {ART_FWD_OVER, ART_FWD_CLICK},
    {ART_STOP_OVER, ART_STOP},       {ART_HELP_OVER, ART_HELP},
};
static_assert(ZONE_PLAY - 1 == BUTTON_PLAY && ZONE_RWD - 1 == BUTTON_RWD && ZONE_FWD - 1 == BUTTON_FWD &&
                  ZONE_STOP - 1 == BUTTON_STOP && ZONE_HELP - 1 == BUTTON_HELP,
              "zone number - 1 is the layout's button index");

bool in_zone(const HotZone& zone, std::uint32_t x, std::uint32_t y) {
  return zone.left < x && x < zone.right && zone.top < y && y < zone.bottom;
}

bool in_button_zone(int zone_number, std::uint32_t x, std::uint32_t y) {
  return in_zone(BUTTON_ZONES[zone_number - 1], x, y);
}

void draw_button(int zone_number, ArtworkIndex image) {
  const ScreenRect& block = BUTTON_RECTS[zone_number - 1];
  blit_opaque(artwork_pixels(image), framebuffer, block.width, block.height, block.x, block.y);
}

void compose_current_slide() {
  compose_slide(*slide_table.entries[current_slide], artwork_pixels(ART_BACKGROUND), framebuffer,
                artwork_pixels(ART_FONT), artwork_pixels(ART_CORNER));
}

// Play, fwd and the timer go down the table: 0, 33, 32, ... 1, 0 for the
// built-in show, around the show's own count for any other.
void step_down() {
  current_slide = current_slide == 0 ? slide_table.count - 1 : current_slide - 1;
  compose_current_slide();
}

// rwd goes back up to the slide shown before.
void step_up() {
  current_slide = current_slide + 1 >= slide_table.count ? 0 : current_slide + 1;
  compose_current_slide();
}

void draw_credits() {
  const ScreenRect& panel = CREDITS_RECT;
  blit_opaque(artwork_pixels(ART_CREDITS), framebuffer, panel.width, panel.height, panel.x, panel.y);
}

void take_credits_away() {
  const ScreenRect& panel = CREDITS_RECT;
  copy_region(artwork_pixels(ART_BACKGROUND), framebuffer, panel.x, panel.y, panel.width, panel.height);
}

// Takes the pending click, if there is one.
bool use_click() {
  if (click_pending != 1) return false;
  click_pending = 0;
  return true;
}

}  // namespace

void update_player_controls() {
  PlayerControls& c = player_controls;
  const std::uint32_t x = cursor_x, y = cursor_y;

  c.previous_hover_zone = c.hover_zone;
  c.hover_zone = ZONE_NONE;

  // The panel shown by a second help click goes one frame later, with any click of this frame.
  if (c.help_clicks == 2) {
    take_credits_away();
    click_pending = 0;
    c.help_clicks = 0;
  }

  if (in_button_zone(ZONE_PLAY, x, y)) {
    c.hover_zone = ZONE_PLAY;
    if (use_click()) {
      c.autoplay_on = 1;
      step_down();
    }
  } else if (in_button_zone(ZONE_RWD, x, y)) {
    c.hover_zone = ZONE_RWD;
    if (c.autoplay_on != 1 && use_click()) step_up();
  } else if (in_button_zone(ZONE_FWD, x, y)) {
    c.hover_zone = ZONE_FWD;
    if (c.autoplay_on != 1 && use_click()) step_down();
  } else if (in_button_zone(ZONE_STOP, x, y)) {
    c.hover_zone = ZONE_STOP;
    if (use_click()) {
      c.autoplay_on = 0;
      draw_button(ZONE_PLAY, BUTTON_IMAGES[ZONE_PLAY - 1].idle_image);
    }
  } else if (in_button_zone(ZONE_HELP, x, y)) {
    c.hover_zone = ZONE_HELP;
    if (use_click()) {
      draw_credits();
      ++c.help_clicks;
    }
  } else if (in_zone(QUIT_ZONE, x, y)) {
    if (use_click()) quit_requested = 1;
  }

  if (c.hover_zone != ZONE_NONE) draw_button(c.hover_zone, BUTTON_IMAGES[c.hover_zone - 1].hover_image);
  if (c.previous_hover_zone != ZONE_NONE && c.previous_hover_zone != c.hover_zone)
    draw_button(c.previous_hover_zone, BUTTON_IMAGES[c.previous_hover_zone - 1].idle_image);

  if (c.autoplay_on == 1) {
    draw_button(ZONE_PLAY, ART_PLAY);
    if (++c.autoplay_frames > AUTOPLAY_INTERVAL) {
      step_down();
      c.autoplay_frames = 0;
    }
  }
}
