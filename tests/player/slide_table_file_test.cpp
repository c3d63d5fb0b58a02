// slides.txt, the slide table of a show of one's own: the forms the reader
// takes, a problem with its line for every fault, and the writer's text read
// back as it was written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/slide_table_file.h"

namespace {

// Runs the reader over the text's bytes and turns each problem into "line: message", so a test
// compares plain strings in the order the reader reported them; the slides come back as read even
// when there are problems.
std::vector<SlideText> read_text(const std::string& text, std::vector<std::string>& problems) {
  std::vector<SlideText> slides;
  std::vector<SlideTableProblem> found;
  // The length is passed along with the bytes, so a file whose last line has no line end is read
  // exactly as far as it goes.
  read_slide_table_text(reinterpret_cast<const unsigned char*>(text.data()), text.size(), slides, found);
  for (const SlideTableProblem& p : found) problems.push_back(std::to_string(p.line) + ": " + p.message);
  return slides;
}

// `n` slides of one line each, after `first`.
std::string slides_after(const std::string& first, int n) {
  std::string text = first;
  for (int k = 0; k < n; ++k) text += "images/p" + std::to_string(k) + ".jpg\n|SLIDE " + std::to_string(k) + "|\n";
  return text;
}

}  // namespace

TEST(SlideTableFile, TakesCommentsBlankLinesLineEndsAndFewerThanFiveLines) {
  const std::string text =
      "\xEF\xBB\xBF# a comment\r\n"
      "\r\n"
      "images/harbour_01.jpg\r\n"
      "|   HARBOUR DAYS 2025    |\r\n"
      "|                        |\r\n"
      "|5:40, 'OK' (1/2)+*-.|  \r\n"
      "  images/sub/b-2.x.jpg  \n"
      "\n"
      "|ONE|\n"
      "||\n"
      "photos/c.jpg";  // no line end at the end of the file
  std::vector<std::string> problems;
  std::vector<SlideText> slides = read_text(text, problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  // Three photograph lines make three slides; the captions between them attach to the photograph
  // above.
  ASSERT_EQ(slides.size(), 3u);
  EXPECT_EQ(slides[0].photo_path, "images/harbour_01.jpg");
  EXPECT_EQ(slides[0].line, 3);
  // Spaces inside the bars are kept as written, while the spaces after the closing bar on the next
  // line but one are dropped.
  EXPECT_EQ(slides[0].caption_lines[0], "   HARBOUR DAYS 2025    ");
  EXPECT_EQ(slides[0].caption_lines[1], std::string(24, ' '));
  EXPECT_EQ(slides[0].caption_lines[2], "5:40, 'OK' (1/2)+*-.");
  // A caption line the slide never gives reads as empty.
  EXPECT_EQ(slides[0].caption_lines[3], "");
  // The spaces around a photograph path are trimmed.
  EXPECT_EQ(slides[1].photo_path, "images/sub/b-2.x.jpg");
  EXPECT_EQ(slides[1].caption_lines[0], "ONE");
  EXPECT_EQ(slides[1].caption_lines[1], "");
  EXPECT_EQ(slides[2].photo_path, "photos/c.jpg");
  EXPECT_EQ(slides[2].line, 11);
}

TEST(SlideTableFile, EveryFaultIsNamedWithItsLineInLineOrder) {
  struct Case {
    std::string text;
    std::vector<std::string> problems;
  };
  // The line holds 25 characters between its bars, one more than the 24 allowed.
  const std::string long_line = "|" + std::string(25, 'A') + "|\n";
  const Case cases[] = {
      {"", {"1: no slides: a show has 1 to 50 slides"}},
      {"# only a comment\n\n", {"2: no slides: a show has 1 to 50 slides"}},
      {"a.jpg\n" + long_line, {"2: caption line has 25 characters, at most 24"}},
      {"a.jpg\n|Harbour|\n", {"2: the font cannot draw \"a\"; write \"A\""}},
      {"a.jpg\n|A\tB|\n|CAF\xC3\x89|\n|#1!|\n",
       {"2: the font cannot draw the byte 0x09", "3: the font cannot draw the byte 0xC3",
        "4: the font cannot draw \"#\""}},
      {"a.jpg\n|ONE\n", {"2: a caption line is written between two |, and this one has no closing |"}},
      {"|EARLY|\na.jpg\n", {"1: a caption line before the first photograph"}},
      {"a.jpg\n|1|\n|2|\n|3|\n|4|\n|5|\n|6|\n|7|\n", {"7: slide 1 has more than 5 caption lines"}},
      {"../a.jpg\n/etc/b.jpg\nimages/c.JPG\nimages/d e.jpg\nimages//f.jpg\n.jpg\nimages\\g.jpg\n",
       {"1: \"../a.jpg\" is no photograph path: a path in the show folder ending in .jpg, made of letters, digits, "
        "_ - . and /",
        "2: \"/etc/b.jpg\" is no photograph path: a path in the show folder ending in .jpg, made of letters, digits, "
        "_ - . and /",
        "3: \"images/c.JPG\" is no photograph path: a path in the show folder ending in .jpg, made of letters, "
        "digits, _ - . and /",
        "4: \"images/d e.jpg\" is no photograph path: a path in the show folder ending in .jpg, made of letters, "
        "digits, _ - . and /",
        "5: \"images//f.jpg\" is no photograph path: a path in the show folder ending in .jpg, made of letters, "
        "digits, _ - . and /",
        "6: \".jpg\" is no photograph path: a path in the show folder ending in .jpg, made of letters, digits, _ - . "
        "and /",
        "7: \"images\\g.jpg\" is no photograph path: a path in the show folder ending in .jpg, made of letters, "
        "digits, _ - . and /"}},
      // The 51st slide is named where it starts; a fault after it still follows in line order.
      {slides_after("", 51) + "|toolate|\n",
       {"101: a slide beyond the 50th: a show has 1 to 50 slides", "103: the font cannot draw \"t\"; write \"T\""}},
  };
  // Each case is read on its own, and its problems are compared as a whole list, so both their
  // order and their count matter; the text is printed when a case fails.
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    read_text(c.text, problems);
    EXPECT_EQ(problems, c.problems) << c.text;
  }
}

