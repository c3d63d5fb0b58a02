// The player controls in whole runs on the built-in show: zones, buttons,
// slide steps, autoplay, the credits panel and the quit zone.
#include <gtest/gtest.h>

#include <map>

#include "player/player_controls.h"
#include "support/fake_platform.h"
#include "support/show_helpers.h"

namespace {

constexpr int LOOP = 300;  // presented frame number of loop frame 0

// Loop frame k is presented frame LOOP + k; input scripted for it is seen in its pump.
int loop_frame(int k) { return LOOP + k; }

struct ButtonBlock {
  const char* name;
  show::Rect block;
  const char* hover;
  const char* idle;
};

// Each block is the screen rectangle a button draws into, and it is larger than the zone that
// reacts to the pointer. PLAY's block spans x 360 to 416, while the Edges cases below put its
// hover zone at x 363 to 412.
const ButtonBlock PLAY{"play", {360, 217, 57, 50}, "images\\play_over.tga", "images\\play_click.tga"};
const ButtonBlock RWD{"rwd", {365, 267, 56, 49}, "images\\rwd_over.tga", "images\\rwd_click.tga"};
const ButtonBlock FWD{"fwd", {352, 316, 61, 48}, "images\\fwd_over.tga", "images\\fwd_click.tga"};
const ButtonBlock STOP{"stop", {347, 364, 53, 48}, "images\\stop_over.tga", "images\\stop.tga"};
const ButtonBlock HELP{"help", {351, 413, 58, 49}, "images\\help_over.tga", "images\\help.tga"};
// The zone test walks this list for every pointer position, so each button must show its hover
// image only at the positions listed for it.
const ButtonBlock* const BUTTONS[] = {&PLAY, &RWD, &FWD, &STOP, &HELP};

// While autoplay runs, the PLAY block shows this image in place of its hover or idle image.
const char* const AUTOPLAY_IMAGE = "images\\play.tga";
const show::Rect CREDITS{427, 106, 198, 265};

// Passes the cursor rectangle at (px, py) to block_equals, so the pointer drawn over the block is
// taken into account.
bool shows(const std::uint32_t* frame, const ButtonBlock& button, const char* image, int px, int py) {
  return show::block_equals(frame, button.block, show::picture(image).pixels.get(), show::cursor_rect(px, py));
}

// Per-frame observations of a run.
struct Observed {
  // The map is ordered by frame number, and changes() relies on that to find the frames where the
  // slide changed in sequence.
  std::map<int, int> slide;  // presented frame -> slide on screen
  fake::RunResult run;
};

// Runs `script`, ends it with Escape at loop frame `last`, and records the
// slide on screen in every loop frame; `check` sees each loop frame too.
Observed run_journey(std::vector<fake::InputEvent> script, int last,
                     std::function<void(int, const std::uint32_t*)> check = nullptr) {
  Observed observed;
  // `script` is a copy, so appending Escape here leaves the caller's script as it was; every
  // journey ends at loop frame `last`.
  script.push_back(fake::escape_at(loop_frame(last)));
  fake::RunOptions options;
  options.script = script;
  options.on_frame = [&](int n, const std::uint32_t* pixels) {
    // Start-up frames before LOOP are skipped, and so are any frames presented after the Escape
    // frame.
    if (n < LOOP || n > loop_frame(last)) return;
    observed.slide[n] = show::slide_on_screen(pixels);
    if (check) check(n, pixels);
  };
  observed.run = fake::run_program(options);
  return observed;
}

// ---- zones ----

struct ZoneCase {
  int x, y;
  const ButtonBlock* hovered;  // nullptr: no button shows its hover image
};

class ZoneBounds : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneBounds, AButtonShowsItsHoverImageExactlyInsideItsZone) {
  const ZoneCase& c = GetParam();
  bool checked = false;
  // With `last` equal to 1, the pointer arrives and the run ends in the same loop frame, so that
  // single frame holds the whole check.
  run_journey({fake::pointer_at(loop_frame(1), c.x, c.y)}, 1, [&](int n, const std::uint32_t* frame) {
    if (n != loop_frame(1)) return;
    checked = true;
    for (const ButtonBlock* button : BUTTONS) {
      bool hover = shows(frame, *button, button->hover, c.x, c.y);
      EXPECT_EQ(hover, button == c.hovered) << button->name << " at " << c.x << "," << c.y;
    }
  });
  // Fails if the check never ran, so a run that ended early cannot pass silently.
  EXPECT_TRUE(checked);
}

