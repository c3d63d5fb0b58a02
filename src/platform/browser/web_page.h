// The page around the program (web/page/page.js), as the browser backend
// calls it: the canvas, the sound queue, messages and the end of a run.
// Emscripten only.
#pragma once

#include <cstdint>

// The canvas's size in device pixels (the page keeps it at its element's).
void page_canvas_size(int* width, int* height);

// Puts rows [top, end) of `pixels` (width x height, bytes red, green, blue,
// alpha) on the canvas; nothing when the canvas has meanwhile changed size.
void page_put_canvas_rows(const std::uint32_t* pixels, int width, int height, int top, int end);

// The display's refresh period as the page measured it from its animation
// frames while it loaded; 0 when unknown.
long long page_refresh_ns();

// Tells the page the run presented its frame number `count` (from 1),
// `frame` (frame_width x frame_height pixels 0x00RRGGBB), for those who
// watch the frames (the browser tests).
void page_frame_presented(int count, const std::uint32_t* frame);

// Asks the page for sound: true when the browser has Web Audio. The page
// then pulls samples through web_render_audio once a click or key press
// has allowed sound (at once when one already has).
bool page_open_audio();
// The page stops pulling samples.
void page_close_audio();

// A message box on the page, which the visitor closes; never blocks.
void page_show_message(const char* title, const char* text);

// The run is over with `exit_code`: the page shows its end page.
void page_end_run(int exit_code);

// The element the program's input comes from and the canvas, as CSS
// selectors for Emscripten's HTML5 interface.
constexpr const char* PAGE_PLAYER_ELEMENT = ".report-player";
constexpr const char* PAGE_CANVAS_ELEMENT = "#report-canvas";