TEST(SlideTableFile, OneToFiftySlidesAreAShow) {
  // Both bounds of the 1 to 50 range are read without a problem.
  for (int n : {1, 50}) {
    std::vector<std::string> problems;
    std::vector<SlideText> slides = read_text(slides_after("", n), problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    ASSERT_EQ(slides.size(), static_cast<std::size_t>(n));
    // The last slide's caption shows that no slide was dropped or shifted on the way.
    EXPECT_EQ(slides.back().caption_lines[0], "SLIDE " + std::to_string(n - 1));
  }
}

TEST(SlideTableFile, WhatTheWriterWritesReadsBackAsItWas) {
  std::vector<SlideText> written(2);
  written[0].photo_path = "images/first.jpg";
  written[0].caption_lines[0] = "      TIDEWIRE 24       ";
  written[0].caption_lines[2] = "FOUR HOURS NORTH ON THE ";
  written[1].photo_path = "images/second.jpg";
  written[1].caption_lines[4] = "  5:40  ";
  // The comment text comes out with "# " before each line and a bare "#" for the empty line
  // between the paragraphs, followed by one blank line; 18 + 2 + 20 + 1 gives the 41 characters
  // compared.
  const std::string text = slide_table_text(written, "Made in a test.\n\nSecond paragraph.");
  EXPECT_EQ(text.substr(0, 41), "# Made in a test.\n#\n# Second paragraph.\n\n");

  std::vector<std::string> problems;
  std::vector<SlideText> read = read_text(text, problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t s = 0; s < 2; ++s) {
    EXPECT_EQ(read[s].photo_path, written[s].photo_path);
    for (int i = 0; i < 5; ++i) {
      // Each line is written in its 24 cells: the spaces after the words draw nothing.
      std::string cells = written[s].caption_lines[i];
      // A caption line left unset, such as slide 1's first line, is expected to come back as 24
      // spaces.
      cells.resize(24, ' ');
      EXPECT_EQ(read[s].caption_lines[i], cells) << "slide " << s << " line " << i;
    }
  }
}
