// The intro logo sequence, one frame per call.
#include "app/intro.h"

#include "app/display.h"
#include "app/fade.h"

void present_intro_frame(const Display& display, Image& logo, int i) {
  std::uint32_t* pixels = logo.pixels.get();
  if (i >= INTRO_FULL_FRAMES) halve_brightness(pixels);
  present_frame(display, pixels);
}
