// The captions.txt reader: the blocks it finds in the forms an organiser
// writes (byte-order mark, Windows line ends, comments, blank lines), the
// lines as the table holds them, and a file:line error for every problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "own_show.h"

namespace {

// `first` followed by one-line blocks up to 34 slides in all.
std::string show_with(const std::string& first, int blocks_in_first) {
  // Pads with one-line filler blocks so every file has 34 blocks in all. For example,
  // blocks_in_first 2 adds 32 fillers, and read_captions is expected to return 34 blocks.
  std::string text = first;
  for (int k = blocks_in_first; k < 34; ++k) text += "[filler.jpg]\nFILLER\n";
  return text;
}

// Errors and warnings are compared as the strings error_text makes of them.
std::vector<std::string> error_texts(const std::vector<SourceError>& errors) {
  std::vector<std::string> texts;
  for (const SourceError& e : errors) texts.push_back(error_text(e));
  return texts;
}

// One file form. The text holds the leading blocks, blocks counts them, and photos and lines are
// what those blocks must hold. Warnings defaults to none.
struct FormCase {
  const char* name;
  std::string text;  // its first blocks
  int blocks;
  std::vector<std::string> photos;  // of those blocks
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> warnings = {};
};

const FormCase form_cases[] = {
    {"MarkCrLfAndComments",
     "\xEF\xBB\xBF# our show\r\n[Beach day 1.JPG]\r\nHello\r\n",
     1,
     {"Beach day 1.JPG"},
     {{"HELLO"}}},
    {"BlankLinesInsideKeptAtTheEndDropped",
     "[a.jpg]\nONE\n\nTWO\n \n\t\n[b.jpg]\n\n\nX\n\n",
     2,
     {"a.jpg", "b.jpg"},
     {{"ONE", "", "TWO"}, {"", "", "X"}}},  // leading blank lines move the text down
    {"CapitalsTrimmedAndFontPunctuation",
     "\n\n[a.jpg]\n  5:40 am, 'ok' (1/2)+*-.  \n",
     1,
     {"a.jpg"},
     {{"5:40 AM, 'OK' (1/2)+*-."}},
     {"captions.txt:4: warning: the font has no colon: \"5:40 AM, 'OK' (1/2)+*-.\" shows as \"5 40 AM, 'OK' "
      "(1/2)+*-.\"; write \"5.40 AM, 'OK' (1/2)+*-.\" for a dot"}},
    {"CommentInsideABlock",
     "# above the blocks\n[a.jpg]\nONE\n# not shown\nTWO\n",
     1,
     {"a.jpg"},
     {{"ONE", "TWO"}},
     {"captions.txt:4: warning: \"# not shown\" starts with # and is a comment: it is not shown (the font has no #)"}},
    {"NoLinesAndFiveLines",
     "[a.jpg]\n[b.jpg]\n1\n2\n3\n4\n5\n",
     2,
     {"a.jpg", "b.jpg"},
     {{}, {"1", "2", "3", "4", "5"}}},
};

class CaptionForms : public ::testing::TestWithParam<FormCase> {};

}  // namespace

