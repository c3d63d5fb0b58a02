// Frames the reference model expects and the comparison of captures with them.
#include "expected_frames.h"
#include "layout/screen_layout.h"

#include <array>
#include <sstream>

#include "image/image.h"
#include "image/logo_strip.h"
#include "support/show_model.h"

namespace e2e {
namespace {

// Only the colour bytes reach the screen; the fourth byte of a frame's pixel is not shown.
constexpr std::uint32_t SHOWN = 0x00FFFFFFu;

// The box is half open: a pixel at x == LOGO_X + LOGO_SIZE is already outside. shows_frame and
// describe_difference skip these pixels because the animated logo may show any of its pictures
// there.
bool in_logo_block(int x, int y) {
  return x >= LOGO_X && x < LOGO_X + LOGO_SIZE && y >= LOGO_Y && y < LOGO_Y + LOGO_SIZE;
}

// The ten pictures of the animated logo, loaded with the program's own reader.
const std::array<Image, 10>& logo_pictures() {
  // Loaded once, on the first call. The reader's result is not checked here; logo_picture_shown
  // passes over any entry that is not a LOGO_SIZE square of 32 bits.
  static const std::array<Image, 10> pictures = [] {
    std::array<Image, 10> loaded;
    for (int i = 0; i < 10; ++i) {
      // For i = 3 the path ends in images/010003.tga.
      std::string path = fake::show_folder() + "/images/01000" + std::to_string(i) + ".tga";
      load_image_by_extension(path.c_str(), loaded[i]);
    }
    return loaded;
  }();
  return pictures;
}

// A pixel after `halvings` fade steps, each of which halves every byte.
std::uint32_t darkened(std::uint32_t pixel, int halvings) {
  // The mask clears the bit each byte took from the byte above it in the shift, so every byte
  // halves on its own: 0x00FF8040 becomes 0x007F4020.
  for (int i = 0; i < halvings; ++i) pixel = (pixel >> 1) & 0x7F7F7F7Fu;
  return pixel;
}

}  // namespace

fake::RunResult expected_run(const std::vector<fake::InputEvent>& script, const std::set<int>& keep) {
  return model::expected_run(fake::show_folder(), script, keep);
}

const fake::RunResult& first_frames() {
  // Worked out by the model once and shared by all tests. Escape comes one frame after
  // FIRST_PLAYER_FRAME so that the run reaches it, and keep holds both frame numbers so that
  // frame() can return them.
  static const fake::RunResult run =
      expected_run({fake::pointer_at(0, POINTER_X, POINTER_Y), fake::escape_at(FIRST_PLAYER_FRAME + 1)},
                   {INTRO_LOGO_FRAME, FIRST_PLAYER_FRAME});
  return run;
}

bool point_at_the_photograph(const XServer& x) {
  return x.xdotool("mousemove " + std::to_string(POINTER_X) + " " + std::to_string(POINTER_Y));
}

namespace {

// How long a start may take before its first frames show: loading the
// show's files on a busy machine, or in the sanitizer build.
constexpr std::chrono::seconds START_TIMEOUT{30};

::testing::AssertionResult screen_shown(const XServer& x, Process& report, int frame_number, bool exactly,
                                        const char* what) {
  const std::uint32_t* frame = first_frames().frame(frame_number)->data();
  Screen screen;
  // Each try takes a new capture, and screen keeps the last one, so a failure describes what was
  // on screen at the end.
  bool shown = wait_until(
      [&] {
        screen = x.capture();
        return exactly ? shows_exactly(screen, frame) : shows_frame(screen, frame);
      },
      START_TIMEOUT);
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " never showed: " << describe_difference(screen, frame) << "\n"
                                       << report.error_output();
}

}  // namespace

::testing::AssertionResult intro_logo_shown(const XServer& x, Process& report) {
  // During the intro the whole screen, logo block included, must match.
  return screen_shown(x, report, INTRO_LOGO_FRAME, true, "the intro logo");
}

::testing::AssertionResult first_player_screen_shown(const XServer& x, Process& report) {
  // In the player the logo block animates, so it may show any of the ten pictures.
  return screen_shown(x, report, FIRST_PLAYER_FRAME, false, "the first player screen");
}

bool logo_moves_on(const XServer& x, int times, std::chrono::milliseconds timeout) {
  // picture stays -1 until a known picture has been seen. Captures whose block shows no picture
  // neither count nor reset anything: pictures 3, none, 4 make one change.
  int changes = 0, picture = -1;
  return wait_until(
      [&] {
        int now = logo_picture_shown(x.capture());
        if (picture >= 0 && now >= 0 && now != picture) ++changes;
        if (now >= 0) picture = now;
        return changes >= times;
      },
      timeout);
}

int logo_picture_shown(const Screen& screen, int halvings) {
  // A failed or wrongly sized capture matches no picture.
  if (screen.size() != 640 * 480) return -1;
  const auto& pictures = logo_pictures();
  for (int i = 0; i < 10; ++i) {
    const Image& picture = pictures[i];
    if (picture.width != LOGO_SIZE || picture.height != LOGO_SIZE || picture.bits_per_pixel != 32) continue;
    bool same = true;
    for (int y = 0; y < LOGO_SIZE && same; ++y)
      for (int x = 0; x < LOGO_SIZE && same; ++x)
        same = screen[(LOGO_Y + y) * 640 + LOGO_X + x] ==
               (darkened(picture.pixels[y * LOGO_SIZE + x], halvings) & SHOWN);
    if (same) return i;
  }
  return -1;
}

bool shows_frame(const Screen& screen, const std::uint32_t* frame, int halvings) {
  if (screen.size() != 640 * 480) return false;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!in_logo_block(x, y) && screen[y * 640 + x] != (frame[y * 640 + x] & SHOWN)) return false;
  // Every pixel outside the block must match first; then the block must show one of the pictures.
  return logo_picture_shown(screen, halvings) >= 0;
}

bool shows_exactly(const Screen& screen, const std::uint32_t* frame) {
  if (screen.size() != 640 * 480) return false;
  for (int i = 0; i < 640 * 480; ++i)
    if (screen[i] != (frame[i] & SHOWN)) return false;
  return true;
}

std::string describe_difference(const Screen& screen, const std::uint32_t* frame) {
  if (screen.size() != 640 * 480) return "no capture";
  int count = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!in_logo_block(x, y) && screen[y * 640 + x] != (frame[y * 640 + x] & SHOWN)) {
        // Only the first differing pixel in row-major order is kept, so it is the topmost one.
        if (count++ == 0) first_x = x, first_y = y;
      }
  std::ostringstream text;
  text << count << " pixels differ outside the logo block";
  if (count > 0)
    text << ", first at (" << first_x << ", " << first_y << "): screen 0x" << std::hex
         << screen[first_y * 640 + first_x] << ", frame 0x" << (frame[first_y * 640 + first_x] & SHOWN);
  // std::dec switches back from hex, so the picture number prints in decimal.
  text << std::dec << "; logo block shows picture " << logo_picture_shown(screen);
  return text.str();
}

}  // namespace e2e
