// The generator run as the build runs it, on show folders made in the test:
// a valid one gives the slide table and the fitted photographs, written
// afresh into the show folder; a folder with problems gives every problem as
// file:line and leaves the show folder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "own_show/show_source_fixture.h"
#include "photo_fit.h"

namespace fs = std::filesystem;
using namespace own_show_fixture;

namespace {

// Each Folders makes a new directory under /tmp and creates only source. The destructor removes
// the whole tree, including whatever the generator wrote.
struct Folders {
  fs::path root, source, show, table;
  Folders() {
    // mkdtemp overwrites the XXXXXX in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/own_show_test_XXXXXX";
    root = mkdtemp(tmpl);
    source = root / "source";
    show = root / "show";
    table = root / "slide_table.cpp";
    fs::create_directories(source);
  }
  ~Folders() { fs::remove_all(root); }
};

struct Outcome {
  // This is -1 when the process did not exit normally.
  int exit_code;
  std::string output;
};

Outcome run_make_show(const Folders& f) {
  // MAKE_SHOW is the generator path given to the build. The single quotes keep spaces in the paths
  // whole, and 2>&1 puts the problem list into the captured output.
  std::string command = std::string(MAKE_SHOW) + " '" + f.show.string() + "' --source '" + f.source.string() +
                        "' --table '" + f.table.string() + "' 2>&1";
  Outcome o{-1, ""};
  std::FILE* p = popen(command.c_str(), "r");
  char buf[4096];
  // fread returns 0 at end of stream, which ends the loop, and exactly n bytes are appended each
  // time.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.output.append(buf, n);
  int status = pclose(p);
  // pclose returns a wait status, and an exit by signal is reported as -1.
  o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keys are paths relative to dir, such as "images/earlier.jpg", and values are the file bytes, so
// two snapshots compare whole trees with ==. Directories are not recorded.
std::map<std::string, std::string> folder_contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = read_text(e.path());
  return files;
}

RgbPicture read_picture(const fs::path& path) {
  std::string bytes = read_text(path);
  RgbPicture p;
  std::string why;
  // The check is non-fatal: on failure it reports the path and reason and returns an empty
  // picture, which then fails the callers' size checks.
  EXPECT_TRUE(decode_photograph(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), p, why)) << path << why;
  return p;
}

// Largest channel difference from `c` over a block in the middle of each quarter.
int worst_quarter_error(const RgbPicture& p, const Rgb8 q[4]) {
  int worst = 0;
  for (int i = 0; i < 4; ++i) {
    // i % 2 picks the left or right half and i / 2 the top or bottom half; for 320 x 240, quarter
    // 3 is centred at (240, 180).
    int cx = p.width / 4 + p.width / 2 * (i % 2), cy = p.height / 4 + p.height / 2 * (i / 2);
    // Every third pixel within a sixth of the size around the centre is checked, so for 320 x 240
    // quarter 3 that is y 140..220 and x 187..293. Both ranges stay clear of the blurred edges
    // between quarters.
    for (int y = cy - p.height / 6; y <= cy + p.height / 6; y += 3)
      for (int x = cx - p.width / 6; x <= cx + p.width / 6; x += 3) {
        const std::uint8_t* v = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
        worst = std::max({worst, std::abs(v[0] - q[i].r), std::abs(v[1] - q[i].g), std::abs(v[2] - q[i].b)});
      }
  }
  return worst;
}

// The photograph paths of the table, entry 0 first.
std::vector<std::string> table_paths(const std::string& table) {
  std::vector<std::string> paths;
  // The regex matches images, two backslash characters, then a name and .jpg, as the table's C++
  // source spells it, and captures the name without its extension.
  std::regex path("\"images\\\\\\\\([^\"]*)\\.jpg\"");
  for (std::sregex_iterator i(table.begin(), table.end(), path), end; i != end; ++i) paths.push_back((*i)[1]);
  return paths;
}

}  // namespace

