// The player controls: five buttons to the right of the photograph, the
// credits panel, the autoplay timer and the invisible quit zone.
#include "player/player_controls.h"

#include "platform/screen_layout.h"
#include "player/slides.h"
#include "render/blit.h"

namespace {

static_assert(ZONE_PLAY - 1 == BUTTON_PLAY && ZONE_RWD - 1 == BUTTON_RWD && ZONE_FWD - 1 == BUTTON_FWD &&
                  ZONE_STOP - 1 == BUTTON_STOP && ZONE_HELP - 1 == BUTTON_HELP,
              "zone number - 1 is the layout's button index");

// One frame's step: the records it reads and writes, and where it draws.
struct Step {
  PlayerControls& c;
  InputState& input;
  const PlayerArt& art;
  const SlideTable& slides;
  std::uint32_t* frame;
};

bool in_zone(const HotZone& zone, std::uint32_t x, std::uint32_t y) {
  return zone.left < x && x < zone.right && zone.top < y && y < zone.bottom;
}

bool in_button_zone(int zone_number, std::uint32_t x, std::uint32_t y) {
  return in_zone(BUTTON_ZONES[zone_number - 1], x, y);
}

void draw_button(Step& s, int zone_number, const std::uint32_t* image) {
  const ScreenRect& block = BUTTON_RECTS[zone_number - 1];
  blit_opaque(image, s.frame, block.width, block.height, block.x, block.y);
}

void compose_current_slide(Step& s) {
  compose_slide(*s.slides.entries[s.c.current_slide], s.art.background, s.frame, s.art.font, s.art.corner);
}

// Play, fwd and the timer go down the table: 0, 33, 32, ... 1, 0.
void step_down(Step& s) {
  s.c.current_slide = s.c.current_slide == 0 ? SLIDE_COUNT - 1 : s.c.current_slide - 1;
  compose_current_slide(s);
}

// rwd goes back up to the slide shown before.
void step_up(Step& s) {
  s.c.current_slide = s.c.current_slide == SLIDE_COUNT - 1 ? 0 : s.c.current_slide + 1;
  compose_current_slide(s);
}

void draw_credits(Step& s) {
  const ScreenRect& panel = CREDITS_RECT;
  blit_opaque(s.art.credits, s.frame, panel.width, panel.height, panel.x, panel.y);
}

void take_credits_away(Step& s) {
  const ScreenRect& panel = CREDITS_RECT;
  copy_region(s.art.background, s.frame, panel.x, panel.y, panel.width, panel.height);
}

// Takes the pending click, if there is one.
bool use_click(Step& s) {
  if (s.input.click_pending != 1) return false;
  s.input.click_pending = 0;
  return true;
}

// The zone tests, in the order play, rwd, fwd, stop, help, quit: the one
// that holds the cursor notes its hover and carries out a click.
void handle_zones(Step& s) {
  PlayerControls& c = s.c;
  const std::uint32_t x = s.input.cursor_x, y = s.input.cursor_y;
  if (in_button_zone(ZONE_PLAY, x, y)) {
    c.hover_zone = ZONE_PLAY;
    if (use_click(s)) {
      c.autoplay_on = 1;
      step_down(s);
    }
  } else if (in_button_zone(ZONE_RWD, x, y)) {
    c.hover_zone = ZONE_RWD;
    if (c.autoplay_on != 1 && use_click(s)) step_up(s);
  } else if (in_button_zone(ZONE_FWD, x, y)) {
    c.hover_zone = ZONE_FWD;
    if (c.autoplay_on != 1 && use_click(s)) step_down(s);
  } else if (in_button_zone(ZONE_STOP, x, y)) {
    c.hover_zone = ZONE_STOP;
    if (use_click(s)) {
      c.autoplay_on = 0;
      draw_button(s, ZONE_PLAY, s.art.buttons[BUTTON_PLAY].idle);
    }
  } else if (in_button_zone(ZONE_HELP, x, y)) {
    c.hover_zone = ZONE_HELP;
    if (use_click(s)) {
      draw_credits(s);
      ++c.help_clicks;
    }
  } else if (in_zone(QUIT_ZONE, x, y)) {
    if (use_click(s)) s.input.quit_requested = 1;
  }
}

}  // namespace

void update_player_controls(PlayerControls& controls, InputState& input, const PlayerArt& art, const SlideTable& slides,
                            std::uint32_t* frame) {
  Step s{controls, input, art, slides, frame};
  PlayerControls& c = controls;

  c.previous_hover_zone = c.hover_zone;
  c.hover_zone = ZONE_NONE;

  // The panel shown by a second help click goes one frame later, with any click of this frame.
  if (c.help_clicks == 2) {
    take_credits_away(s);
    input.click_pending = 0;
    c.help_clicks = 0;
  }

  handle_zones(s);

  if (c.hover_zone != ZONE_NONE) draw_button(s, c.hover_zone, art.buttons[c.hover_zone - 1].hover);
  if (c.previous_hover_zone != ZONE_NONE && c.previous_hover_zone != c.hover_zone)
    draw_button(s, c.previous_hover_zone, art.buttons[c.previous_hover_zone - 1].idle);

  if (c.autoplay_on == 1) {
    draw_button(s, ZONE_PLAY, art.autoplay);
    if (++c.autoplay_frames > AUTOPLAY_INTERVAL) {
      step_down(s);
      c.autoplay_frames = 0;
    }
  }
}
