// The program's side of the display console: the pixel format of every frame,
// opening the console on the window and presenting one frame. The fatal error
// path and the error box of the image readers (image/report_fatal.h) are
// defined beside them, in display.cpp.
#pragma once

#include <cstdint>

#include "platform/display_console.h"

// The console and its pixel format, made during start-up and kept to the end.
struct Display {
  ptc::Console* console;
  ptc::PixelFormat* format;
};

// 32 bits, red 0x00FF0000, green 0x0000FF00, blue 0x000000FF, no alpha.
ptc::PixelFormat* create_display_pixel_format();
// create_console, the options "DirectX" and "fullscreen output", open_console
// on `window` at 640 x 480 in `display.format`.
void open_display(Display& display, win::WindowHandle window);

// Hands one whole 640 x 480 frame to the console of `display` and shows it:
// a palette and a pixel format are made and released around the upload. For
// the framebuffer, the console is told the rows drawn since its last present.
void present_frame(const Display& display, const std::uint32_t* pixels);

// destroy_console, then destroy_pixel_format of the console's format.
void destroy_display(Display& display);
