// The SDL2 backend's display: the 640 x 480 picture on the program's window,
// scaled up sharply with its aspect kept (sharp_scale.h).
//
// Two paths, picked by what is cheap on this machine:
// - accelerated: an SDL renderer with vertical sync, where a GPU is present.
//   The picture is one textured draw from one streaming texture: the frame
//   itself where the factor is whole, or else the picture, whose changed
//   rows are scaled here as on the software path. The drawing is handed to
//   the driver before the wait for the deadline. Where OpenGL has no swap
//   interval (Mesa's software OpenGL has none) and GLX can send part of the
//   back buffer to the window, nothing is ever swapped: the back buffer
//   keeps the picture, and a frame draws and sends only the rows that
//   changed.
// - software: the window's own surface (a shared-memory image on X11), which
//   a frame is copied (or scaled, in two separable passes) into directly.
//   Without a GPU this costs far less than SDL's software renderer (one copy
//   fewer, no clear) and a fraction of software OpenGL.
// On both, only the band of rows that changed is uploaded and sent to the
// display, and a frame identical to the one on screen sends nothing; the
// wait for the frame's deadline is kept all the same. An expose or a new
// size sends the whole picture again.
// REPORT_RENDERER=software or =accelerated forces either.
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sharp_scale.h"

namespace {

struct SdlOutput {
  bool started;
  int width, height;  // the frame's size
  // Accelerated path.
  SDL_Renderer* renderer;
  SDL_Texture* texture;  // the frame, drawn where the factor is whole
  SDL_Texture* scaled;   // the picture scaled here, drawn pixel for pixel, where it is not
  int scaled_width, scaled_height;
  bool vsync;          // the renderer waits for the refresh itself
  void (*gl_flush)();  // OpenGL's glFlush, where the renderer draws with OpenGL
  bool partial;        // no swaps: the back buffer is kept and drawn and sent in part
  SDL_Rect drawn;      // the window pixels drawn for the next send
  int window_height;   // the window's rows when they were drawn
  // Software path.
  SDL_Surface* surface;        // the window's surface the frame was last drawn into
  SDL_Surface* scaled_source;  // wraps `shown_frame`, for a window surface of another pixel format
  int band_top, band_end;      // rows of the window changed since the last show
  // Both paths.
  PictureRect picture;       // where the frame lands in the window
  bool whole_update;         // the window needs every pixel again (new surface, exposed)
  int dirty_top, dirty_end;  // rows of the frame changed since the last show
};

SdlOutput output;
// The frame on screen, kept where the window does not hold it pixel for
// pixel and SDL scales it (a window surface of another pixel format);
// untouched, so not resident, otherwise.
std::vector<std::uint32_t> shown_frame;
// The sharp scaling's taps for the picture's columns and rows.
constexpr int MAX_PICTURE_SIZE = 16384;
ScaleTap column_taps[MAX_PICTURE_SIZE];
ScaleTap row_taps[MAX_PICTURE_SIZE];
std::uint32_t scale_scratch[SCALE_SCRATCH_PER_COLUMN * MAX_PICTURE_SIZE];

// A GPU is worth using where the kernel exposes a render node.
bool gpu_present() { return access("/dev/dri/renderD128", R_OK | W_OK) == 0; }

enum class DisplayPath { chosen, software, accelerated };

// The path REPORT_RENDERER forces, if any.
DisplayPath forced_path() {
  const char* forced = SDL_getenv("REPORT_RENDERER");
  if (forced != nullptr && std::strcmp(forced, "software") == 0) return DisplayPath::software;
  if (forced != nullptr && std::strcmp(forced, "accelerated") == 0) return DisplayPath::accelerated;
  return DisplayPath::chosen;
}

bool open_accelerated(SdlOutput& out, SDL_Window* window) {
  out.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (out.renderer == nullptr) return false;
  SDL_RendererInfo info;
  bool known = SDL_GetRendererInfo(out.renderer, &info) == 0;
  out.vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  // OpenGL drivers, Mesa's software one above all, put off the drawing until
  // the present unless told to start.
  if (known && std::strncmp(info.name, "opengl", 6) == 0)
    out.gl_flush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  // Frame pixels are little-endian words 0x00RRGGBB; the fourth byte is not shown.
  out.texture =
      SDL_CreateTexture(out.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, out.width, out.height);
  out.whole_update = true;
  if (out.texture != nullptr) {
    // Where OpenGL has no swap interval (Mesa's software OpenGL under X has
    // none), SDL still says it waits for the refresh but only sleeps in
    // its present, and a swap then costs a whole picture drawn on every
    // frame: the picture is sent in part instead, and no send waits.
    out.partial = known && std::strcmp(info.name, "opengl") == 0 && SDL_GL_GetSwapInterval() == 0 &&
                  sdl_start_gl_copy(window);
    if (out.partial) out.vsync = false;
    return true;
  }
  SDL_DestroyRenderer(out.renderer);
  out.renderer = nullptr;
  return false;
}

// SDL tells of a new size or an uncovered window through its event queue;
// the next frame then goes out whole.
int watch_window_events(void*, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT) {
    Uint8 what = event->window.event;
    if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESIZED ||
        what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED)
      output.whole_update = true;
  }
  return 1;
}

