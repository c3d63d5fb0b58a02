// A long run in-process: 10,000 slide changes through the player's fwd
// button, one per frame, then Escape. The heap in use after the run has
// settled does not grow with the number of changes, and no single request
// grows either; the sanitizer build also reports any block never released.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>

#include "player/player_controls.h"
#include "support/allocation_guard.h"
#include "support/fake_platform.h"

namespace {

constexpr int INTRO = 300;
constexpr int CHANGES = 10000;
constexpr int FWD_X = 380, FWD_Y = 340;

TEST(LongRun, TenThousandSlideChangesKeepTheHeapFlat) {
  fake::RunOptions options;
  options.frame_limit = INTRO + CHANGES + 100;
  options.script.push_back(fake::pointer_at(INTRO, FWD_X, FWD_Y));
  for (int i = 0; i < CHANGES; ++i) options.script.push_back(fake::click_at(INTRO + i));
  options.script.push_back(fake::escape_at(INTRO + CHANGES));

  // Heap in use (glibc's count; the sanitizer keeps its own) after 8,000
  // changes and after the last one: 2,000 changes apart, and between the
  // same two doublings of the recorder's list of frame hashes.
  std::size_t early = 0, late = 0;
  options.on_frame = [&](int n, const std::uint32_t*) {
    if (n == INTRO + 8000) early = mallinfo2().uordblks;
    if (n == INTRO + CHANGES) late = mallinfo2().uordblks;
  };
  guard::reset_largest_request();
  fake::RunResult run = fake::run_program(options);

  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_FALSE(run.hit_frame_limit);
  EXPECT_EQ(run.current_slide, (34 - CHANGES % 34) % 34);     // fwd counts down, every click a change
  EXPECT_LT(guard::largest_request(), std::size_t{2} << 20);  // a photograph's buffers, no more
#if !defined(__SANITIZE_ADDRESS__)
  // A photograph kept alive is 300 kB; a byte per change would show as well.
  EXPECT_LE(late, early + 1024) << "heap grew from " << early << " to " << late;
#endif
}

TEST(LiveMemory, FromTheFirstSlideChangeOnNoMoreThanOnePhotographIsHeld) {
  // Forty slide changes, one every other frame. Measured after each frame:
  // the bytes alive in operator new blocks, against those alive once the
  // first player screen was composed and its photograph released.
  constexpr std::size_t PHOTOGRAPH = 320 * 240 * 4;
  constexpr int CLICKS = 40;
  fake::RunOptions options;
  options.script.push_back(fake::pointer_at(INTRO, FWD_X, FWD_Y));
  for (int i = 0; i < CLICKS; ++i) options.script.push_back(fake::click_at(INTRO + 1 + 2 * i));
  options.script.push_back(fake::escape_at(INTRO + 2 * CLICKS + 2));
  std::size_t first_screen = 0, most = 0;
  options.on_frame = [&](int n, const std::uint32_t*) {
    if (n == INTRO) first_screen = guard::live_bytes();
    if (n > INTRO) most = std::max(most, guard::live_bytes());
  };
  fake::RunResult run = fake::run_program(options);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(run.current_slide, std::uint32_t(34 - CLICKS % 34));
  // A photograph kept past its copy is 300 kB; what the recorder adds is a few kB.
  EXPECT_LT(most, first_screen + PHOTOGRAPH / 2) << "held " << most - first_screen << " bytes more";
}

}  // namespace
