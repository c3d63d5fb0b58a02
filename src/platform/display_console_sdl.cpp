// Display console on SDL2: the 640 x 480 picture on the program's window,
// scaled up sharply with its aspect kept (sharp_scale.h), and show_frame held
// at 60 frames a second by the frame clock, whatever the display's refresh
// rate.
//
// Two paths, picked by what is cheap on this machine:
// - accelerated: an SDL renderer with vertical sync and one streaming
//   texture, where a GPU is present; the whole-factor step draws into a
//   texture of its own, filtered linearly onto the window;
// - software: the window's own surface (a shared-memory image on X11), which
//   a frame is copied (or scaled) into directly. Without a GPU this costs far
//   less than SDL's software renderer (one copy fewer, no clear) and a
//   fraction of software OpenGL.
// On both, only the rows that differ from the frame on screen are uploaded
// and sent to the display; a frame identical to the one on screen presents
// nothing new, and show_frame still keeps the pace. An expose or a new size
// sends the whole picture again.
// REPORT_RENDERER=software or =accelerated forces either.
#include <errno.h>
#include <time.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/display_console.h"
#include "platform/frame_clock.h"
#include "platform/screen_layout.h"
#include "platform/sdl_video.h"
#include "platform/sharp_scale.h"

struct ptc::PixelFormat {
  int bits;
  std::uint32_t masks[4];
  bool in_use;
};
struct ptc::Palette {
  bool in_use;
};
struct ptc::Error {
  std::string message;
};

struct ptc::Console {
  bool fullscreen;
  bool accelerated_allowed;
  bool open;
  int width, height;  // the frame's size
  // Accelerated path.
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  SDL_Texture* enlarged;  // the frame enlarged by the whole factor, when that is not the last step
  int enlarged_factor;
  bool vsync;  // the renderer waits for the refresh itself
  // Software path.
  SDL_Surface* surface;        // the window's surface the frame was last drawn into
  SDL_Surface* scaled_source;  // wraps `last_frame`, for a window surface of another pixel format
  int band_top, band_end;      // rows of the window changed since the last show
  // Both paths.
  PictureRect picture;       // where the frame lands in the window
  bool whole_update;         // the window needs every pixel again (new surface, exposed)
  int dirty_top, dirty_end;  // rows of the frame changed since the last show
  FrameClock clock;          // when each frame is presented
};

namespace {

constexpr int POOL_SIZE = 8;
ptc::PixelFormat formats[POOL_SIZE];
ptc::Palette palettes[POOL_SIZE];
ptc::Console the_console;
// The frame on screen, kept where the window does not hold it pixel for
// pixel (scaled, or on the accelerated path); untouched, so not resident,
// otherwise.
std::uint32_t last_frame[SCREEN_PIXELS];
// The sharp scaling's taps for the picture's columns and rows.
constexpr int MAX_PICTURE_SIZE = 16384;
ScaleTap column_taps[MAX_PICTURE_SIZE];
ScaleTap row_taps[MAX_PICTURE_SIZE];

long long monotonic_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000ll + now.tv_nsec;
}