bool open_software(SdlOutput& out, SDL_Window* window) {
  // A plain shared-memory image rather than one drawn through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window) == nullptr) return false;
  out.scaled_source = SDL_CreateRGBSurfaceWithFormatFrom(shown_frame.data(), out.width, out.height, 32, out.width * 4,
                                                         SDL_PIXELFORMAT_RGB888);
  if (out.scaled_source == nullptr) return false;
  out.vsync = false;
  out.whole_update = true;
  return true;
}

// The picture is the frame with each pixel repeated a whole number of times.
bool at_whole_factor(const SdlOutput& out) {
  const PictureRect& p = out.picture;
  return p.width == out.width * p.factor && p.height == out.height * p.factor;
}

// Places the picture in an output of `width` x `height` and makes its taps;
// true when it moved (the whole picture must then be drawn again).
bool place_picture(SdlOutput& out, int width, int height) {
  PictureRect p =
      fit_picture(std::min(width, MAX_PICTURE_SIZE), std::min(height, MAX_PICTURE_SIZE), out.width, out.height);
  const PictureRect& was = out.picture;
  if (p.x == was.x && p.y == was.y && p.width == was.width && p.height == was.height) return false;
  out.picture = p;
  make_scale_taps(out.width, p.width, p.factor, column_taps);
  make_scale_taps(out.height, p.height, p.factor, row_taps);
  return true;
}

// The picture rows whose two taps reach the frame's changed rows (all, when
// `all`), so that the filter leaves no seam at the band's edges. The taps
// walk down the frame, so those rows are one run.
void picture_rows_changed(const SdlOutput& out, bool all, int* top, int* end) {
  const int height = out.picture.height;
  *top = 0;
  *end = height;
  if (all) return;
  while (*top < height && row_taps[*top].second < out.dirty_top) ++*top;
  *end = *top;
  while (*end < height && row_taps[*end].first < out.dirty_end) ++*end;
}

// The window's surface, with the picture placed in it; a new surface is
// painted black and marked for a whole update.
SDL_Surface* current_surface(SdlOutput& out) {
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_window());
  if (surface == nullptr) return nullptr;
  if (surface != out.surface || out.whole_update) {
    out.surface = surface;
    out.whole_update = true;
    place_picture(out, surface->w, surface->h);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  return surface;
}

// The surface holds pixels as the frame does.
bool same_format(const SdlOutput& out, const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch >= out.picture.width * 4;
}

// The frame goes straight into the surface, row for row.
bool shown_unscaled(const SdlOutput& out, const SDL_Surface* surface) {
  return out.picture.width == out.width && out.picture.height == out.height && same_format(out, surface);
}

void widen_band(int& top, int& end, int new_top, int new_end) {
  if (new_top >= new_end) return;
  bool empty = top >= end;
  top = empty ? new_top : std::min(top, new_top);
  end = empty ? new_end : std::max(end, new_end);
}

// Copies one row into the window's surface. The display reads the surface
// from memory, not from this core's cache, so streaming stores that bypass
// the cache save reading every target line first.
void copy_row(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
#if defined(__SSE2__)
  if (reinterpret_cast<std::uintptr_t>(to) % 16 == 0 && bytes % 64 == 0) {
    auto* target = reinterpret_cast<__m128i*>(to);
    const auto* source = reinterpret_cast<const __m128i*>(from);
    for (std::size_t i = 0; i < bytes / 16; i += 4) {
      __m128i a = _mm_loadu_si128(source + i), b = _mm_loadu_si128(source + i + 1);
      __m128i c = _mm_loadu_si128(source + i + 2), d = _mm_loadu_si128(source + i + 3);
      _mm_stream_si128(target + i, a);
      _mm_stream_si128(target + i + 1, b);
      _mm_stream_si128(target + i + 2, c);
      _mm_stream_si128(target + i + 3, d);
    }
    return;
  }
#endif
  std::memcpy(to, from, bytes);
}

