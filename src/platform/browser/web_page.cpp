// The page's side of the browser backend, through the `page` object that
// page.js hands the program in its Module settings.
#include "platform/browser/web_page.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, page_canvas_width, (), { return Module['canvas'].width; });
EM_JS(int, page_canvas_height, (), { return Module['canvas'].height; });

// Builds an ImageData straight over the program's heap at `pixels`, so the buffer must hold width
// x height words; it draws nothing when the canvas changed size since that buffer was fitted, or
// when the band is empty, and the dirty rectangle limits the copy to rows [top, end).
EM_JS(void, page_put_rows_js, (const void* pixels, int width, int height, int top, int end), {
  var canvas = Module['canvas'];
  if (canvas.width !== width || canvas.height !== height || end <= top) return;
  if (!Module['canvas_context']) Module['canvas_context'] = canvas.getContext('2d', { alpha: false });
  var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
  Module['canvas_context'].putImageData(image, 0, 0, 0, top, width, end - top);
});

// The page reports milliseconds; page_refresh_ns converts them.
EM_JS(double, page_refresh_ms, (), { return Module['page'].refresh_ms(); });
EM_JS(void, page_frame_presented_js, (int count, const void* frame), { Module['page'].presented(count, frame); });
EM_JS(int, page_open_audio_js, (), { return Module['page'].audio_open() ? 1 : 0; });
EM_JS(void, page_close_audio_js, (), { Module['page'].audio_close(); });
EM_JS(void, page_show_message_js, (const char* title, const char* text), {
  Module['page'].message(UTF8ToString(title), UTF8ToString(text));
});
EM_JS(void, page_end_run_js, (int exit_code), { Module['page'].end(exit_code); });
// clang-format on

void page_canvas_size(int* width, int* height) {
  *width = page_canvas_width();
  *height = page_canvas_height();
}

void page_put_canvas_rows(const std::uint32_t* pixels, int width, int height, int top, int end) {
  page_put_rows_js(pixels, width, height, top, end);
}

// Milliseconds to nanoseconds, truncated: 16.67 ms gives 16,670,000 ns, and an unknown 0 stays 0.
long long page_refresh_ns() { return static_cast<long long>(page_refresh_ms() * 1e6); }

void page_frame_presented(int count, const std::uint32_t* frame) { page_frame_presented_js(count, frame); }

// The JavaScript side already turned the page's answer into 1 or 0.
bool page_open_audio() { return page_open_audio_js() != 0; }
void page_close_audio() { page_close_audio_js(); }
void page_show_message(const char* title, const char* text) { page_show_message_js(title, text); }
// The backend calls this once per run, guarded by its run_over flag.
void page_end_run(int exit_code) { page_end_run_js(exit_code); }