TEST(MakeShow, AValidFolderGivesTheTableAndTheFittedPhotographsInAFreshShowFolder) {
  Folders f;
  write_show_source(f.source.string());
  const auto originals = folder_contents(f.source);
  // A stale file already in the show folder must be gone after the run, so the images folder has
  // to be written afresh.
  fs::create_directories(f.show / "images");
  std::ofstream(f.show / "images" / "left_from_another_show.jpg") << "old";

  Outcome o = run_make_show(f);
  ASSERT_EQ(o.exit_code, 0) << o.output;
  EXPECT_EQ(folder_contents(f.source), originals) << "the organiser's files were changed";
  EXPECT_FALSE(fs::exists(f.show / "images" / "left_from_another_show.jpg"));
  // Only the presence of the music file is checked.
  EXPECT_TRUE(fs::exists(f.show / "musik" / "report.xm"));

  const std::string table = read_text(f.table);
  // Block 0 is entry 0, block 1 entry 33: the order the show plays in.
  EXPECT_NE(table.find("    {\"images\\\\20240612_153010.jpg\",\n"
                       "     {\"    OUR FIRST SLIDE    \",\n"
                       "      blank_line,\n"
                       "      \"    MADE IN A TEST     \",\n"
                       "      blank_line,\n"
                       "      blank_line}},\n"
                       "    // 1: picture 34 of the show\n"
                       "    {\"images\\\\20240612_153043.jpg\",\n"
                       "     {\"       SLIDE 34        \",\n"),
            std::string::npos)
      << table;
  // A caption of exactly 24 characters fills the width with no padding.
  EXPECT_NE(table.find("    {\"images\\\\beach_day_1.jpg\",\n"
                       "     {\"EXACTLY TWENTY-FOUR CHAR\",\n"),
            std::string::npos);
  EXPECT_NE(table.find("const char blank_line[] = \"                       \";"), std::string::npos);

  std::vector<std::string> paths = table_paths(table);
  ASSERT_EQ(paths.size(), 34u);
  std::set<std::string> names;
  for (int k = 0; k < 34; ++k) {
    // Block k is entry (34 - k) % 34: block 0 is entry 0, block 1 is entry 33, and block 33 is
    // entry 1.
    const std::string& name = paths[static_cast<std::size_t>((34 - k) % 34)];
    EXPECT_TRUE(std::regex_match(name, std::regex("[a-z0-9_]{3,18}"))) << name;
    names.insert(name);
    RgbPicture photo = read_picture(f.show / "images" / (name + ".jpg"));
    ASSERT_EQ(photo.width, 320);
    ASSERT_EQ(photo.height, 240);
    Rgb8 q[4];
    // The fitted photograph must keep, within 12 levels, the quarter colours of source photograph
    // k.
    quarter_colours(k, q);
    EXPECT_LE(worst_quarter_error(photo, q), 12) << "block " << k << ", " << name;
  }
  // 34 distinct names show that the two beach pictures with the same stem were kept apart.
  EXPECT_EQ(names.size(), 34u);
}

TEST(MakeShow, EveryProblemOfTheFolderIsListedAndNothingIsWritten) {
  Folders f;
  write_show_source(f.source.string());
  // 35 blocks, five of them with one problem each.
  std::string captions;
  // add returns the 1-based number of the line it wrote, so block_line[k] is the line of block k's
  // bracketed header.
  int line = 0;
  std::map<int, int> block_line;
  auto add = [&](const std::string& l) {
    captions += l + "\n";
    return ++line;
  };
  for (int k = 0; k < 35; ++k) {
    // k % 34 makes block 34 reuse photo 0, so only the count is wrong there. Block 3 names an
    // absent file, and block 4 names a text file.
    block_line[k] = add("[" + (k == 3 ? std::string("missing.jpg") : k == 4 ? "notes.jpg" : photo_file(k % 34)) + "]");
    if (k == 5)
      for (int i = 0; i < 6; ++i) add("line " + std::to_string(i + 1));
    if (k == 6) add("a line twenty-five chars.");
    if (k == 7) add("caf\xC3\xA9");
  }
  std::ofstream(f.source / "captions.txt") << captions;
  std::ofstream(f.source / "notes.jpg") << "meeting at ten";
  std::ofstream(f.source / "show.txt") << "title: Harbour Days\ndate: June\n";
  std::vector<std::uint8_t> intro = jpeg_file(upright_photo(8));
  // Cutting the bytes in half leaves a JPEG that ends inside its picture data.
  intro.resize(intro.size() / 2);
  write_bytes((f.source / "intro.jpg").string(), intro);
  fs::create_directories(f.show / "images");
  std::ofstream(f.show / "images" / "earlier.jpg") << "earlier show";

  Outcome o = run_make_show(f);
  EXPECT_NE(o.exit_code, 0);
  const std::string c = (f.source / "captions.txt").string();
  // The output must begin with exactly these lines, in this order: caption-line problems, the
  // slide count, the photo problems by slide, then show.txt and intro.jpg.
  const std::string expected[] = {
      c + ":" + std::to_string(block_line[5] + 6) + ": slide 6 has more than 5 caption lines",
      c + ":" + std::to_string(block_line[6] + 1) + ": caption line has 25 characters, at most 24",
      c + ":" + std::to_string(block_line[7] + 1) + ": the font cannot draw \"\xC3\xA9\" (U+00E9); write \"E\" instead",
      c + ":" + std::to_string(block_line[34]) + ": 35 slides, and a show has exactly 34",
      c + ":" + std::to_string(block_line[3]) + ": slide 4: \"missing.jpg\" is not in the show folder",
      c + ":" + std::to_string(block_line[4]) + ": slide 5: \"notes.jpg\" is not a JPEG or PNG picture",
      (f.source / "show.txt").string() + ":2: expected \"title:\", \"subtitle:\" or \"credit:\"",
      (f.source / "intro.jpg").string() + ": is a JPEG that ends before its picture does",
  };
  std::string listed;
  for (const std::string& e : expected) listed += e + "\n";
  EXPECT_EQ(o.output.substr(0, listed.size()), listed);
  EXPECT_NE(o.output.find("8 problems"), std::string::npos) << o.output;
  // After a failed run the show folder still holds only its earlier file.
  EXPECT_EQ(folder_contents(f.show), (std::map<std::string, std::string>{{"images/earlier.jpg", "earlier show"}}));
  EXPECT_FALSE(fs::exists(f.table));
}