// Rows [top, end) of the frame into the surface at the picture's place,
// row for row, streamed past the cache.
void copy_rows_to_surface(SdlOutput& out, SDL_Surface* surface, const std::uint32_t* frame, int top, int end) {
  const std::size_t row_bytes = static_cast<std::size_t>(out.width) * 4;
  auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(out.picture.y) * surface->pitch + std::ptrdiff_t{out.picture.x} * 4;
  for (int y = top; y < end; ++y)
    copy_row(target + static_cast<std::ptrdiff_t>(y) * surface->pitch,
             reinterpret_cast<const std::uint8_t*>(frame + static_cast<std::ptrdiff_t>(y) * out.width), row_bytes);
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows are in memory before the display is told
#endif
  widen_band(out.band_top, out.band_end, out.picture.y + top, out.picture.y + end);
}

// Scales the frame's changed rows (all, when `all`) into the surface.
void scale_changed_rows(SdlOutput& out, SDL_Surface* surface, const std::uint32_t* frame, bool all) {
  const PictureRect& p = out.picture;
  int top = 0, end = 0;
  picture_rows_changed(out, all, &top, &end);
  if (top >= end) return;
  auto* origin = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                  static_cast<std::ptrdiff_t>(p.y) * surface->pitch) +
                 p.x;
  scale_picture_rows(PictureScaling{frame, out.width, column_taps, row_taps, p.width, origin, surface->pitch / 4,
                                    scale_scratch},
                     top, end);
  widen_band(out.band_top, out.band_end, p.y + top, p.y + end);
}

// Rows [first, end) of the frame on the window's rows they cover, for SDL's
// own scaled copy into a surface of another format.
SDL_Rect window_band(const SdlOutput& out, int first, int end) {
  const PictureRect& p = out.picture;
  int top = p.y + static_cast<int>(std::int64_t{first} * p.height / out.height);
  int bottom = p.y + static_cast<int>((std::int64_t{end} * p.height + out.height - 1) / out.height);
  return SDL_Rect{p.x, top, p.width, bottom - top};
}

