// Scripted steps of a real-window test: where the pointer goes, what it
// does there, and the script of input the screen model takes for the same
// steps, so that each step's screen is held against the model's frame.
#pragma once

#include <vector>

#include "expected_frames.h"
#include "support/fake_platform.h"

namespace e2e {

// Where the pointer goes, in screen pixels: inside one zone, clear of the others.
struct Spot {
  int x, y;
};
constexpr Spot START{150, 200};  // over the photograph
constexpr Spot PLAY{385, 240};
constexpr Spot RWD{390, 290};
constexpr Spot FWD{380, 340};
constexpr Spot STOP{375, 390};
constexpr Spot HELP{380, 440};
constexpr Spot QUIT{620, 465};  // the cursor is drawn at the clamped (620, 460)

enum class Action { none, move, click };

struct Step {
  const char* shows;  // what the screen shows once the program has handled the action
  Action action;
  Spot to;             // where a move goes
  int frames;          // frames the model expects after the action's frame before the one compared
  bool holds = false;  // the picture was already on screen and must stay, frame after frame
};

// The steps as the model takes them: the pointer at START from frame 0,
// each action at a frame number from the first player frame on, and the
// frame compared after it. `end_frame` follows the last compared frame, for
// the action that ends the run.
struct StepScript {
  std::vector<fake::InputEvent> events;
  std::vector<int> compared;  // one frame number a step
  int end_frame = 0;
};

inline StepScript step_script(const Step* steps, int count) {
  StepScript script;
  script.events.push_back(fake::pointer_at(0, START.x, START.y));
  int frame = FIRST_PLAYER_FRAME;
  for (int i = 0; i < count; ++i) {
    const Step& step = steps[i];
    if (step.action == Action::move) script.events.push_back(fake::pointer_at(frame, step.to.x, step.to.y));
    if (step.action == Action::click) script.events.push_back(fake::click_at(frame));
    script.compared.push_back(frame + step.frames);
    frame = script.compared.back() + 1;
  }
  script.end_frame = frame;
  return script;
}

}  // namespace e2e
