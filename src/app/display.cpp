// Presenting frames through the display console, and the fatal error path.
#include "app/display.h"

#include <cstdio>

#include "image/report_fatal.h"
#include "layout/screen_layout.h"
#include "platform/process.h"
#include "render/framebuffer.h"

namespace {
// A pixel is 0x00RRGGBB with the top byte unused, the layout halve_brightness's 0x7F7F7F7F mask
// also assumes.
constexpr std::uint32_t RED_MASK = 0x00FF0000u;
constexpr std::uint32_t GREEN_MASK = 0x0000FF00u;
constexpr std::uint32_t BLUE_MASK = 0x000000FFu;
}  // namespace

// The caller owns the returned format. present_frame releases its own copy each frame, and
// destroy_display releases the one kept in Display.
ptc::PixelFormat* create_display_pixel_format() {
  ptc::acquire_component();
  return ptc::create_pixel_format(32, RED_MASK, GREEN_MASK, BLUE_MASK, 0);
}

void open_display(Display& display, win::WindowHandle window) {
  ptc::acquire_component();
  display.console = ptc::create_console();
  ptc::set_console_option(display.console, "DirectX");
  ptc::set_console_option(display.console, "fullscreen output");
  ptc::open_console(display.console, window, SCREEN_WIDTH, SCREEN_HEIGHT, display.format, 0);
}

// take_drawn_rows is called once per present of the framebuffer, and only for the framebuffer. Any
// other picture is uploaded from row 0 to SCREEN_HEIGHT.
void present_frame(const Display& display, const std::uint32_t* pixels) {
  // Of the framebuffer only the rows drawn since its last present can have
  // changed; any other picture (the intro's) is looked at whole.
  DrawnRows rows = pixels == framebuffer ? take_drawn_rows() : DrawnRows{0, SCREEN_HEIGHT};
  ptc::acquire_component();
  // A new palette and format are made for every frame and released after the upload, before the
  // frame is shown.
  ptc::Palette* palette = ptc::create_palette();
  ptc::PixelFormat* format = create_display_pixel_format();
  ptc::upload_frame_rows(display.console, pixels, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_PITCH, format, palette, rows.top,
                         rows.end);
  ptc::destroy_pixel_format(format);
  ptc::destroy_palette(palette);
  ptc::show_frame(display.console);
}

// The error record is made and released at once. The message, followed by the path when one is
// given, goes to stderr, then end_process(1) is called.
void report_fatal(const char* message, const char* path) {
  ptc::acquire_component();
  ptc::destroy_error(ptc::create_error(message));
  if (path != nullptr)
    std::fprintf(stderr, "%s: %s\n", message, path);
  else
    std::fprintf(stderr, "%s\n", message);
  end_process(1);
}

void report_error_box(const char* title, const char* text) {
  // No owner window is given, and the box carries the stop icon.
  win::message_box(nullptr, text, title, win::BOX_ICON_STOP);
}

void destroy_display(Display& display) {
  // The console is destroyed before the pixel format it was opened in. Both fields are then set to
  // null.
  ptc::destroy_console(display.console);
  ptc::destroy_pixel_format(display.format);
  display.console = nullptr;
  display.format = nullptr;
}
