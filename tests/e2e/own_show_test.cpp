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
#include "support/show_model.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

constexpr int SLIDES = 12;

struct Spot {
  int x, y;
};
constexpr Spot START{150, 200};  // over the photograph
constexpr Spot PLAY{385, 240};
constexpr Spot RWD{390, 290};
constexpr Spot FWD{380, 340};

enum class Action { none, move, click };

struct Step {
  const char* shows;  // what the screen shows once the program has handled the action
  Action action;
  Spot to;     // where a move goes
  int frames;  // frames the model expects after the action's frame before the one compared
};

const Step STEPS[] = {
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
  // The script as the model takes it: each action at a frame number, the
  // frame compared after it, and Escape after the last.
  std::vector<fake::InputEvent> script = {fake::pointer_at(0, START.x, START.y)};
  int compared[STEP_COUNT];
  int frame = e2e::FIRST_PLAYER_FRAME;
  for (int i = 0; i < STEP_COUNT; ++i) {
    if (STEPS[i].action == Action::move) script.push_back(fake::pointer_at(frame, STEPS[i].to.x, STEPS[i].to.y));
    if (STEPS[i].action == Action::click) script.push_back(fake::click_at(frame));
    compared[i] = frame + STEPS[i].frames;
    frame = compared[i] + 1;
  }
  script.push_back(fake::escape_at(frame));
  std::set<int> keep(compared, compared + STEP_COUNT);
  fake::RunResult expected =
      model::expected_run(TWELVE_SLIDE_SHOW, own_show_fixture::expected_slides(SLIDES), script, keep);
  ASSERT_EQ(expected.exit_code, 0);

  e2e::XServer x;
  ASSERT_TRUE(x.running());
  ASSERT_TRUE(x.xdotool("mousemove " + std::to_string(START.x) + " " + std::to_string(START.y)));
  e2e::Process report(e2e::report_binary(), "/", {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"},
                      {TWELVE_SLIDE_SHOW});
  e2e::Screen screen;
  for (int i = 0; i < STEP_COUNT; ++i) {
    const Step& step = STEPS[i];
    const std::uint32_t* want = expected.frame(compared[i])->data();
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
