// The player's per-frame step: hover and idle images of the five buttons,
// clicks, slide changes, autoplay, the credits panel and the quit zone.
#pragma once

#include <cstdint>

#include "player/input_state.h"
#include "player/player_art.h"
#include "player/slide_table.h"

// Zones under the cursor; the quit zone has no number.
enum HoverZone : std::uint8_t { ZONE_NONE, ZONE_PLAY, ZONE_RWD, ZONE_FWD, ZONE_STOP, ZONE_HELP };

// The controls' state, kept by the run for its whole length.
struct PlayerControls {
  std::uint32_t current_slide = 0;               // the slide on screen
  std::uint8_t hover_zone = ZONE_NONE;           // zone under the cursor this frame
  std::uint8_t previous_hover_zone = ZONE_NONE;  // and in the frame before
  std::uint8_t autoplay_on = 0;                  // the show advances by itself
  std::uint32_t autoplay_frames = 0;             // frames since the last automatic step
  std::uint8_t help_clicks = 0;                  // 0, 1 or 2 since the panel was last taken away
};

// Frames of autoplay after which the show steps on by itself (181st frame).
constexpr std::uint32_t AUTOPLAY_INTERVAL = 180;

// Hover, click, autoplay, credits and quit handling for this frame: reads
// the pointer and the click of `input`, clears the click it uses and sets
// quit_requested in the quit zone, draws into `frame` with `art`, and
// composes a slide of `slides` when the slide changes.
void update_player_controls(PlayerControls& controls, InputState& input, const PlayerArt& art, const SlideTable& slides,
                            std::uint32_t* frame);