// Sleeps until `deadline_ns`, again after a signal; gives up on any other
// failure rather than spinning.
void sleep_until(long long deadline_ns) {
  timespec until{static_cast<time_t>(deadline_ns / 1000000000ll), static_cast<long>(deadline_ns % 1000000000ll)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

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

bool open_accelerated(ptc::Console& console, SDL_Window* window) {
  console.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (console.renderer == nullptr) return false;
  SDL_RendererInfo info;
  console.vsync = SDL_GetRendererInfo(console.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  // Frame pixels are little-endian words 0x00RRGGBB; the fourth byte is not shown.
  console.texture = SDL_CreateTexture(console.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      console.width, console.height);
  console.whole_update = true;
  if (console.texture != nullptr) return true;
  SDL_DestroyRenderer(console.renderer);
  console.renderer = nullptr;
  return false;
}

// SDL tells of a new size or an uncovered window through its event queue;
// the next frame then goes out whole.
int watch_window_events(void*, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT) {
    Uint8 what = event->window.event;
    if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESIZED ||
        what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED)
      the_console.whole_update = true;
  }
  return 1;
}

bool open_software(ptc::Console& console, SDL_Window* window) {
  // A plain shared-memory image rather than one drawn through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window) == nullptr) return false;
  console.scaled_source = SDL_CreateRGBSurfaceWithFormatFrom(last_frame, console.width, console.height, 32,
                                                             console.width * 4, SDL_PIXELFORMAT_RGB888);
  if (console.scaled_source == nullptr) return false;
  console.vsync = false;
  console.whole_update = true;
  return true;
}

// Places the picture in an output of `width` x `height` and makes its taps;
// true when it moved (the whole picture must then be drawn again).
bool place_picture(ptc::Console& console, int width, int height) {
  PictureRect p =
      fit_picture(std::min(width, MAX_PICTURE_SIZE), std::min(height, MAX_PICTURE_SIZE), console.width, console.height);
  const PictureRect& was = console.picture;
  if (p.x == was.x && p.y == was.y && p.width == was.width && p.height == was.height) return false;
  console.picture = p;
  make_scale_taps(console.width, p.width, p.factor, column_taps);
  make_scale_taps(console.height, p.height, p.factor, row_taps);
  return true;
}

// The window's surface, with `picture` placed in it; a new surface is
// painted black and marked for a whole update.
SDL_Surface* current_surface(ptc::Console& console) {
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_program_window());
  if (surface == nullptr) return nullptr;
  if (surface != console.surface || console.whole_update) {
    console.surface = surface;
    console.whole_update = true;
    place_picture(console, surface->w, surface->h);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  return surface;
}

// The surface holds pixels as the frame does.
bool same_format(const ptc::Console& console, const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch >= console.picture.width * 4;
}

// The frame goes straight into the surface, row for row.
bool shown_unscaled(const ptc::Console& console, const SDL_Surface* surface) {
  return console.picture.width == console.width && console.picture.height == console.height &&
         same_format(console, surface);
}

void widen_band(ptc::Console& console, int top, int end) {
  if (top >= end) return;
  bool empty = console.band_top >= console.band_end;
  console.band_top = empty ? top : std::min(console.band_top, top);
  console.band_end = empty ? end : std::max(console.band_end, end);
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

// Copies the rows of `pixels` that differ from `target` (every row when
// `all`), widens the console's band of changed rows to cover them and
// returns the band of this copy. Rows bound for the window's surface are
// streamed; those for `last_frame` are read again at once and go through
// the cache.
SDL_Rect copy_changed_rows(ptc::Console& console, const std::uint8_t* pixels, int pitch, std::uint8_t* target,
                           int target_pitch, bool all, bool to_surface) {
  const std::size_t row_bytes = static_cast<std::size_t>(console.width) * 4;
  int top = console.height, end = 0;
  for (int y = 0; y < console.height; ++y) {
    const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    std::uint8_t* to = target + static_cast<std::ptrdiff_t>(y) * target_pitch;
    if (!all && std::memcmp(from, to, row_bytes) == 0) continue;
    if (to_surface)
      copy_row(to, from, row_bytes);
    else
      std::memcpy(to, from, row_bytes);
    top = std::min(top, y);
    end = y + 1;
  }
#if defined(__SSE2__)
  _mm_sfence();  // the streamed rows are in memory before the display is told
#endif
  if (top >= end) return SDL_Rect{0, 0, console.width, 0};
  bool empty = console.dirty_top >= console.dirty_end;
  console.dirty_top = empty ? top : std::min(console.dirty_top, top);
  console.dirty_end = empty ? end : std::max(console.dirty_end, end);
  return SDL_Rect{0, top, console.width, end - top};
}

// Scales the frame's changed rows (all, when `all`) from `last_frame` into
// the surface: every picture row whose two taps reach a changed row, so that
// the filter leaves no seam at the band's edges.
void scale_changed_rows(ptc::Console& console, SDL_Surface* surface, bool all) {
  const PictureRect& p = console.picture;
  int top = p.height, end = 0;
  for (int y = 0; y < p.height; ++y) {
    const ScaleTap& tap = row_taps[y];
    if (!all && (tap.second < console.dirty_top || tap.first >= console.dirty_end)) continue;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(p.y + y) * surface->pitch) +
                p.x;
    scale_row(last_frame + static_cast<std::ptrdiff_t>(tap.first) * console.width,
              last_frame + static_cast<std::ptrdiff_t>(tap.second) * console.width, tap.weight, column_taps, p.width,
              out);
    top = std::min(top, y);
    end = y + 1;
  }
  widen_band(console, p.y + top, p.y + end);
}

// Rows [first, end) of the frame on the window's rows they cover, for SDL's
// own scaled copy into a surface of another format.
SDL_Rect window_band(const ptc::Console& console, int first, int end) {
  const PictureRect& p = console.picture;
  int top = p.y + static_cast<int>(std::int64_t{first} * p.height / console.height);
  int bottom = p.y + static_cast<int>((std::int64_t{end} * p.height + console.height - 1) / console.height);
  return SDL_Rect{p.x, top, p.width, bottom - top};
}

bool upload_software(ptc::Console& console, const void* pixels, int pitch) {
  SDL_Surface* surface = current_surface(console);
  if (surface == nullptr) return false;
  const auto* rows = static_cast<const std::uint8_t*>(pixels);
  bool all = console.whole_update;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (shown_unscaled(console, surface)) {
    auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(console.picture.y) * surface->pitch +
                   std::ptrdiff_t{console.picture.x} * 4;
    SDL_Rect copied = copy_changed_rows(console, rows, pitch, target, surface->pitch, all, true);
    widen_band(console, console.picture.y + copied.y, console.picture.y + copied.y + copied.h);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
  }
  copy_changed_rows(console, rows, pitch, reinterpret_cast<std::uint8_t*>(last_frame), console.width * 4, all, false);
  bool done = true;
  if (console.dirty_top < console.dirty_end && same_format(console, surface)) {
    scale_changed_rows(console, surface, all);
  } else if (console.dirty_top < console.dirty_end) {
    SDL_Rect from{0, console.dirty_top, console.width, console.dirty_end - console.dirty_top};
    SDL_Rect to = window_band(console, console.dirty_top, console.dirty_end);
    done = SDL_BlitScaled(console.scaled_source, &from, surface, &to) == 0;
    widen_band(console, to.y, to.y + to.h);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  console.dirty_top = console.dirty_end = 0;
  return done;
}

void show_software(ptc::Console& console) {
  if (console.surface == nullptr) return;
  SDL_Window* window = sdl_program_window();
  if (console.whole_update) {
    // A surface SDL has replaced (a new size) waits for the next upload.
    if (SDL_UpdateWindowSurface(window) != 0) return;
  } else if (console.band_top < console.band_end) {
    SDL_Rect band{console.picture.x, console.band_top, console.picture.width, console.band_end - console.band_top};
    SDL_UpdateWindowSurfaceRects(window, &band, 1);
  } else {
    return;
  }
  console.whole_update = false;
  console.dirty_top = console.dirty_end = 0;
  console.band_top = console.band_end = 0;
}

// The accelerated path keeps the frame in `last_frame` and uploads only the
// band of rows that changed.
bool upload_accelerated(ptc::Console& console, const void* pixels, int pitch) {
  SDL_Rect band = copy_changed_rows(console, static_cast<const std::uint8_t*>(pixels), pitch,
                                    reinterpret_cast<std::uint8_t*>(last_frame), console.width * 4,
                                    console.whole_update, false);
  if (band.h == 0) return true;
  return SDL_UpdateTexture(console.texture, &band, last_frame + static_cast<std::ptrdiff_t>(band.y) * console.width,
                           console.width * 4) == 0;
}

// The texture holding the frame enlarged by `factor`, made anew when the
// factor changes; nullptr where the renderer cannot draw into a texture.
SDL_Texture* enlarged_texture(ptc::Console& console, int factor) {
  if (console.enlarged != nullptr && console.enlarged_factor == factor) return console.enlarged;
  if (console.enlarged != nullptr) SDL_DestroyTexture(console.enlarged);
  console.enlarged = nullptr;
  if (!SDL_RenderTargetSupported(console.renderer)) return nullptr;
  console.enlarged = SDL_CreateTexture(console.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                       console.width * factor, console.height * factor);
  console.enlarged_factor = factor;
  if (console.enlarged != nullptr) SDL_SetTextureScaleMode(console.enlarged, SDL_ScaleModeLinear);
  return console.enlarged;
}

// Presents the picture when something changed since the last present;
// false when there was nothing new to present.
bool show_accelerated(ptc::Console& console) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(console.renderer, &width, &height) != 0) return false;
  if (place_picture(console, width, height)) console.whole_update = true;
  if (!console.whole_update && console.dirty_top >= console.dirty_end) return false;
  const PictureRect& p = console.picture;
  bool whole_factor = p.width == console.width * p.factor && p.height == console.height * p.factor;
  SDL_Texture* source = console.texture;
  SDL_SetTextureScaleMode(console.texture, whole_factor || p.factor > 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (!whole_factor && p.factor > 1) {
    if (SDL_Texture* enlarged = enlarged_texture(console, p.factor)) {
      SDL_SetRenderTarget(console.renderer, enlarged);
      SDL_RenderCopy(console.renderer, console.texture, nullptr, nullptr);
      SDL_SetRenderTarget(console.renderer, nullptr);
      source = enlarged;
    }
  }
  SDL_SetRenderDrawColor(console.renderer, 0, 0, 0, 255);
  SDL_RenderClear(console.renderer);
  SDL_Rect to{p.x, p.y, p.width, p.height};
  SDL_RenderCopy(console.renderer, source, nullptr, &to);
  SDL_RenderPresent(console.renderer);
  console.whole_update = false;
  console.dirty_top = console.dirty_end = 0;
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

}  // namespace

namespace ptc {

int acquire_component() { return 0; }

PixelFormat* create_pixel_format(int bits, std::uint32_t red_mask, std::uint32_t green_mask, std::uint32_t blue_mask,
                                 std::uint32_t alpha_mask) {
  for (PixelFormat& format : formats)
    if (!format.in_use) {
      format = PixelFormat{bits, {red_mask, green_mask, blue_mask, alpha_mask}, true};
      return &format;
    }
  return nullptr;
}

void destroy_pixel_format(PixelFormat* format) {
  if (format != nullptr) format->in_use = false;
}

Palette* create_palette() {
  for (Palette& palette : palettes)
    if (!palette.in_use) {
      palette.in_use = true;
      return &palette;
    }
  return nullptr;
}

void destroy_palette(Palette* palette) {
  if (palette != nullptr) palette->in_use = false;
}

Console* create_console() {
  the_console = Console{};
  return &the_console;
}

bool set_console_option(Console* console, const char* option) {
  if (std::strcmp(option, "DirectX") == 0) {
    console->accelerated_allowed = true;
    return true;
  }
  if (std::strcmp(option, "fullscreen output") == 0) {
    console->fullscreen = true;
    return true;
  }
  return false;
}

bool open_console(Console* console, win::WindowHandle, int width, int height, const PixelFormat*, int) {
  SDL_Window* window = sdl_program_window();
  if (console == nullptr || window == nullptr) return false;
  if (width <= 0 || height <= 0 || width > SCREEN_WIDTH || height > SCREEN_HEIGHT) return false;
  console->width = width;
  console->height = height;
  if (console->fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  bool opened = false;
  switch (forced_path()) {
    case DisplayPath::software:
      opened = open_software(*console, window);
      break;
    case DisplayPath::accelerated:
      // A forced path that cannot start is said, not replaced by the other.
      opened = open_accelerated(*console, window);
      if (!opened) std::fprintf(stderr, "REPORT_RENDERER=accelerated: no accelerated renderer: %s\n", SDL_GetError());
      break;
    case DisplayPath::chosen:
      opened = (console->accelerated_allowed && gpu_present() && open_accelerated(*console, window)) ||
               open_software(*console, window);
      break;
  }
  if (!opened) return false;
  sdl_program_window_recreated();
  SDL_AddEventWatch(watch_window_events, nullptr);
  // The program draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  console->clock = make_frame_clock(refresh_period_ns(window), console->vsync);
  console->open = true;
  return true;
}

bool upload_frame(Console* console, const void* pixels, int, int, int pitch, const PixelFormat*, const Palette*) {
  if (console == nullptr || !console->open) return false;
  if (console->renderer == nullptr) return upload_software(*console, pixels, pitch);
  return upload_accelerated(*console, pixels, pitch);
}

void show_frame(Console* console) {
  if (console == nullptr || !console->open) return;
  // The window system's events are read on every frame, also where the
  // program handles no messages (the intro, the fade), so that an expose or
  // a new size is seen at once. The program's own messages stay queued, in
  // order, for its next pump.
  SDL_PumpEvents();
  FramePlan plan = plan_frame(console->clock, monotonic_ns());
  sleep_until(plan.wake_ns);
  // A window destroyed from outside takes no more pictures; the run learns
  // of it at its next pump and ends.
  if (!plan.present || sdl_program_window_lost()) return;
  if (console->renderer != nullptr) {
    if (!show_accelerated(*console)) return;
  } else {
    show_software(*console);
  }
  frame_presented(console->clock, monotonic_ns());
}

void close_console(Console* console) {
  if (console == nullptr || !console->open) return;
  if (console->renderer != nullptr) {
    if (console->enlarged != nullptr) SDL_DestroyTexture(console->enlarged);
    SDL_DestroyTexture(console->texture);
    SDL_DestroyRenderer(console->renderer);
  } else {
    SDL_FreeSurface(console->scaled_source);
  }
  SDL_DelEventWatch(watch_window_events, nullptr);
  console->texture = nullptr;
  console->enlarged = nullptr;
  console->renderer = nullptr;
  console->scaled_source = nullptr;
  console->surface = nullptr;
  console->open = false;
  SDL_ShowCursor(SDL_ENABLE);
  // The window itself stays, showing the last (black) frame, until the
  // process ends moments later. Hiding it would first take it out of full
  // screen, and SDL waits up to 100 ms for a window manager to answer that,
  // which without one never comes: time added to every quit.
}

void destroy_console(Console* console) {
  if (console != nullptr && console->open) close_console(console);
}

Error* create_error(const char* message) { return new Error{message}; }
const char* error_message(const Error* error) { return error->message.c_str(); }
void destroy_error(Error* error) { delete error; }

}  // namespace ptc

bool sdl_window_to_console(int x, int y, int* console_x, int* console_y) {
  const ptc::Console& console = the_console;
  const PictureRect& p = console.picture;
  if (!console.open || p.width <= 0 || p.height <= 0) return false;
  // The picture's rectangle, as drawn; floor division, so that points left
  // of or above the picture stay negative.
  auto scale = [](int offset, int console_size, int picture_size) {
    std::int64_t n = std::int64_t{offset} * console_size;
    return static_cast<int>(n >= 0 ? n / picture_size : -((-n + picture_size - 1) / picture_size));
  };
  *console_x = scale(x - p.x, console.width, p.width);
  *console_y = scale(y - p.y, console.height, p.height);
  return true;
}
