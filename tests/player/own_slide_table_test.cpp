// Shows with a slide table of their own (slides.txt), run whole on the fake
// platform: a show of one slide and one of fifty, compared frame by frame
// with the screen model, which wraps the controls around the show's own
// count; and bad tables, which end the run before any window opens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "player/slide_table.h"
#include "support/fake_platform.h"
#include "support/in_process_run.h"
#include "support/show_model.h"

namespace {

namespace fs = std::filesystem;

constexpr int LOOP = 300;  // presented frame number of the first player frame
constexpr int FWD_X = 380, FWD_Y = 340, RWD_X = 390, RWD_Y = 290, PLAY_X = 385, PLAY_Y = 240;

// A show folder in the test's temporary folder: the built-in show's artwork
// and photographs, and `slides_txt` as its slide table.
class OwnTableFolder {
 public:
  explicit OwnTableFolder(const std::string& slides_txt) {
    static int made = 0;
    path_ = fs::path(::testing::TempDir()) / ("own_table_" + std::to_string(getpid()) + "_" + std::to_string(made++));
    fs::remove_all(path_);
    fs::create_directories(path_);
    fs::create_directory_symlink(fs::path(fake::show_folder()) / "images", path_ / "images");
    fs::create_directory_symlink(fs::path(fake::show_folder()) / "musik", path_ / "musik");
    std::ofstream(path_ / "slides.txt", std::ios::binary) << slides_txt;
  }
  ~OwnTableFolder() { fs::remove_all(path_); }
  OwnTableFolder(const OwnTableFolder&) = delete;
  OwnTableFolder& operator=(const OwnTableFolder&) = delete;
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// The built-in show's photographs, as paths in its folder ("images/x.jpg").
std::vector<std::string> builtin_photos() {
  std::vector<std::string> photos;
  for (const model::ShowSlide& slide : model::builtin_slides()) {
    std::string path = slide.photo;
    for (char& c : path)
      if (c == '\\') c = '/';
    photos.push_back(path);
  }
  return photos;
}

// A show of `count` slides: slide i shows photograph i mod 34 and the
// caption "SLIDE i" on line i mod 5. Gives its slides.txt, and the slides as
// the model takes them: entry 0 the first slide, then the table from the top
// down, so that fwd, which steps down, shows slide 1 next.
std::string numbered_show(int count, std::vector<model::ShowSlide>& entries) {
  const std::vector<std::string> photos = builtin_photos();
  entries.assign(static_cast<std::size_t>(count), model::ShowSlide{});
  std::string text = "# A show of " + std::to_string(count) + " slides\n";
  for (int i = 0; i < count; ++i) {
    const std::string& photo = photos[static_cast<std::size_t>(i % 34)];
    const std::string caption = "SLIDE " + std::to_string(i);
    text += photo + "\n";
    model::ShowSlide& entry = entries[static_cast<std::size_t>((count - i) % count)];
    entry.photo = photo;
    for (char& c : entry.photo)
      if (c == '/') c = '\\';
    for (int line = 0; line <= i % 5; ++line) {
      entry.lines[static_cast<std::size_t>(line)] = line == i % 5 ? caption : "";
      text += "|" + entry.lines[static_cast<std::size_t>(line)] + "|\n";
    }
  }
  return text;
}

std::string compare_with_model(const std::string& folder, const std::vector<model::ShowSlide>& slides,
                               const std::vector<fake::InputEvent>& script, model::RunSetup setup = {},
                               fake::RunResult* run = nullptr) {
  model::ExpectedRun expected(model::pictures_from(folder), slides, script, setup);
  fake::RunOptions options;
  options.folder = folder;
  options.script = script;
  options.draw_pointer = setup.pointer_drawn;
  options.autoplay_once = setup.autoplay_once;
  return model::differences_from_model(expected, options, run);
}

// Clicks at frames `first`, `first` + 2, ... on (x, y), `count` of them.
void click_on(std::vector<fake::InputEvent>& script, int first, int count, int x, int y) {
  script.push_back(fake::pointer_at(first, x, y));
  for (int k = 0; k < count; ++k) script.push_back(fake::click_at(first + 2 * k));
}

}  // namespace

TEST(OwnSlideTable, AShowOfOneSlideStaysOnItWhateverStepsIt) {
  std::vector<model::ShowSlide> slides;
  OwnTableFolder folder(numbered_show(1, slides));
  std::vector<fake::InputEvent> script = {fake::pointer_at(0, 600, 30)};
  click_on(script, LOOP + 2, 2, FWD_X, FWD_Y);
  click_on(script, LOOP + 8, 2, RWD_X, RWD_Y);
  click_on(script, LOOP + 14, 1, PLAY_X, PLAY_Y);  // and one automatic step 180 frames later
  script.push_back(fake::escape_at(LOOP + 200));
  EXPECT_EQ(compare_with_model(folder.path(), slides, script), "");
}

// rwd from the first slide goes round to the fiftieth, fwd back to the first
// and on to the second; autoplay steps on from there.
TEST(OwnSlideTable, AShowOfFiftySlidesWrapsAroundItsOwnCount) {
  std::vector<model::ShowSlide> slides;
  OwnTableFolder folder(numbered_show(50, slides));
  std::vector<fake::InputEvent> script = {fake::pointer_at(0, 600, 30)};
  click_on(script, LOOP + 2, 2, RWD_X, RWD_Y);
  click_on(script, LOOP + 8, 3, FWD_X, FWD_Y);
  click_on(script, LOOP + 16, 1, PLAY_X, PLAY_Y);
  script.push_back(fake::escape_at(LOOP + 200));
  EXPECT_EQ(compare_with_model(folder.path(), slides, script), "");
}

// The video writer's run on shows of one, two and three slides: each slide
// once, by itself, and the fade where the show would start again; a show of
// one slide ends where its first automatic step would come.
TEST(OwnSlideTable, AVideoRunShowsEachSlideOnceAndEndsAsTheModelSays) {
  for (int count : {1, 2, 3}) {
    std::vector<model::ShowSlide> slides;
    OwnTableFolder folder(numbered_show(count, slides));
    fake::RunResult run;
    EXPECT_EQ(compare_with_model(folder.path(), slides, {}, model::RunSetup{false, true}, &run), "") << count;
    EXPECT_EQ(static_cast<long long>(run.frame_hashes.size()), autoplay_once_frame_count(std::uint32_t(count)))
        << count;
  }
}

// Each bad table ends the run at start-up with its problems, exit code 1:
// no window is made and no frame presented.
TEST(OwnSlideTable, ABadTableEndsTheRunBeforeAnyWindow) {
  struct Case {
    std::string slides_txt;
    std::string error_output;
  };
  const Case cases[] = {
      {"# nothing yet\n", "./slides.txt:1: no slides: a show has 1 to 50 slides\n"},
      {"images/missing.jpg\n|LOST|\nimages/interface.jpg\n|A LINE OF TWENTY-FIVE CHR|\n|lower|\n",
       "./slides.txt:1: the photograph images/missing.jpg is not in the show folder\n"
       "./slides.txt:4: caption line has 25 characters, at most 24\n"
       "./slides.txt:5: the font cannot draw \"l\"; write \"L\"\n"},
  };
  for (const Case& c : cases) {
    OwnTableFolder folder(c.slides_txt);
    fake::RunOptions options;
    options.folder = folder.path();
    fake::RunResult run = fake::run_program(options);
    EXPECT_EQ(run.exit_code, 1) << c.slides_txt;
    EXPECT_EQ(run.error_output, c.error_output);
    EXPECT_TRUE(run.frame_hashes.empty());
    for (const std::string& call : run.calls) EXPECT_EQ(call.find("window"), std::string::npos) << call;
  }
}