// Each pair sits on either side of a zone edge. PLAY reacts at x 363 to 412 and y 224 to 262, RWD
// up to x 413 and y 311, FWD at x 365 to 402 and y up to 360. STOP reacts at x 354 to 395 and y
// 370 to 407, HELP at x 357 to 404 and y 420 to 458.
INSTANTIATE_TEST_SUITE_P(
    Edges, ZoneBounds,
    ::testing::Values(ZoneCase{362, 240, nullptr}, ZoneCase{363, 240, &PLAY}, ZoneCase{412, 240, &PLAY},
                      ZoneCase{413, 240, nullptr}, ZoneCase{380, 223, nullptr}, ZoneCase{380, 224, &PLAY},
                      ZoneCase{380, 262, &PLAY}, ZoneCase{373, 290, nullptr}, ZoneCase{374, 290, &RWD},
                      ZoneCase{413, 311, &RWD}, ZoneCase{414, 290, nullptr}, ZoneCase{390, 312, nullptr},
                      ZoneCase{364, 340, nullptr}, ZoneCase{365, 321, &FWD}, ZoneCase{402, 360, &FWD},
                      ZoneCase{403, 340, nullptr}, ZoneCase{390, 361, nullptr}, ZoneCase{353, 390, nullptr},
                      ZoneCase{354, 370, &STOP}, ZoneCase{395, 407, &STOP}, ZoneCase{396, 390, nullptr},
                      ZoneCase{390, 408, nullptr}, ZoneCase{356, 440, nullptr}, ZoneCase{357, 420, &HELP},
                      ZoneCase{404, 458, &HELP}, ZoneCase{405, 440, nullptr}, ZoneCase{380, 419, nullptr}));

// ---- slide steps ----

struct StepCase {
  const char* name;
  std::vector<fake::InputEvent> script;
  // The loop frame at which Escape ends the run, and the frame whose slide is checked.
  int last;
  int expected_slide;
};

class SlideSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SlideSteps, ClicksMoveThroughTheShowAndWrapAround) {
  const StepCase& c = GetParam();
  Observed observed = run_journey(c.script, c.last);
  // The slide drawn on screen and the run's own current slide must agree at the end of the run.
  EXPECT_EQ(observed.slide[loop_frame(c.last)], c.expected_slide);
  EXPECT_EQ(observed.run.current_slide, static_cast<std::uint32_t>(c.expected_slide));
}

