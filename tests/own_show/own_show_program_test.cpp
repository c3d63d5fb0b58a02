// A program built with a generated slide table (this test's executable is
// linked with the table make_show wrote for the test show folder): its
// first player screen shows the first block's caption and fitted photograph
// where the player puts them, and fwd brings the second block's photograph.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/show_reading.h"
#include "own_show/show_source_fixture.h"
#include "support/fake_platform.h"

using show_reading::Picture;

namespace {

constexpr int LOOP = 300;  // presented frame number of the first player screen
const std::string SHOW = OWN_SHOW_DIR;

const Picture& artwork(const std::string& name) {
  static std::map<std::string, Picture> cache;
  auto found = cache.find(name);
  if (found != cache.end()) return found->second;
  Picture p = name.size() > 4 && name.substr(name.size() - 4) == ".tga"
                  ? show_reading::read_tga32(SHOW + "/images/" + name)
                  : show_reading::read_jpeg(SHOW + "/images/" + name);
  EXPECT_TRUE(p.ok) << name;
  return cache[name] = p;
}

// The photo area (21, 221) holds the fitted photograph `name`, but where
// the corner sprite at (326, 221) has a pixel of its own.
void expect_photograph(const std::uint32_t* frame, const std::string& name) {
  const Picture& photo = artwork(name);
  const Picture& corner = artwork("bout.tga");
  int wrong = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      bool under_sprite = x >= 305 && y < 25 && corner.at(x - 305, y) != 0;
      if (!under_sprite) wrong += (frame[(221 + y) * 640 + 21 + x] & 0xFFFFFF) != (photo.at(x, y) & 0xFFFFFF);
    }
  EXPECT_EQ(wrong, 0) << name;
}

// Caption line i shows `text`: character j's glyph cell from the font image
// at (30 + 13 j, 106 + 15 i), the caption panel's background everywhere else.
void expect_caption_line(const std::uint32_t* frame, int i, const std::string& text) {
  const Picture& font = artwork("fonte.tga");
  const Picture& background = artwork("interface.jpg");
  int wrong = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 13 * 24; ++x) {
      int sx = 30 + x, sy = 106 + 15 * i + y;
      std::uint32_t expected = background.at(sx, sy);
      std::size_t j = static_cast<std::size_t>(x / 13);
      char c = j < text.size() ? text[j] : ' ';
      int cell_x = -1, cell_y = 0;
      if (c >= 'A' && c <= 'Z') cell_x = 12 * (c - 'A'), cell_y = 1;
      if (c >= '0' && c <= '9') cell_x = 12 * (c - '0'), cell_y = 12;
      if (c >= '\'' && c <= '/') cell_x = 132 + 12 * (c - '\''), cell_y = 12;
      if (cell_x >= 0 && x % 13 < 11 && font.at(cell_x + x % 13, cell_y + y) != 0)
        expected = font.at(cell_x + x % 13, cell_y + y);
      wrong += (frame[sy * 640 + sx] & 0xFFFFFF) != (expected & 0xFFFFFF);
    }
  EXPECT_EQ(wrong, 0) << "line " << i << " \"" << text << "\"";
}

}  // namespace

TEST(OwnShowProgram, ShowsTheFirstBlockThenTheSecondAfterFwd) {
  const int click = LOOP + 2;
  fake::RunOptions options;
  options.folder = SHOW;
  options.script = {fake::pointer_at(0, 600, 30), fake::pointer_at(click, 380, 340), fake::click_at(click),
                    fake::escape_at(click + 1)};
  options.keep_frames = {LOOP, click};
  fake::RunResult run = fake::run_program(options);
  ASSERT_EQ(run.exit_code, 0) << run.error_output;

  const std::vector<std::uint32_t>* first = run.frame(LOOP);
  ASSERT_NE(first, nullptr);
  expect_photograph(first->data(), "20240612_153010.jpg");
  expect_caption_line(first->data(), 0, "    OUR FIRST SLIDE    ");
  expect_caption_line(first->data(), 1, "");
  expect_caption_line(first->data(), 2, "    MADE IN A TEST     ");

  const std::vector<std::uint32_t>* after_fwd = run.frame(click);
  ASSERT_NE(after_fwd, nullptr);
  expect_photograph(after_fwd->data(), "beach_day_1.jpg");
  expect_caption_line(after_fwd->data(), 0, "EXACTLY TWENTY-FOUR CHAR");
}