// Draws the frame's changed rows into the window's surface; false when the
// surface could not be had or SDL's scaled copy failed.
bool draw_software(SdlOutput& out, const std::uint32_t* frame) {
  SDL_Surface* surface = current_surface(out);
  if (surface == nullptr) return false;
  bool all = out.whole_update;
  if (all) out.dirty_top = 0, out.dirty_end = out.height;
  bool done = true;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (out.dirty_top >= out.dirty_end) {
    // Nothing changed.
  } else if (shown_unscaled(out, surface)) {
    copy_rows_to_surface(out, surface, frame, out.dirty_top, out.dirty_end);
  } else if (same_format(out, surface)) {
    scale_changed_rows(out, surface, frame, all);
  } else {
    const std::size_t offset = static_cast<std::size_t>(out.dirty_top) * out.width;
    std::memcpy(shown_frame.data() + offset, frame + offset,
                static_cast<std::size_t>(out.dirty_end - out.dirty_top) * out.width * 4);
    SDL_Rect from{0, out.dirty_top, out.width, out.dirty_end - out.dirty_top};
    SDL_Rect to = window_band(out, out.dirty_top, out.dirty_end);
    done = SDL_BlitScaled(out.scaled_source, &from, surface, &to) == 0;
    widen_band(out.band_top, out.band_end, to.y, to.y + to.h);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  out.dirty_top = out.dirty_end = 0;
  return done;
}

// Sends what was drawn to the display; false when nothing was sent.
bool show_software(SdlOutput& out) {
  if (out.surface == nullptr) return false;
  SDL_Window* window = sdl_window();
  if (out.whole_update) {
    // A surface SDL has replaced (a new size) waits for the next frame.
    if (SDL_UpdateWindowSurface(window) != 0) return false;
  } else if (out.band_top < out.band_end) {
    SDL_Rect band{out.picture.x, out.band_top, out.picture.width, out.band_end - out.band_top};
    SDL_UpdateWindowSurfaceRects(window, &band, 1);
  } else {
    return false;
  }
  out.whole_update = false;
  out.band_top = out.band_end = 0;
  return true;
}

// The texture the picture is drawn from, pixel for pixel or by repeating
// pixels: the frame's own where the factor is whole, else one of the
// picture's size, scaled here as on the software path; made anew (and then
// filled whole) when the picture's size changes. Where that texture cannot
// be had, the frame's own, filtered linearly: softer, but whole.
SDL_Texture* picture_texture(SdlOutput& out) {
  const PictureRect& p = out.picture;
  bool whole_factor = at_whole_factor(out);
  SDL_SetTextureScaleMode(out.texture, whole_factor ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (whole_factor) return out.texture;
  if (out.scaled == nullptr || out.scaled_width != p.width || out.scaled_height != p.height) {
    if (out.scaled != nullptr) SDL_DestroyTexture(out.scaled);
    out.scaled =
        SDL_CreateTexture(out.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
    out.scaled_width = p.width;
    out.scaled_height = p.height;
    out.whole_update = true;
    if (out.scaled != nullptr) SDL_SetTextureScaleMode(out.scaled, SDL_ScaleModeNearest);
  }
  return out.scaled != nullptr ? out.scaled : out.texture;
}

// Scales the picture's rows [top, end) into its texture; only the rows
// locked are sent to the renderer.
void scale_into_texture(SdlOutput& out, const std::uint32_t* frame, int top, int end) {
  if (top >= end) return;
  SDL_Rect rows{0, top, out.picture.width, end - top};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(out.scaled, &rows, &pixels, &pitch) != 0) return;
  // The locked rows start at picture row `top`: the row taps are taken from there.
  scale_picture_rows(PictureScaling{frame, out.width, column_taps, row_taps + top, out.picture.width,
                                    static_cast<std::uint32_t*>(pixels), pitch / 4, scale_scratch},
                     0, end - top);
  SDL_UnlockTexture(out.scaled);
}

// Sends the frame's changed rows to the picture's texture; the picture's
// rows they change on screen in `top`, `end`.
void upload_changed_rows(SdlOutput& out, SDL_Texture* source, const std::uint32_t* frame, int* top, int* end) {
  if (source == out.scaled) {
    picture_rows_changed(out, false, top, end);
    scale_into_texture(out, frame, *top, *end);
    return;
  }
  SDL_Rect band{0, out.dirty_top, out.width, out.dirty_end - out.dirty_top};
  SDL_UpdateTexture(out.texture, &band, frame + static_cast<std::ptrdiff_t>(band.y) * out.width, out.width * 4);
  *top = out.dirty_top * out.picture.factor;
  *end = out.dirty_end * out.picture.factor;
}

// Draws the picture's rows [top, end) from `source` where the back buffer
// keeps what was drawn before and the rows stand alone (pixel for pixel,
// or each frame row repeated); else the whole picture, its bars black
// again (after a swap the window's pixels are undefined). Notes the window
// pixels drawn.
void draw_picture(SdlOutput& out, SDL_Texture* source, int top, int end, int width, int height) {
  const PictureRect& p = out.picture;
  bool whole_factor = at_whole_factor(out);
  if (out.partial && !out.whole_update && (source == out.scaled || whole_factor)) {
    int scale = source == out.scaled ? 1 : p.factor;
    SDL_Rect from{0, top / scale, source == out.scaled ? p.width : out.width, (end - top) / scale};
    out.drawn = SDL_Rect{p.x, p.y + top, p.width, end - top};
    SDL_RenderCopy(out.renderer, source, &from, &out.drawn);
    return;
  }
  if (p.width < width || p.height < height) {
    SDL_SetRenderDrawColor(out.renderer, 0, 0, 0, 255);
    SDL_RenderClear(out.renderer);
  }
  SDL_Rect to{p.x, p.y, p.width, p.height};
  SDL_RenderCopy(out.renderer, source, nullptr, &to);
  out.drawn = SDL_Rect{0, 0, width, height};
}

// Sends the frame's changed rows to the renderer and draws the picture with
// one textured draw when something changed; false when there was nothing
// new to draw. Where Mesa's software OpenGL stands in for a GPU, a linear
// filter over the whole picture costs about twice a plain copy, and a
// swapped picture must be drawn whole on every present: so a factor that is
// not whole is scaled here, only the rows that changed, and the picture
// drawn pixel for pixel, and where the back buffer is never swapped only
// the changed rows are drawn. The drawing is handed to the driver at once,
// so that it is done by the frame's deadline and the send then only shows it.
bool draw_accelerated(SdlOutput& out, const std::uint32_t* frame) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(out.renderer, &width, &height) != 0) return false;
  if (place_picture(out, width, height)) out.whole_update = true;
  SDL_Texture* source = picture_texture(out);
  if (out.whole_update) out.dirty_top = 0, out.dirty_end = out.height;
  if (out.dirty_top >= out.dirty_end) return false;
  int top = 0, end = 0;
  upload_changed_rows(out, source, frame, &top, &end);
  draw_picture(out, source, top, end, width, height);
  out.window_height = height;
  SDL_RenderFlush(out.renderer);
  if (out.gl_flush != nullptr) out.gl_flush();
  out.whole_update = false;
  out.dirty_top = out.dirty_end = 0;
  return true;
}

