// Whole runs compared frame by frame, pixel for pixel, with the screen model
// worked out from the rules. They run on a copy of the built-in show whose
// button images are marked: every hover, idle, autoplay and never-drawn image
// differs from the background and from every other, so that drawing the
// wrong one, or not drawing one, shows in the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/run.h"
#include "render/framebuffer.h"
#include "support/fake_platform.h"
#include "support/image_files.h"
#include "support/show_model.h"

namespace {

namespace fs = std::filesystem;

constexpr int LOOP = 300;  // presented frame number of the first player frame

// The button files, each written as a 32-bit picture of its button's block
// size; the ones the player never draws get their sibling's size, so that
// drawing one by mistake shows as a wrong picture rather than a bad read.
struct ButtonFile {
  const char* name;
  int width, height;
};
const ButtonFile BUTTON_FILES[] = {
    {"play_click.tga", 57, 50}, {"play_over.tga", 57, 50}, {"play.tga", 57, 50},       {"fwd_click.tga", 61, 48},
    {"fwd_over.tga", 61, 48},   {"fwd.tga", 61, 48},       {"help.tga", 58, 49},       {"help_over.tga", 58, 49},
    {"help_click.tga", 58, 49}, {"rwd_click.tga", 56, 49}, {"rwd_over.tga", 56, 49},   {"rwd.tga", 56, 49},
    {"stop.tga", 53, 48},       {"stop_over.tga", 53, 48}, {"stop_click.tga", 53, 48},
};

// A picture no two files share: the file's number in the red byte, the
// column and row in green and blue, and an opaque fourth byte.
fixture::Bytes marked_picture(int number, int width, int height) {
  fixture::Bytes body;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      body.push_back(static_cast<std::uint8_t>(row * 5));           // blue
      body.push_back(static_cast<std::uint8_t>(column * 4));        // green
      body.push_back(static_cast<std::uint8_t>(20 + 15 * number));  // red
      body.push_back(0xFF);
    }
  return fixture::make_tga(width, height, 32, body);
}

