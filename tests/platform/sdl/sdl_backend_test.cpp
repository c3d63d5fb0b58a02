// The SDL2 backend in process, on SDL's dummy video driver: the pointer over
// a window with bars beside the picture maps through the picture the
// backend drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace {

TEST(SdlBackend, ThePointerMapsThroughThePictureAsDrawnBarsAndAll) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  OutputFailure why{};
  // A 1920 x 1080 window: the 640 x 480 frame is scaled 2.25 times into a
  // 1440 x 1080 picture with bars of 240 pixels at either side.
  ASSERT_TRUE(backend_open_output(OutputRequest{"test", 1920, 1080}, &why)) << why.reason;
  backend_start_output(OutputMode{640, 480, false, false});
  std::vector<std::uint32_t> frame(640 * 480, 0x00336699);
  backend_present(frame.data(), FrameBand{0, 480}, backend_now_ns());

  struct Case {
    int window_x, window_y, frame_x, frame_y;
  };
  const Case CASES[] = {
      {578, 451, 150, 200},    // frame pixel 150 covers window pixels 577.5 to 579.75
      {240, 0, 0, 0},          // the picture's top-left corner
      {1679, 1079, 639, 479},  // its bottom-right corner
      {100, 500, 0, 222},      // the left bar: the picture's nearest edge
      {1800, 500, 639, 222},   // the right bar
  };
  for (const Case& c : CASES) {
    SDL_WarpMouseInWindow(sdl_window(), c.window_x, c.window_y);
    InputEvent event{};
    while (backend_poll_input(&event)) {
    }
    int x = -1, y = -1;
    ASSERT_TRUE(backend_pointer(&x, &y));
    SCOPED_TRACE(std::to_string(c.window_x) + ", " + std::to_string(c.window_y));
    EXPECT_EQ(x, c.frame_x);
    EXPECT_EQ(y, c.frame_y);
  }
  backend_close_output();
}

}  // namespace
