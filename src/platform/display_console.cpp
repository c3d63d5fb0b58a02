// The display console over the backend. Pixel formats and palettes come
// from small fixed pools (presenting a frame allocates nothing); the console
// keeps a copy of the last frame it took, so that it can tell the backend
// which rows changed (comparing only the rows its caller says it drew, where
// it says so), and holds the pace with the frame clock: each frame is
// planned and handed to the backend with its deadline.
#include "platform/display_console.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_clock.h"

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
  int width, height;           // the frame's size
  const std::uint32_t* frame;  // the frame last uploaded: the program's own buffer
  FrameBand pending;           // rows changed since the last present
  FrameClock clock;
};

namespace {

constexpr int POOL_SIZE = 8;
ptc::PixelFormat formats[POOL_SIZE];
ptc::Palette palettes[POOL_SIZE];
ptc::Console the_console;
// The frame as the console last took it, row for row; made when it opens.
std::vector<std::uint32_t> last_frame;

void widen(FrameBand& band, int top, int end) {
  if (top >= end) return;
  bool empty = band.top >= band.end;
  band.top = empty ? top : std::min(band.top, top);
  band.end = empty ? end : std::max(band.end, end);
}

// Copies the rows of `frame` in [first, last) that differ from `last_frame`
// into it and widens the console's pending band over them.
void note_changed_rows(ptc::Console& console, const std::uint8_t* frame, int pitch, int first, int last) {
  const std::size_t row_bytes = static_cast<std::size_t>(console.width) * 4;
  int top = console.height, end = 0;
  for (int y = std::max(first, 0); y < std::min(last, console.height); ++y) {
    const std::uint8_t* from = frame + static_cast<std::ptrdiff_t>(y) * pitch;
    auto* kept = reinterpret_cast<std::uint8_t*>(last_frame.data() + static_cast<std::ptrdiff_t>(y) * console.width);
    if (std::memcmp(from, kept, row_bytes) == 0) continue;
    std::memcpy(kept, from, row_bytes);
    top = std::min(top, y);
    end = y + 1;
  }
  widen(console.pending, top, end);
}

}  // namespace

void reset_display_console() {
  for (ptc::PixelFormat& format : formats) format = ptc::PixelFormat{};
  for (ptc::Palette& palette : palettes) palette = ptc::Palette{};
  the_console = ptc::Console{};
}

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

bool open_console(Console* console, win::WindowHandle window, int width, int height, const PixelFormat*, int) {
  if (console == nullptr || window == nullptr || console->open) return false;
  if (width <= 0 || height <= 0) return false;
  console->width = width;
  console->height = height;
  last_frame.assign(static_cast<std::size_t>(width) * height, 0u);
  DisplayTiming timing =
      backend_start_output(OutputMode{width, height, console->fullscreen, console->accelerated_allowed});
  console->clock = make_frame_clock(timing.refresh_ns, timing.vsync);
  console->pending = FrameBand{0, height};  // the first frame goes out whole
  console->open = true;
  return true;
}

bool upload_frame(Console* console, const void* pixels, int width, int height, int pitch, const PixelFormat* format,
                  const Palette* palette) {
  return upload_frame_rows(console, pixels, width, height, pitch, format, palette, 0, height);
}

bool upload_frame_rows(Console* console, const void* pixels, int, int, int pitch, const PixelFormat*, const Palette*,
                       int top, int end) {
  if (console == nullptr || !console->open) return false;
  // The rows said to be unchanged are unchanged only against the same pixels.
  if (pixels != console->frame) top = 0, end = console->height;
  console->frame = static_cast<const std::uint32_t*>(pixels);
  note_changed_rows(*console, static_cast<const std::uint8_t*>(pixels), pitch, top, end);
  return true;
}

void show_frame(Console* console) {
  if (console == nullptr || !console->open || console->frame == nullptr) return;
  FramePlan plan = plan_frame(console->clock, backend_now_ns());
  if (!plan.present) {
    // A frame without a refresh of its own is counted, and its rows wait for the next.
    backend_wait_until(plan.wake_ns);
    return;
  }
  FrameBand band = console->pending;
  console->pending = FrameBand{0, 0};
  if (backend_present(console->frame, band, plan.wake_ns)) frame_presented(console->clock, backend_now_ns());
}

void close_console(Console* console) {
  if (console == nullptr || !console->open) return;
  backend_close_output();
  console->open = false;
}

void destroy_console(Console* console) {
  if (console != nullptr && console->open) close_console(console);
}

Error* create_error(const char* message) { return new Error{message}; }
const char* error_message(const Error* error) { return error->message.c_str(); }
void destroy_error(Error* error) { delete error; }

}  // namespace ptc