// The built-in show with marked button images, made once per test program
// and removed when it ends.
const std::string& marked_show() {
  struct Folder {
    std::string path;
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  };
  static const Folder folder{[] {
    fs::path path = fs::path(::testing::TempDir()) / ("marked_show_" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::copy(fake::show_folder(), path, fs::copy_options::recursive);
    int number = 0;
    for (const ButtonFile& file : BUTTON_FILES) {
      fixture::Bytes bytes = marked_picture(number++, file.width, file.height);
      std::ofstream out(path / "images" / file.name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return fs::absolute(path).string();
  }()};
  return folder.path;
}

// A display that writes into the frame it was shown: after every player
// frame up to `until`, these areas are painted one colour.
struct Disturbance {
  std::vector<model::Rect> areas;
  int until = -1;
};

// Runs the program on `folder` with `script` (and the run options `setup`)
// and compares every presented frame with the model's. Returns "" when all
// agree, else what differed first; the run's record goes to `run` when given.
std::string compare_with_model(const std::vector<fake::InputEvent>& script, const Disturbance& disturbance = {},
                               const std::string& folder = marked_show(), model::RunSetup setup = {},
                               fake::RunResult* run = nullptr) {
  model::ExpectedRun expected(model::pictures_from(folder), model::builtin_slides(), script, setup);
  fake::RunOptions options;
  options.folder = folder;
  options.script = script;
  options.draw_pointer = setup.pointer_drawn;
  options.autoplay_once = setup.autoplay_once;
  options.after_frame = [&](int n, std::uint32_t* frame) {
    if (n < LOOP || n > disturbance.until) return;
    for (const model::Rect& area : disturbance.areas) {
      for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) frame[y * 640 + x] = 0x00C0FFEEu;
      mark_drawn(frame + area.y * 640, static_cast<std::size_t>(area.h) * 640);  // drawn like any other pixels
      expected.screen().disturb(area, 0x00C0FFEEu);
    }
  };
  return model::differences_from_model(expected, options, run);
}

// ---- scripted journeys ----

struct Journey {
  const char* name;
  std::vector<fake::InputEvent> script;
};

class AgainstTheModel : public ::testing::TestWithParam<Journey> {};

TEST_P(AgainstTheModel, EveryFrameIsTheOneTheRulesGive) { EXPECT_EQ(compare_with_model(GetParam().script), ""); }

// Frame k of the player loop.
constexpr int at(int k) { return LOOP + k; }

// The pointer on both sides of every bound of the five button zones and the
// quit zone, one position a frame: left, right, top and bottom edge, each
// just outside and just inside.
std::vector<fake::InputEvent> walk_over_every_zone_edge() {
  struct Zone {
    int left, right, top, bottom;  // the zone holds left < x < right, top < y < bottom
  };
  const Zone zones[] = {{362, 413, 223, 263}, {373, 414, 271, 312}, {364, 403, 320, 361},
                        {353, 396, 369, 408}, {356, 405, 419, 459}, {600, 640, 440, 480}};
  std::vector<fake::InputEvent> script;
  int k = 1;
  for (const Zone& z : zones) {
    int mid_x = (z.left + z.right) / 2, mid_y = (z.top + z.bottom) / 2;
    const int points[][2] = {{z.left, mid_y}, {z.left + 1, mid_y}, {z.right - 1, mid_y},  {z.right, mid_y},
                             {mid_x, z.top},  {mid_x, z.top + 1},  {mid_x, z.bottom - 1}, {mid_x, z.bottom}};
    for (const auto& p : points) script.push_back(fake::pointer_at(at(k++), p[0], p[1]));
  }
  script.push_back(fake::escape_at(at(k + 1)));
  return script;
}

// Clicks on each button in turn, with autoplay off and on.
std::vector<fake::InputEvent> click_every_button() {
  const int play[] = {380, 240}, rwd[] = {390, 290}, fwd[] = {380, 340}, stop[] = {370, 390}, help[] = {380, 440};
  std::vector<fake::InputEvent> script;
  int k = 1;
  auto click = [&](const int* p) {
    script.push_back(fake::pointer_at(at(k), p[0], p[1]));
    script.push_back(fake::click_at(at(k)));
    k += 2;
  };
  click(fwd);
  click(fwd);
  click(rwd);
  click(stop);  // autoplay off: play's idle image all the same
  click(help);
  click(help);
  click(help);  // the panel shown again, and gone again after another
  click(help);
  click(play);  // autoplay on
  click(fwd);   // ignored while it runs
  click(rwd);
  click(play);  // steps at once
  click(stop);
  click(rwd);
  script.push_back(fake::pointer_at(at(k), 100, 100));
  script.push_back(fake::click_at(at(k + 1)));  // outside every zone: lost
  script.push_back(fake::pointer_at(at(k + 3), play[0], play[1]));
  script.push_back(fake::pointer_at(at(k + 4), rwd[0], rwd[1]));  // straight from play into rwd
  script.push_back(fake::escape_at(at(k + 6)));
  return script;
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, AgainstTheModel,
    ::testing::Values(
        Journey{"StartAndEscape", {fake::pointer_at(0, 200, 150), fake::escape_at(at(3))}},
        Journey{"ZoneEdges", walk_over_every_zone_edge()}, Journey{"ButtonClicks", click_every_button()},
        // Help clicks in successive frames: the panel goes in the frame after
        // the second, and a click in that frame is lost wherever it falls.
        Journey{"HelpClicksInARow",
                {fake::pointer_at(at(1), 380, 440), fake::click_at(at(1)), fake::click_at(at(2)), fake::click_at(at(3)),
                 fake::click_at(at(4)), fake::click_at(at(5)), fake::pointer_at(at(6), 380, 340), fake::click_at(at(6)),
                 fake::escape_at(at(8))}},
        Journey{"FwdClickAsThePanelGoes",
                {fake::pointer_at(at(1), 380, 440), fake::click_at(at(1)), fake::click_at(at(2)),
                 fake::pointer_at(at(3), 380, 340), fake::click_at(at(3)), fake::escape_at(at(5))}},
        // Autoplay from a fresh start: three automatic steps, then stop and start again.
        Journey{"Autoplay",
                {fake::pointer_at(at(1), 380, 240), fake::click_at(at(1)), fake::pointer_at(at(2), 500, 50),
                 fake::pointer_at(at(400), 370, 390), fake::click_at(at(400)), fake::pointer_at(at(410), 380, 240),
                 fake::click_at(at(412)), fake::escape_at(at(600))}},
        // A play click in the frame in which the timer fires: two steps in one frame.
        Journey{"PlayAsTheTimerFires",
                {fake::pointer_at(at(1), 380, 240), fake::click_at(at(1)), fake::click_at(at(181)),
                 fake::escape_at(at(185))}},
        // The quit zone's corner: a click inside ends the run after that frame and changes nothing.
        Journey{"QuitClickInside", {fake::pointer_at(at(1), 601, 441), fake::click_at(at(2))}},
        Journey{"QuitClickFarCorner", {fake::pointer_at(at(1), 639, 479), fake::click_at(at(2))}},
        Journey{"QuitClickLeftOfTheZone",
                {fake::pointer_at(at(1), 600, 441), fake::click_at(at(2)), fake::escape_at(at(4))}},
        Journey{"QuitClickAboveTheZone",
                {fake::pointer_at(at(1), 601, 440), fake::click_at(at(2)), fake::escape_at(at(4))}},
        // The cursor where it is clamped, and moving every frame without leaving a trace.
        Journey{"PointerPastTheEdges",
                {fake::pointer_at(at(1), 700, 600), fake::pointer_at(at(2), 629, 460), fake::pointer_at(at(3), 0, 0),
                 fake::pointer_at(at(4), 635, 10), fake::escape_at(at(6))}},
        // Endings: Alt+F4 and a close request fade out; a quit message ends at once.
        Journey{"AltF4", {fake::pointer_at(at(1), 380, 340), fake::alt_f4_at(at(3))}},
        Journey{"CloseRequest", {fake::close_at(at(2))}},
        Journey{"QuitMessage", {fake::pointer_at(at(1), 380, 340), fake::quit_message_at(at(3))}},
        Journey{"EscapeDuringTheIntro", {fake::pointer_at(10, 380, 240), fake::escape_at(10)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cursor sweeping across the whole player screen, a new position every
// frame, over the photograph, the captions, the buttons and the logo: the
// frame loop must take the cursor away where it was drawn before it reads
// the new position, and draw it after everything else.
TEST(AgainstTheModelSweep, TheCursorLeavesNoTraceAnywhere) {
  std::vector<fake::InputEvent> script;
  int k = 1;
  for (int y = 0; y < 480; y += 13)
    for (int x = (y * 7) % 23; x < 640; x += 23) script.push_back(fake::pointer_at(at(k++), x, y));
  script.push_back(fake::escape_at(at(k)));
  EXPECT_EQ(compare_with_model(script), "");
}

// A display that paints over the five buttons and the logo after every
// frame: a button under the cursor shows its hover image again in each
// frame, the logo is drawn in each frame, and a block nothing redraws keeps
// the paint.
TEST(AgainstTheModelDisturbed, HoverImagesAndTheLogoAreRedrawnInEveryFrame) {
  Disturbance disturbance;
  disturbance.areas = {{360, 217, 57, 50}, {365, 267, 56, 49}, {352, 316, 61, 48},
                       {347, 364, 53, 48}, {351, 413, 58, 49}, {241, 12, 70, 70}};
  std::vector<fake::InputEvent> script;
  const int stays[][2] = {{380, 240}, {390, 290}, {380, 340}, {370, 390}, {380, 440}};
  int k = 1;
  for (const auto& p : stays) {
    script.push_back(fake::pointer_at(at(k), p[0], p[1]));
    script.push_back(fake::pointer_at(at(k + 2), p[0] + 1, p[1] + 1));  // moving inside the zone
    k += 4;
  }
  // Autoplay: the autoplay image is drawn in every frame, over the play block.
  script.push_back(fake::pointer_at(at(k), 380, 240));
  script.push_back(fake::click_at(at(k)));
  script.push_back(fake::pointer_at(at(k + 2), 500, 60));
  disturbance.until = at(k + 5);
  script.push_back(fake::escape_at(at(k + 6)));
  EXPECT_EQ(compare_with_model(script, disturbance), "");
}

// ---- the video writer's run: no pointer, the show once by itself ----

// Nothing but the run options: the play block in its autoplay image from the
// first player frame, each slide once for its autoplay interval, the first
// a frame shorter, and the fade where the timer would go back to slide 0.
TEST(AgainstTheModelVideoRun, TheWholeShowOnceWithoutAPointerAndTheFadeAtItsEnd) {
  fake::RunResult run;
  EXPECT_EQ(compare_with_model({}, {}, marked_show(), model::RunSetup{false, true}, &run), "");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.current_slide, 1u);  // the last slide of the round, never slide 0 again
  EXPECT_EQ(static_cast<long long>(run.frame_hashes.size()), autoplay_once_frame_count(34));
}

// A pointer the platform still reports, with none drawn: the buttons answer
// it as usual and nothing is drawn or taken away where it moves; input still
// ends a video run early.
TEST(AgainstTheModelVideoRun, WithoutAPointerDrawnTheButtonsStillAnswerAndNothingIsLeftBehind) {
  EXPECT_EQ(compare_with_model(click_every_button(), {}, marked_show(), model::RunSetup{false, false}), "");
  EXPECT_EQ(compare_with_model({fake::pointer_at(at(1), 380, 240), fake::pointer_at(at(5), 500, 60),
                                fake::click_at(at(200)), fake::pointer_at(at(300), 380, 440), fake::click_at(at(301)),
                                fake::escape_at(at(400))},
                               {}, marked_show(), model::RunSetup{false, true}),
            "");
}

// The built-in show, unmarked: the model holds for the artwork the program ships with too.
TEST(AgainstTheModelBuiltIn, AClickThroughTheBuiltInShow) {
  EXPECT_EQ(compare_with_model({fake::pointer_at(at(1), 380, 340), fake::click_at(at(2)),
                                fake::pointer_at(at(3), 380, 440), fake::click_at(at(4)), fake::escape_at(at(6))},
                               {}, fake::show_folder()),
            "");
}

}  // namespace
