// The slide table: 34 entries in the fixed form of the show's captions and
// photograph paths, and a photograph in the generated show for each.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "player/slide_table.h"
#include "support/show_reading.h"

namespace {

// Each test gets a fresh fixture, and SetUp fills show_ before the test body runs. slide(k)
// dereferences entries[k] unchecked, so it is only used for k below SLIDE_COUNT, whose entries the
// first test asserts are non-null.
class SlideTableTest : public ::testing::Test {
 protected:
  // Built as start-up builds it, in a folder with no slides.txt.
  void SetUp() override { build_slide_table(show_, "."); }
  const Slide& slide(std::uint32_t k) { return *show_.table.entries[k]; }
  ShowSlides show_;
};

// strchr also matches the terminating zero, but every caller stops before it, so c is never 0
// here.
bool drawn_or_gap(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("',-./ :", c) != nullptr;
}

}  // namespace

TEST_F(SlideTableTest, HoldsThirtyFourSlidesAndNothingAfterThem) {
  for (std::uint32_t k = 0; k < SLIDE_COUNT; ++k) ASSERT_NE(show_.table.entries[k], nullptr) << k;
  for (int k = SLIDE_COUNT; k < SLIDE_TABLE_ROOM; ++k) EXPECT_EQ(show_.table.entries[k], nullptr) << k;
  EXPECT_EQ(show_.table.count, SLIDE_COUNT);
  // The set drops repeated pointers, so its size reaches SLIDE_COUNT only if no two slides share
  // one entry.
  std::set<const Slide*> distinct(show_.table.entries, show_.table.entries + SLIDE_COUNT);
  EXPECT_EQ(distinct.size(), SLIDE_COUNT);
}

TEST_F(SlideTableTest, CaptionLinesHaveTheirFixedLengthsAndOnlyDrawableCharacters) {
  int long_lines = 0;
  for (std::uint32_t k = 0; k < SLIDE_COUNT; ++k)
    for (int i = 0; i < 5; ++i) {
      const char* line = slide(k).caption_lines[i];
      SCOPED_TRACE("slide " + std::to_string(k) + " line " + std::to_string(i));
      ASSERT_NE(line, nullptr);
      std::size_t n = std::strlen(line);
      bool tab_line = i == 4 && (k == 30 || k == 32 || k == 33);
      if (tab_line) continue;  // checked on their own below
      EXPECT_TRUE(n == 23 || n == 24) << '"' << line << '"';
      // Across the whole table exactly two lines may be 24 characters long; all the others are 23.
      long_lines += n == 24;
      for (const char* c = line; *c != 0; ++c) EXPECT_TRUE(drawn_or_gap(*c)) << "character " << int(*c);
    }
  EXPECT_EQ(long_lines, 2);
}

TEST_F(SlideTableTest, EmptyLinesAndTheTabLinesAreSharedTexts) {
  const char* blank = nullptr;
  int blanks = 0;
  for (std::uint32_t k = 0; k < SLIDE_COUNT; ++k)
    for (const char* line : slide(k).caption_lines)
      if (std::strspn(line, " ") == std::strlen(line)) {
        EXPECT_STREQ(line, "                       ");
        if (blank == nullptr) blank = line;
        // This compares pointers, not text, so every blank line must be the same string as the
        // first one seen.
        EXPECT_EQ(line, blank) << "an empty line of slide " << k << " is not the shared text";
        ++blanks;
      }
  EXPECT_GT(blanks, 0);

  EXPECT_STREQ(slide(30).caption_lines[4], "\t\t\t\t\t\t");
  EXPECT_EQ(slide(30).caption_lines[4], slide(33).caption_lines[4]);

  const char* tab_led = slide(32).caption_lines[4];
  EXPECT_EQ(std::strlen(tab_led), 21u);
  EXPECT_EQ(tab_led[0], '\t');
  EXPECT_EQ(std::strchr(tab_led + 1, '\t'), nullptr);
  for (const char* c = tab_led + 1; *c != 0; ++c) EXPECT_TRUE(drawn_or_gap(*c));
  // The line is one tab and then 20 characters; a span of 20 would mean they are all spaces.
  EXPECT_NE(std::strspn(tab_led + 1, " "), 20u) << "the tab-led line has words";
}

TEST_F(SlideTableTest, PhotographPathsNameDistinctJpegsOfTheShow) {
  std::set<std::string> paths;
  for (std::uint32_t k = 0; k < SLIDE_COUNT; ++k) {
    std::string path = slide(k).photo_path;
    SCOPED_TRACE(path);
    EXPECT_GE(path.size(), 14u);
    EXPECT_LE(path.size(), 29u);
    ASSERT_EQ(path.rfind("images\\", 0), 0u);
    ASSERT_EQ(path.substr(path.size() - 4), ".jpg");
    // This strips the 7-character prefix and the 4-character suffix: a 14-character path leaves a
    // 3-character name, and a 29-character path leaves 18.
    std::string name = path.substr(7, path.size() - 11);
    for (char c : name) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << c;
    paths.insert(path);

    show_reading::Picture photo = show_reading::read_jpeg(show_reading::disk_path(path));
    ASSERT_TRUE(photo.ok) << "missing from the show";
    EXPECT_EQ(photo.width, 320);
    EXPECT_EQ(photo.height, 240);
  }
  EXPECT_EQ(paths.size(), SLIDE_COUNT);
}
