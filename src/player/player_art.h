// The pictures the player draws, by what they are for: the background, the
// font, the corner sprite, the credits panel and each button's images. The
// run fills it from its artwork (app/catalogue.h); the player reads only
// these pixels.
#pragma once

#include <cstdint>

#include "platform/screen_layout.h"

struct ButtonArt {
  const std::uint32_t* hover;  // while the cursor is in the button's zone
  const std::uint32_t* idle;   // when the cursor has left it
};

struct PlayerArt {
  const std::uint32_t* background;  // 640 x 480: the first screen, and every restore
  const std::uint32_t* font;        // the bitmap font image
  const std::uint32_t* corner;      // the keyed corner sprite
  const std::uint32_t* credits;     // the credits panel
  ButtonArt buttons[BUTTON_COUNT];  // play, rwd, fwd, stop, help
  const std::uint32_t* autoplay;    // the play button while autoplay runs
};
