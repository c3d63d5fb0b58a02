// A stand-in for the program on the page, until the browser backend runs the
// program itself: it decodes the show's intro picture with libjpeg, draws a
// square where the pointer is, plays the show's music with libxmp through
// the page's sound queue and ends on Escape. It exercises what the program
// will use: the canvas picture, the page, the two libraries and the hooks
// the browser tests read.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <jpeglib.h>
#include <xmp.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/browser/canvas_picture.h"
#include "platform/browser/web_page.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480, MARK = 9;
constexpr int AUDIO_MAX_FRAMES = 4096;

std::vector<std::uint32_t> picture(WIDTH* HEIGHT);
std::vector<std::uint32_t> frame(WIDTH* HEIGHT);
CanvasPicture canvas;
int pointer_x = 0, pointer_y = 0;
int frame_count = 0;
bool ended = false;
xmp_context music = nullptr;
std::int16_t audio[2 * AUDIO_MAX_FRAMES];

bool load_jpeg(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<unsigned char> row(info.output_width * 3);
  while (info.output_scanline < info.output_height && info.output_scanline < HEIGHT) {
    unsigned y = info.output_scanline;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    for (unsigned x = 0; x < info.output_width && x < WIDTH; ++x)
      picture[y * WIDTH + x] = (row[3 * x] << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return true;
}

void draw_frame() {
  frame = picture;
  for (int y = pointer_y; y < pointer_y + MARK && y < HEIGHT; ++y)
    for (int x = pointer_x; x < pointer_x + MARK && x < WIDTH; ++x) frame[y * WIDTH + x] = 0xFFFFFF;
}

EM_BOOL animation_frame(double, void*) {
  if (ended) return EM_FALSE;
  int width = 0, height = 0;
  page_canvas_size(&width, &height);
  bool whole = fit_canvas_picture(canvas, WIDTH, HEIGHT, width, height) || frame_count == 0;
  draw_frame();
  CanvasRows rows = draw_frame_rows(canvas, frame.data(), 0, HEIGHT, whole);
  page_put_canvas_rows(canvas.pixels.data(), canvas.canvas_width, canvas.canvas_height, rows.top, rows.end);
  ++frame_count;
  return EM_TRUE;
}

EM_BOOL mouse_moved(int, const EmscriptenMouseEvent* event, void*) {
  double css_width = 0, css_height = 0;
  emscripten_get_element_css_size(PAGE_CANVAS_ELEMENT, &css_width, &css_height);
  if (css_width <= 0 || css_height <= 0) return EM_FALSE;
  canvas_point_to_frame(canvas, event->targetX * canvas.canvas_width / css_width,
                        event->targetY * canvas.canvas_height / css_height, &pointer_x, &pointer_y);
  return EM_FALSE;
}

EM_BOOL key_down(int, const EmscriptenKeyboardEvent* event, void*) {
  if (std::strcmp(event->key, "Escape") != 0) return EM_FALSE;
  ended = true;
  page_close_audio();
  emscripten_html5_remove_all_event_listeners();
  page_end_run(0);
  return EM_TRUE;
}

}  // namespace

extern "C" {

// The page's sound queue takes `frames` stereo frames from here.
EMSCRIPTEN_KEEPALIVE std::int16_t* web_render_audio(int frames) {
  if (music == nullptr || frames <= 0 || frames > AUDIO_MAX_FRAMES) return nullptr;
  xmp_play_buffer(music, audio, frames * 4, 0);
  return audio;
}

EMSCRIPTEN_KEEPALIVE int web_frame_count() { return frame_count; }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* web_last_frame() { return frame.data(); }
}

int main() {
  if (!load_jpeg("images/qovlogo.jpg")) {
    std::fprintf(stderr, "could not load image images\\qovlogo.jpg\n");
    page_end_run(1);
    return 1;
  }
  music = xmp_create_context();
  if (xmp_load_module(music, "musik/report.xm") != 0 || xmp_start_player(music, 48000, 0) != 0) {
    xmp_free_context(music);
    music = nullptr;
  }
  if (music != nullptr) page_open_audio();
  emscripten_set_mousemove_callback(PAGE_CANVAS_ELEMENT, nullptr, EM_FALSE, mouse_moved);
  emscripten_set_keydown_callback(PAGE_PLAYER_ELEMENT, nullptr, EM_FALSE, key_down);
  emscripten_request_animation_frame_loop(animation_frame, nullptr);
  return 0;
}
