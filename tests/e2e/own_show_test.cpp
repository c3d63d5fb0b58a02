// A show of one's own in a real window: `report FOLDER`, started in another
// folder, plays the 12-slide show report-make made from the test's source
// folder. Each step's screen is held against the frame the screen model
// works out from the show's files and the slides the source gives by the
// rules: the first slide, rwd from the first round to the twelfth, fwd from
// the twelfth back to the first, and autoplay going round from the twelfth
// to the first and on to the second.
#include <gtest/gtest.h>

#include "expected_frames.h"
#include "own_show/expected_slides.h"
#include "player/player_controls.h"
#include "pointer_steps.h"
#include "support/show_model.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

constexpr int SLIDES = 12;

using e2e::Action;
using e2e::FWD;
using e2e::PLAY;
using e2e::RWD;
using e2e::START;

const e2e::Step STEPS[] = {
    {"the first slide", Action::none, {}, 0},
    {"rwd's hover image", Action::move, RWD, 1},
    {"the twelfth slide after rwd on the first", Action::click, {}, 1},
    {"fwd's hover image", Action::move, FWD, 1},
    {"the first slide after fwd on the twelfth", Action::click, {}, 1},
    {"rwd's hover image again", Action::move, RWD, 1},
    {"the twelfth slide again", Action::click, {}, 1},
    {"play's hover image", Action::move, PLAY, 1},
    {"the first slide and the autoplay image after play on the twelfth", Action::click, {}, 1},
    {"the second slide, 181 frames after the click on play", Action::none, {}, AUTOPLAY_INTERVAL},
};
constexpr int STEP_COUNT = sizeof STEPS / sizeof STEPS[0];

TEST(OwnShow, ReportFolderFromAnotherFolderPlaysATwelveSlideShowAsTheModelDoes) {
  // The script as the model takes it, ended by Escape.
  e2e::StepScript script = e2e::step_script(STEPS, STEP_COUNT);
  script.events.push_back(fake::escape_at(script.end_frame));
  std::set<int> keep(script.compared.begin(), script.compared.end());
  fake::RunResult expected =
      model::expected_run(TWELVE_SLIDE_SHOW, own_show_fixture::expected_slides(SLIDES), script.events, keep);
  ASSERT_EQ(expected.exit_code, 0);

  e2e::XServer x;
  ASSERT_TRUE(x.running());
  ASSERT_TRUE(x.xdotool("mousemove " + std::to_string(START.x) + " " + std::to_string(START.y)));
  e2e::Process report(e2e::report_binary(), "/", {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"},
                      {TWELVE_SLIDE_SHOW});
  e2e::Screen screen;
  for (int i = 0; i < STEP_COUNT; ++i) {
    const e2e::Step& step = STEPS[i];
    const std::uint32_t* want = expected.frame(script.compared[i])->data();
    if (step.action == Action::move) {
      ASSERT_TRUE(x.xdotool("mousemove " + std::to_string(step.to.x) + " " + std::to_string(step.to.y)));
    } else if (step.action == Action::click) {
      ASSERT_TRUE(x.click_now());
    }
    // The first screen waits for the intro; the autoplay step for its 3 s.
    const auto timeout = i == 0 ? 30s : 10s;
    ASSERT_TRUE(e2e::wait_until([&] { return e2e::shows_frame(screen = x.capture(), want); }, timeout))
        << "step " << i << ", " << step.shows << ": " << e2e::describe_difference(screen, want) << "\n"
        << report.error_output();
  }
  ASSERT_TRUE(x.xdotool("key Escape"));
  EXPECT_EQ(report.wait(30s), 0) << report.error_output();
}

}  // namespace
