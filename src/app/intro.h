// The intro: the full-screen logo for 300 frames, darkening to black over the last nine.
#pragma once

#include "app/display.h"
#include "image/image.h"

constexpr int INTRO_FRAMES = 300;
constexpr int INTRO_FULL_FRAMES = 291;

// Presents intro frame `i` (0 to 299): the logo's own pixels, halved in
// place first for frames 291 to 299. Handles no messages and draws no cursor.
void present_intro_frame(const Display& display, Image& logo, int i);