TEST(MakeShow, ShowTextAndIntroPictureReplaceTheBuiltInOnes) {
  Folders f;
  write_show_source(f.source.string());
  // This first run on the default source gives the plain background and credits to compare
  // against.
  ASSERT_EQ(run_make_show(f).exit_code, 0);
  const RgbPicture plain_background = read_picture(f.show / "images" / "interface.jpg");
  const std::string plain_credits = read_text(f.show / "images" / "credit.jpg");

  std::ofstream(f.source / "show.txt") << "# our event\ntitle: Harbour Days 25\nsubtitle: a weekend by the sea\n"
                                          "credit: photographs / Ann\xC3\xA9\ncredit: Words / Tom\n";
  ASSERT_NE(run_make_show(f).exit_code, 0) << "the accented name is refused";
  // Opening an ofstream truncates the file, so this replaces the refused text.
  std::ofstream(f.source / "show.txt") << "# our event\ntitle: Harbour Days 25\nsubtitle: a weekend by the sea\n"
                                          "credit: photographs / Anne\ncredit: Words / Tom\n";
  // The intro picture: 800 x 600, fitted to the whole screen.
  Rgb8Picture intro{800, 600, std::vector<std::uint8_t>(800 * 600 * 3)};
  Rgb8 q[4] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {220, 220, 40}};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      // The index is row * 2 + column, matching the quarter order that worst_quarter_error uses.
      const Rgb8& c = q[(y >= 300) * 2 + (x >= 400)];
      std::uint8_t* d = &intro.rgb[(static_cast<std::size_t>(y) * 800 + x) * 3];
      d[0] = static_cast<std::uint8_t>(c.r), d[1] = static_cast<std::uint8_t>(c.g),
      d[2] = static_cast<std::uint8_t>(c.b);
    }
  write_bytes((f.source / "intro.jpg").string(), jpeg_file(intro));
  Outcome o = run_make_show(f);
  ASSERT_EQ(o.exit_code, 0) << o.output;

  RgbPicture shown_intro = read_picture(f.show / "images" / "qovlogo.jpg");
  // 800 x 600 is already 4 : 3, so it is scaled to the full 640 x 480 with nothing cropped.
  ASSERT_EQ(shown_intro.width, 640);
  ASSERT_EQ(shown_intro.height, 480);
  EXPECT_LE(worst_quarter_error(shown_intro, q), 12);
  EXPECT_NE(read_text(f.show / "images" / "credit.jpg"), plain_credits);
  // The title is in the header band only: the rest of the background stays.
  RgbPicture background = read_picture(f.show / "images" / "interface.jpg");
  int header_changes = 0, other_changes = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3;
      // Only the red channel is compared, and a pixel counts as changed when it differs by more
      // than 40.
      bool changed = std::abs(background.rgb[i] - plain_background.rgb[i]) > 40;
      (y < 96 ? header_changes : other_changes) += changed;
    }
  // Rows 0..95 are the header band. The title must change more than 500 pixels there and none
  // anywhere else.
  EXPECT_GT(header_changes, 500);
  EXPECT_EQ(other_changes, 0);
}