TEST_P(CaptionForms, GiveTheBlocksAsTheFontDrawsThem) {
  const FormCase& c = GetParam();
  std::vector<SourceError> errors;
  // Warnings come back in the same errors list as errors, so the warnings field is compared with
  // all of it.
  std::vector<CaptionBlock> blocks = read_captions(show_with(c.text, c.blocks), "captions.txt", errors);
  EXPECT_EQ(error_texts(errors), c.warnings);
  ASSERT_EQ(blocks.size(), 34u);
  for (int b = 0; b < c.blocks; ++b) {
    EXPECT_EQ(blocks[b].photo, c.photos[b]);
    EXPECT_EQ(blocks[b].lines, c.lines[b]) << "block " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionForms, ::testing::ValuesIn(form_cases),
                         [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

TEST(Captions, EveryProblemIsListedWithItsFileAndLine) {
  struct Case {
    std::string text;
    int blocks;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"[a.jpg]\nabcdefghijklmnopqrstuvwxy\n", 1, {"captions.txt:2: caption line has 25 characters, at most 24"}},
      // 24 characters, one of them two bytes long: too many bytes but not too many characters.
      {"[a.jpg]\ncaf\xC3\xA9 abcdefghijklmnopqrs\n",
       1,
       {"captions.txt:2: the font cannot draw \"\xC3\xA9\" (U+00E9); write \"E\" instead"}},
      {"[a.jpg]\n1\n2\n3\n4\n5\n6\n7\n", 1, {"captions.txt:7: slide 1 has more than 5 caption lines"}},
      {"[a.jpg]\nIT\xE2\x80\x99S 5\xE2\x80\x93"
       "6 \xE2\x80\x9CLIVE\xE2\x80\x9D\n",
       1,
       {"captions.txt:2: the font cannot draw \"\xE2\x80\x99\" (U+2019); write \"'\" instead",
        "captions.txt:2: the font cannot draw \"\xE2\x80\x93\" (U+2013); write \"-\" instead",
        "captions.txt:2: the font cannot draw \"\xE2\x80\x9C\" (U+201C); write \"'\" instead",
        "captions.txt:2: the font cannot draw \"\xE2\x80\x9D\" (U+201D); write \"'\" instead"}},
      {"[a.jpg]\n5 \xE2\x82\xAC\n",
       1,
       {"captions.txt:2: the font cannot draw \"\xE2\x82\xAC\" (U+20AC); the font has letters, digits, the space and "
        "' ( ) * + , - . / :"}},
      {"[a.jpg]\nA\tB\n", 1, {"captions.txt:2: the font cannot draw U+0009; write \" \" instead"}},
      {"[a.jpg]\nBAD \xFF\n", 1, {"captions.txt:2: caption line is not UTF-8 text"}},
      {"HELLO\n[a.jpg]\n", 1, {"captions.txt:1: text before the first [photograph] line"}},
      {"[a.jpg\n[]\n",
       2,
       {"captions.txt:1: a photograph line is [file name], and this one has no closing ]",
        "captions.txt:2: slide 2: no photograph named between [ and ]"}},
  };
  // Each case starts with an empty error list, so errors from one case do not carry into the next.
  for (const Case& c : cases) {
    std::vector<SourceError> errors;
    read_captions(show_with(c.text, c.blocks), "captions.txt", errors);
    EXPECT_EQ(error_texts(errors), c.errors) << c.text;
  }
}

TEST(Captions, AShowHasOneToFiftySlides) {
  auto blocks = [](int n) {
    std::string text = "# the show\n";
    for (int k = 0; k < n; ++k) text += "[photo.jpg]\nLINE\n";
    return text;
  };
  for (int n : {1, 12, 50}) {
    std::vector<SourceError> errors;
    EXPECT_EQ(read_captions(blocks(n), "captions.txt", errors).size(), static_cast<std::size_t>(n));
    EXPECT_EQ(error_texts(errors), std::vector<std::string>{}) << n << " slides";
  }
  const std::pair<int, const char*> refused[] = {
      {0, "captions.txt:1: 0 slides, and a show has 1 to 50"},
      {51, "captions.txt:102: 51 slides, and a show has 1 to 50"},  // at the 51st block
  };
  for (const auto& r : refused) {
    std::vector<SourceError> errors;
    read_captions(blocks(r.first), "captions.txt", errors);
    EXPECT_EQ(error_texts(errors), std::vector<std::string>{r.second});
  }
}

TEST(Captions, LinesAreCentredInTheTwentyFourCharactersOfALine) {
  // Lines are padded with spaces to 24. Eleven characters leave 13 spaces, 6 on the left and 7 on
  // the right. A 23-character line gets its one space on the right, and the 24-character line
  // keeps its trailing space.
  const std::pair<const char*, const char*> cases[] = {
      {"TIDEWIRE 24", "      TIDEWIRE 24       "},  // an odd space goes to the right
      {"THE EVENING SUN.", "    THE EVENING SUN.    "},
      {"A REPORT IN 34 PICTURES", "A REPORT IN 34 PICTURES "},
      {"FOUR HOURS NORTH ON THE ", "FOUR HOURS NORTH ON THE "},  // 24 stays 24
  };
  for (const auto& c : cases) EXPECT_EQ(filled_caption_line(c.first), c.second);
}

TEST(Captions, PhotographNamesHaveTheTableFormAndAreUnique) {
  // A name already taken gets a suffix, so Interface.JPG becomes interface_2. beach-day-1.png gets
  // _2 although beach_day_1 is not in the starting list, so each name made is added to taken.
  std::vector<std::string> taken = {"interface", "credit", "qovlogo"};
  // Folders are dropped and spaces and punctuation become single underscores. Names that would be
  // digits only or too short get photo_ in front, as 1 and the one left letter t do. The 31-letter
  // name keeps its last 18 characters.
  const std::pair<const char*, const char*> cases[] = {
      {"IMG_20240612_153012.JPG", "20240612_153012"},
      {"holiday/Beach Day (1).jpeg", "beach_day_1"},
      {"beach-day-1.png", "beach_day_1_2"},
      {"1.jpg", "photo_1"},
      {"Interface.JPG", "interface_2"},
      {"\xC3\xA9t\xC3\xA9.jpg", "photo_t"},
      {"averyveryverylongsinglewordname.jpg", "longsinglewordname"},
  };
  for (const auto& c : cases) {
    std::string name = photo_name_for(c.first, taken);
    EXPECT_EQ(name, c.second) << c.first;
    EXPECT_GE(name.size(), 3u);
    EXPECT_LE(name.size(), 18u);
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << name;
  }
}