long long refresh_period_ns(SDL_Window* window) {
  SDL_DisplayMode mode;
  int hz = 0;
  int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
  if (hz < 20 || hz > 500) return 0;  // unknown: the clock takes 60 Hz
  return 1000000000ll / hz;
}

bool open_path(SdlOutput& out, SDL_Window* window, bool accelerated_allowed) {
  switch (forced_path()) {
    case DisplayPath::software:
      return open_software(out, window);
    case DisplayPath::accelerated:
      // A forced path that cannot start is said, not replaced by the other.
      if (open_accelerated(out, window)) return true;
      std::fprintf(stderr, "REPORT_RENDERER=accelerated: no accelerated renderer: %s\n", SDL_GetError());
      return false;
    case DisplayPath::chosen:
      break;
  }
  return (accelerated_allowed && gpu_present() && open_accelerated(out, window)) || open_software(out, window);
}

}  // namespace

void sdl_window_to_frame(int x, int y, int* frame_x, int* frame_y) {
  PictureRect picture = output.picture;
  int width = output.width, height = output.height;
  if (!output.started) SDL_GetWindowSize(sdl_window(), &width, &height);
  if (picture.width <= 0 || picture.height <= 0) picture = PictureRect{0, 0, width, height, 1};
  window_to_frame(picture, width, height, x, y, frame_x, frame_y);
}

DisplayTiming backend_start_output(const OutputMode& mode) {
  SDL_Window* window = sdl_window();
  if (window == nullptr || output.started) return DisplayTiming{0, false};
  output = SdlOutput{};
  output.width = mode.frame_width;
  output.height = mode.frame_height;
  shown_frame.assign(static_cast<std::size_t>(output.width) * output.height, 0u);
  SDL_ShowWindow(window);
  if (mode.fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!open_path(output, window, mode.accelerated_allowed)) return DisplayTiming{0, false};
  sdl_window_recreated();
  SDL_AddEventWatch(watch_window_events, nullptr);
  // The program draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  output.started = true;
  return DisplayTiming{refresh_period_ns(window), output.vsync};
}

bool backend_present(const std::uint32_t* frame, FrameBand band, long long deadline_ns) {
  // The window system's events are read on every frame, also where the
  // program handles no messages (the intro, the fade), so that an expose or
  // a new size is seen at once. The program's own input stays queued, in
  // order, for its next pump.
  sdl_read_events();
  widen_band(output.dirty_top, output.dirty_end, band.top, band.end);
  bool drawn = false;
  // A window destroyed from outside takes no more pictures; the run learns
  // of it at its next pump and ends.
  if (output.started && !sdl_window_lost())
    drawn = output.renderer != nullptr ? draw_accelerated(output, frame) : draw_software(output, frame);
  backend_wait_until(deadline_ns);
  if (!drawn) return false;
  if (output.renderer == nullptr) return show_software(output);
  if (output.partial)
    sdl_gl_copy_to_window(output.drawn, output.window_height);
  else
    SDL_RenderPresent(output.renderer);
  return true;
}

void backend_close_output() {
  if (!output.started) return;
  if (output.renderer != nullptr) {
    if (output.scaled != nullptr) SDL_DestroyTexture(output.scaled);
    SDL_DestroyTexture(output.texture);
    sdl_stop_gl_copy();
    SDL_DestroyRenderer(output.renderer);
  } else {
    SDL_FreeSurface(output.scaled_source);
  }
  SDL_DelEventWatch(watch_window_events, nullptr);
  output = SdlOutput{};
  SDL_ShowCursor(SDL_ENABLE);
  // The window itself stays, showing the last (black) frame, until the
  // process ends moments later. Hiding it would first take it out of full
  // screen, and SDL waits up to 100 ms for a window manager to answer that,
  // which without one never comes: time added to every quit.
}