// Clicks land at loop frame 2, so loop frames 0 and 1 still show the first slide untouched.
const int F = loop_frame(2);
// In the 34-slide show, fwd steps down and wraps: 0 to 33. rwd steps up: 0 to 1, and 33 to 0. A
// play click steps at once, as fwd does. While autoplay runs, fwd and rwd clicks are ignored, and
// a second play click steps again (33 to 32). A click outside every zone is not kept for when the
// pointer later moves onto fwd.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SlideSteps,
    ::testing::Values(StepCase{"NothingClicked", {fake::pointer_at(F, 380, 340)}, 3, 0},
                      StepCase{"FwdFromZero", {fake::pointer_at(F, 380, 340), fake::click_at(F)}, 3, 33},
                      StepCase{"PlayFromZero", {fake::pointer_at(F, 380, 240), fake::click_at(F)}, 3, 33},
                      StepCase{"RwdFromThirtyThree",
                               {fake::pointer_at(F, 380, 340), fake::click_at(F), fake::pointer_at(F + 1, 390, 290),
                                fake::click_at(F + 1)},
                               4,
                               0},
                      StepCase{"RwdFromZero", {fake::pointer_at(F, 390, 290), fake::click_at(F)}, 3, 1},
                      StepCase{"ClickOutsideIsLost",
                               {fake::pointer_at(F, 100, 100), fake::click_at(F), fake::pointer_at(F + 1, 380, 340)},
                               4,
                               0},
                      StepCase{"FwdIgnoredDuringAutoplay",
                               {fake::pointer_at(F, 380, 240), fake::click_at(F), fake::pointer_at(F + 1, 380, 340),
                                fake::click_at(F + 1)},
                               5,
                               33},
                      StepCase{"RwdIgnoredDuringAutoplay",
                               {fake::pointer_at(F, 380, 240), fake::click_at(F), fake::pointer_at(F + 1, 390, 290),
                                fake::click_at(F + 1)},
                               5,
                               33},
                      StepCase{"PlayDuringAutoplayStepsAtOnce",
                               {fake::pointer_at(F, 380, 240), fake::click_at(F), fake::click_at(F + 3)},
                               5,
                               32}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- autoplay ----

// Frames (presented numbers) at which the slide on screen changed.
std::vector<int> changes(const Observed& observed) {
  std::vector<int> frames;
  // -2 only marks that no frame has been seen yet, so the first recorded frame never counts as a
  // change. For example, {302: 0, 303: 0, 304: 33} gives {304}.
  int previous = -2;
  for (const auto& [frame, slide] : observed.slide) {
    if (previous != -2 && slide != previous) frames.push_back(frame);
    previous = slide;
  }
  return frames;
}

TEST(Autoplay, StepsOneHundredEightyFramesAfterAFreshStartThenEveryOneHundredEightyOne) {
  // The pointer moves off the buttons at F + 1. The play click steps at F, and the timer then
  // steps at F + 180, F + 361 and F + 542: 33, 32, 31, then 30.
  Observed observed = run_journey({fake::pointer_at(F, 380, 240), fake::click_at(F), fake::pointer_at(F + 1, 500, 50)},
                                  2 + 180 + 181 + 181 + 5);
  EXPECT_EQ(changes(observed), (std::vector<int>{F, F + 180, F + 361, F + 542}));
  EXPECT_EQ(observed.slide[F + 542], 30);
}

TEST(Autoplay, PlayAfterStopKeepsTheCounter) {
  // Stopped 100 frames after the start, started again later: the timer goes
  // on from 100, so the automatic step comes 80 frames after the second click.
  const int stop = F + 100, again = F + 150;
  // At the stop click, the pointer stands on STOP (370, 390). `last` is 242, so the run reaches
  // again + 90, past the step expected at again + 80.
  Observed observed = run_journey({fake::pointer_at(F, 380, 240), fake::click_at(F), fake::pointer_at(stop, 370, 390),
                                   fake::click_at(stop), fake::pointer_at(again, 380, 240), fake::click_at(again)},
                                  150 + 2 + 90);
  EXPECT_EQ(changes(observed), (std::vector<int>{F, again, again + 80}));
}

TEST(Autoplay, APlayClickInTheFrameTheTimerFiresStepsTwice) {
  // The click's step and the timer's step fall in the same frame, so the slide goes from 33 at F +
  // 179 to 31 at F + 180.
  Observed observed = run_journey({fake::pointer_at(F, 380, 240), fake::click_at(F), fake::click_at(F + 180)}, 2 + 182);
  EXPECT_EQ(observed.slide[F + 179], 33);
  EXPECT_EQ(observed.slide[F + 180], 31);
}

TEST(Autoplay, ThePlayBlockShowsTheAutoplayImageAndStopPutsBackTheIdleImage) {
  const int stop = F + 10;
  std::map<int, std::string> play_block;
  auto check = [&](int n, const std::uint32_t* frame) {
    // A frame whose image does not match is recorded as "?", and the map comparison at the end
    // also fails if any of the four frames was never seen.
    if (n == F + 5) play_block[n] = shows(frame, PLAY, AUTOPLAY_IMAGE, 500, 50) ? "autoplay" : "?";
    // At F the pointer is still over play, yet the autoplay image is shown in place of the hover
    // image.
    if (n == F) play_block[n] = shows(frame, PLAY, AUTOPLAY_IMAGE, 380, 240) ? "autoplay" : "?";
    if (n == stop) play_block[n] = shows(frame, PLAY, PLAY.idle, 370, 390) ? "idle" : "?";
    // After stop, a pointer back over play brings its hover image back. `last` of 14 is exactly
    // stop + 2.
    if (n == stop + 2) play_block[n] = shows(frame, PLAY, PLAY.hover, 380, 240) ? "hover" : "?";
  };
  run_journey({fake::pointer_at(F, 380, 240), fake::click_at(F), fake::pointer_at(F + 1, 500, 50),
               fake::pointer_at(stop, 370, 390), fake::click_at(stop), fake::pointer_at(stop + 2, 380, 240)},
              12 + 2, check);
  EXPECT_EQ(play_block,
            (std::map<int, std::string>{{F, "autoplay"}, {F + 5, "autoplay"}, {stop, "idle"}, {stop + 2, "hover"}}));
}

// ---- hover and idle ----

TEST(Hover, AJumpFromPlayIntoRwdDrawsBothImagesInOneFrame) {
  bool checked = false;
  // The pointer jumps from the PLAY zone into the RWD zone in a single frame, so one frame must
  // both restore PLAY's idle image and draw RWD's hover image.
  run_journey({fake::pointer_at(F, 380, 240), fake::pointer_at(F + 1, 390, 290)}, 3,
              [&](int n, const std::uint32_t* frame) {
                if (n != F + 1) return;
                checked = true;
                EXPECT_TRUE(shows(frame, RWD, RWD.hover, 390, 290));
                EXPECT_TRUE(shows(frame, PLAY, PLAY.idle, 390, 290));
              });
  EXPECT_TRUE(checked);
}

// ---- credits ----

TEST(Credits, TwoHelpClicksShowThePanelForTwoFramesAndAThirdClickIsLost) {
  const show::Rect cursor = show::cursor_rect(380, 440);
  std::map<int, bool> panel;
  const std::uint32_t* credits = show::picture("images\\credit.jpg").pixels.get();
  const std::uint32_t* background = show::picture("images\\interface.jpg").pixels.get();
  Observed observed =
      run_journey({fake::pointer_at(F, 380, 440), fake::click_at(F), fake::click_at(F + 1), fake::click_at(F + 2)}, 5,
                  [&](int n, const std::uint32_t* frame) {
                    // Observation starts one frame before the first click, so the panel is seen
                    // absent beforehand.
                    if (n < F - 1) return;
                    bool shown = show::block_equals(frame, CREDITS, credits, cursor);
                    bool gone = show::region_equals(frame, CREDITS, background, cursor);
                    // In every frame the panel area is either the whole credits picture or the
                    // whole background, never a mix of the two.
                    EXPECT_NE(shown, gone) << "frame " << n;
                    panel[n] = shown;
                  });
  // The first click shows the panel at F and F + 1. The click at F + 1 takes it away from F + 2,
  // and the third click, at F + 2, does not bring it back.
  EXPECT_EQ(panel, (std::map<int, bool>{{F - 1, false}, {F, true}, {F + 1, true}, {F + 2, false}, {F + 3, false}}));
  EXPECT_EQ(observed.run.help_clicks, 0);
}

TEST(Credits, ThePanelStaysAcrossSlideChanges) {
  const std::uint32_t* credits = show::picture("images\\credit.jpg").pixels.get();
  bool checked = false;
  Observed observed = run_journey({fake::pointer_at(F, 380, 440), fake::click_at(F), fake::pointer_at(F + 1, 380, 340),
                                   fake::click_at(F + 1)},
                                  3, [&](int n, const std::uint32_t* frame) {
                                    if (n != F + 1) return;
                                    checked = true;
                                    // The fwd click at F + 1 changes the slide while the credits
                                    // panel is still shown over its area.
                                    EXPECT_TRUE(show::block_equals(frame, CREDITS, credits));
                                  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(observed.run.current_slide, 33u);
}

// ---- quit zone ----

struct QuitCase {
  int x, y;
  bool quits;
};

class QuitZone : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitZone, AClickInTheCornerEndsTheRunAfterThatFrame) {
  const QuitCase& c = GetParam();
  fake::RunOptions options;
  // Escape at F + 10 ends the run when the corner click does not.
  options.script = {fake::pointer_at(F, c.x, c.y), fake::click_at(F), fake::escape_at(F + 10)};
  fake::RunResult run = fake::run_program(options);
  EXPECT_EQ(run.exit_code, 0);
  // Takes off the LOOP start-up frames and 8 more frames that both outcomes present. A quit leaves
  // loop frames 0 to 2; otherwise 0 to 12 remain.
  int loop_frames = static_cast<int>(run.frame_hashes.size()) - LOOP - 8;
  EXPECT_EQ(loop_frames, c.quits ? 3 : 13);  // loop frames 0..2, or 0..12 ended by Escape
}

// The quit corner starts at (601, 441) and reaches the frame's last pixel, (639, 479). One pixel
// left of it or above it does not quit.
INSTANTIATE_TEST_SUITE_P(Corner, QuitZone,
                         ::testing::Values(QuitCase{601, 441, true}, QuitCase{639, 479, true},
                                           QuitCase{600, 441, false}, QuitCase{601, 440, false}));

}  // namespace
