// report-make run as an organiser runs it, on source folders made in the
// test: a valid folder gives the show beside it with its slide table and
// fitted photographs; a folder with problems lists them all in line order
// and leaves an earlier show exactly as it was, as does an interruption; a
// folder the maker did not write is never replaced; HEIC and WebP
// photographs come out as the same picture in JPEG does; --init writes the
// blocks in the order the photographs were taken and never replaces a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "own_show/photo_formats.h"
#include "own_show/show_source_fixture.h"
#include "photo_fit.h"
#include "support/program_run.h"

namespace fs = std::filesystem;
using namespace own_show_fixture;

namespace {

// A temporary folder holding the source folder "harbour" and whatever the
// maker writes beside it.
struct Folders {
  fs::path root, source, show;
  Folders() {
    char tmpl[] = "/tmp/report_make_test_XXXXXX";
    root = mkdtemp(tmpl);
    source = root / "harbour";
    show = root / "harbour-show";
    fs::create_directories(source);
  }
  ~Folders() { fs::remove_all(root); }
};

fixture::ProgramOutcome report_make(const std::vector<std::string>& arguments, const fs::path& folder) {
  return fixture::run_program_file(REPORT_MAKE, arguments, folder.string());
}

// The maker on the source folder, the show going where it goes by default.
fixture::ProgramOutcome make(const Folders& f) { return report_make({"harbour"}, f.root); }

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below `dir` with its bytes, by its path in `dir`.
std::map<std::string, std::string> folder_contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = read_text(e.path());
  return files;
}

// The names in `dir` itself, hidden ones too.
std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

RgbPicture read_picture(const fs::path& path) {
  std::string bytes = read_text(path);
  RgbPicture p;
  std::string why;
  EXPECT_TRUE(decode_photograph(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), p, why)) << path << why;
  return p;
}

// Largest channel difference from `c` over a block in the middle of each quarter.
int worst_quarter_error(const RgbPicture& p, const Rgb8 q[4]) {
  int worst = 0;
  for (int i = 0; i < 4; ++i) {
    int cx = p.width / 4 + p.width / 2 * (i % 2), cy = p.height / 4 + p.height / 2 * (i / 2);
    for (int y = cy - p.height / 6; y <= cy + p.height / 6; y += 3)
      for (int x = cx - p.width / 6; x <= cx + p.width / 6; x += 3) {
        const std::uint8_t* v = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
        worst = std::max({worst, std::abs(v[0] - q[i].r), std::abs(v[1] - q[i].g), std::abs(v[2] - q[i].b)});
      }
  }
  return worst;
}

// The photograph names of a slides.txt, in the order of the file.
std::vector<std::string> table_photos(const std::string& table) {
  std::vector<std::string> names;
  std::regex path("\nimages/([^\n]*)\\.jpg\n");
  for (std::sregex_iterator i(table.begin(), table.end(), path), end; i != end; ++i) names.push_back((*i)[1]);
  return names;
}

double mean_difference(const RgbPicture& a, const RgbPicture& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return a.rgb.empty() ? 255 : sum / a.rgb.size();
}

}  // namespace

TEST(ReportMake, AValidFolderGivesTheShowBesideItWithItsSlideTableAndFittedPhotographs) {
  Folders f;
  write_show_source(f.source.string());
  const auto originals = folder_contents(f.source);

  fixture::ProgramOutcome o = make(f);
  ASSERT_EQ(o.exit_code, 0) << o.errors;
  EXPECT_EQ(o.output, "Made harbour-show: a show of 34 slides.\nPlay it with: report harbour-show\n");
  EXPECT_EQ(o.errors, "");
  EXPECT_EQ(folder_contents(f.source), originals) << "the organiser's files were changed";
  EXPECT_EQ(names_in(f.root), (std::set<std::string>{"harbour", "harbour-show"}));
  EXPECT_EQ(names_in(f.show), (std::set<std::string>{"images", "musik", "slides.txt"}));
  EXPECT_TRUE(fs::exists(f.show / "musik" / "report.xm"));

  // slides.txt: the slides in the order they play, each line as it is drawn.
  const std::string table = read_text(f.show / "slides.txt");
  EXPECT_NE(table.find("\nimages/20240612_153010.jpg\n"
                       "|    OUR FIRST SLIDE     |\n"
                       "|                        |\n"
                       "|     MADE IN A TEST     |\n"
                       "|                        |\n"
                       "|                        |\n"
                       "\n"
                       "images/beach_day_1.jpg\n"
                       "|EXACTLY TWENTY-FOUR CHAR|\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("\nimages/20240612_153043.jpg\n"
                       "|        SLIDE 34        |\n"),
            std::string::npos);

  std::vector<std::string> photos = table_photos(table);
  ASSERT_EQ(photos.size(), 34u);
  std::set<std::string> names;
  for (int k = 0; k < 34; ++k) {
    const std::string& name = photos[static_cast<std::size_t>(k)];
    EXPECT_TRUE(std::regex_match(name, std::regex("[a-z0-9_]{3,18}"))) << name;
    names.insert(name);
    RgbPicture photo = read_picture(f.show / "images" / (name + ".jpg"));
    ASSERT_EQ(photo.width, 320);
    ASSERT_EQ(photo.height, 240);
    Rgb8 q[4];
    quarter_colours(k, q);
    EXPECT_LE(worst_quarter_error(photo, q), 12) << "block " << k << ", " << name;
  }
  EXPECT_EQ(names.size(), 34u);
}

// A first run makes a show; a second, on a source with a problem in every
// part, lists them all in line order and leaves that show as it was.
TEST(ReportMake, EveryProblemIsListedInLineOrderAndTheEarlierShowStaysAsItWas) {
  Folders f;
  write_show_source(f.source.string());
  ASSERT_EQ(make(f).exit_code, 0);
  const auto earlier = folder_contents(f.show);

  // 51 blocks, five of them with one problem each.
  std::string captions;
  int line = 0;
  std::map<int, int> block_line;
  auto add = [&](const std::string& l) {
    captions += l + "\n";
    return ++line;
  };
  for (int k = 0; k < 51; ++k) {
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
  intro.resize(intro.size() / 2);
  write_bytes((f.source / "intro.jpg").string(), intro);

  fixture::ProgramOutcome o = make(f);
  EXPECT_EQ(o.exit_code, 1);
  const std::string c = "harbour/captions.txt";
  const std::string expected[] = {
      c + ":" + std::to_string(block_line[3]) + ": slide 4: \"missing.jpg\" is not in the folder",
      c + ":" + std::to_string(block_line[4]) + ": slide 5: \"notes.jpg\" is not a JPEG, PNG, HEIC or WebP picture",
      c + ":" + std::to_string(block_line[5] + 6) + ": slide 6 has more than 5 caption lines",
      c + ":" + std::to_string(block_line[6] + 1) + ": caption line has 25 characters, at most 24",
      c + ":" + std::to_string(block_line[7] + 1) + ": the font cannot draw \"\xC3\xA9\" (U+00E9); write \"E\" instead",
      c + ":" + std::to_string(block_line[50]) + ": 51 slides, and a show has 1 to 50",
      "harbour/show.txt:2: expected \"title:\", \"subtitle:\" or \"credit:\"",
      "harbour/intro.jpg: is a JPEG that ends before its picture does",
      "report-make: 8 problems in harbour; the show was not made",
  };
  std::string listed;
  for (const std::string& e : expected) listed += e + "\n";
  EXPECT_EQ(o.errors, listed);
  EXPECT_EQ(folder_contents(f.show), earlier);
  EXPECT_EQ(names_in(f.root), (std::set<std::string>{"harbour", "harbour-show"}));
}

TEST(ReportMake, WarningsSayWhatTheShowWillDoAndTheShowIsMade) {
  Folders f;
  write_show_source(f.source.string());
  std::ofstream(f.source / "captions.txt") << "# A comment above the blocks is no surprise.\n"
                                              "[" +
                                                  photo_file(0) +
                                                  "]\n"
                                                  "Harbour days\n"
                                                  "#harbourdays2025\n"
                                                  "[" +
                                                  photo_file(1) +
                                                  "]\n"
                                                  "Friday, 15:37\n"
                                                  "Note: no boats\n";
  fixture::ProgramOutcome o = make(f);
  ASSERT_EQ(o.exit_code, 0) << o.errors;
  EXPECT_EQ(o.errors,
            "harbour/captions.txt:4: warning: \"#harbourdays2025\" starts with # and is a comment: it is not shown "
            "(the font has no #)\n"
            "harbour/captions.txt:6: warning: the font has no colon: \"FRIDAY, 15:37\" shows as \"FRIDAY, 15 37\"; "
            "write \"FRIDAY, 15.37\" for a dot\n"
            "harbour/captions.txt:7: warning: the font has no colon: \"NOTE: NO BOATS\" shows as \"NOTE  NO BOATS\"; "
            "write a full stop or a comma for a mark\n");
  EXPECT_EQ(o.output, "Made harbour-show: a show of 2 slides.\nPlay it with: report harbour-show\n");
  const std::string table = read_text(f.show / "slides.txt");
  EXPECT_NE(table.find("|     FRIDAY, 15:37      |\n|     NOTE: NO BOATS     |\n"), std::string::npos) << table;
}

TEST(ReportMake, ShowTextAndIntroPictureReplaceTheBuiltInOnes) {
  Folders f;
  write_show_source(f.source.string());
  ASSERT_EQ(make(f).exit_code, 0);
  const RgbPicture plain_background = read_picture(f.show / "images" / "interface.jpg");
  const std::string plain_credits = read_text(f.show / "images" / "credit.jpg");

  std::ofstream(f.source / "show.txt") << "# our event\ntitle: Harbour Days 25\nsubtitle: a weekend by the sea\n"
                                          "credit: photographs / Ann\xC3\xA9\ncredit: Words / Tom\n";
  ASSERT_NE(make(f).exit_code, 0) << "the accented name is refused";
  std::ofstream(f.source / "show.txt") << "# our event\ntitle: Harbour Days 25\nsubtitle: a weekend by the sea\n"
                                          "credit: photographs / Anne\ncredit: Words / Tom\n";
  // The intro picture: 800 x 600, fitted to the whole screen.
  Rgb8Picture intro{800, 600, std::vector<std::uint8_t>(800 * 600 * 3)};
  Rgb8 q[4] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {220, 220, 40}};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Rgb8& c = q[(y >= 300) * 2 + (x >= 400)];
      std::uint8_t* d = &intro.rgb[(static_cast<std::size_t>(y) * 800 + x) * 3];
      d[0] = static_cast<std::uint8_t>(c.r), d[1] = static_cast<std::uint8_t>(c.g),
      d[2] = static_cast<std::uint8_t>(c.b);
    }
  write_bytes((f.source / "intro.jpg").string(), jpeg_file(intro));
  fixture::ProgramOutcome o = make(f);
  ASSERT_EQ(o.exit_code, 0) << o.errors;

  RgbPicture shown_intro = read_picture(f.show / "images" / "qovlogo.jpg");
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
      bool changed = std::abs(background.rgb[i] - plain_background.rgb[i]) > 40;
      (y < 96 ? header_changes : other_changes) += changed;
    }
  EXPECT_GT(header_changes, 500);
  EXPECT_EQ(other_changes, 0);
}

// Each target the maker did not write is refused, with why, and left as it was.
TEST(ReportMake, AFolderTheMakerDidNotWriteIsNeverReplaced) {
  Folders f;
  write_show_source(f.source.string());
  fs::create_directories(f.root / "Desktop" / "images");
  std::ofstream(f.root / "Desktop" / "notes.txt") << "keep me";
  std::ofstream(f.root / "Desktop" / "images" / "holiday.jpg") << "a photograph";
  fs::create_directories(f.root / "pictures" / "images");
  std::ofstream(f.root / "pictures" / "images" / "cat.jpg") << "a cat";
  std::ofstream(f.root / "a-file") << "text";
  fs::create_directory_symlink(f.root / "Desktop", f.root / "link");
  const std::pair<std::string, std::string> cases[] = {
      {"Desktop",
       "report-make: Desktop holds notes.txt, which report-make did not write; it replaces only a show it "
       "made. Name another folder, or move Desktop away\n"},
      {"pictures",
       "report-make: pictures is not a show report-make made (it has no slides.txt); name another folder, "
       "or move it away\n"},
      {"a-file", "report-make: a-file is a file, not a show folder; name another folder\n"},
      {"link", "report-make: link is a symbolic link; name the folder itself\n"},
      {"harbour/show",
       "report-make: the show harbour/show would be inside harbour or hold it; name a folder beside "
       "it\n"},
      {".", "report-make: the show . would be inside harbour or hold it; name a folder beside it\n"},
  };
  const auto before = folder_contents(f.root);
  for (const auto& c : cases) {
    fixture::ProgramOutcome o = report_make({"harbour", c.first}, f.root);
    EXPECT_EQ(o.exit_code, 1) << c.first;
    EXPECT_EQ(o.errors, c.second);
  }
  EXPECT_EQ(folder_contents(f.root), before);
  EXPECT_EQ(names_in(f.root), (std::set<std::string>{"Desktop", "a-file", "harbour", "link", "pictures"}));

  // An empty folder is taken.
  fs::create_directories(f.root / "empty");
  EXPECT_EQ(report_make({"harbour", "empty"}, f.root).exit_code, 0);
  EXPECT_TRUE(fs::exists(f.root / "empty" / "slides.txt"));
}

// The tenth photograph is a pipe: the maker blocks reading it until the test
// writes the photograph, so the test knows it is fitting that one when it
// sends SIGINT. The earlier show stays as it was and no new folder is left.
TEST(ReportMake, AnInterruptionWhileFittingTheTenthPhotographLeavesTheEarlierShow) {
  Folders f;
  write_show_source(f.source.string());
  ASSERT_EQ(make(f).exit_code, 0);
  const auto earlier = folder_contents(f.show);

  const fs::path tenth = f.source / photo_file(9);
  const std::string photograph = read_text(tenth);
  fs::remove(tenth);
  ASSERT_EQ(mkfifo(tenth.c_str(), 0644), 0);
  fixture::StartedProgram maker(REPORT_MAKE, {"harbour"}, f.root.string());
  int pipe = -1;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       pipe < 0 && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(10)))
    pipe = open(tenth.c_str(), O_WRONLY | O_NONBLOCK);  // fails until the maker opens it to read
  ASSERT_GE(pipe, 0) << "the maker never read the tenth photograph";
  maker.signal(SIGINT);
  fcntl(pipe, F_SETFL, 0);
  EXPECT_EQ(write(pipe, photograph.data(), photograph.size()), static_cast<ssize_t>(photograph.size()));
  close(pipe);

  fixture::ProgramOutcome o = maker.wait();
  EXPECT_EQ(o.exit_code, 128 + SIGINT) << o.errors;
  EXPECT_EQ(o.errors, "report-make: stopped; harbour-show was left as it was\n");
  EXPECT_EQ(folder_contents(f.show), earlier);
  EXPECT_EQ(names_in(f.root), (std::set<std::string>{"harbour", "harbour-show"}));
}

// The same picture as JPEG, HEIC and WebP, each the photograph of a slide.
TEST(ReportMake, HeicAndWebpPhotographsComeOutAsTheSamePictureInJpegDoes) {
  Folders f;
  const Rgb8Picture picture = upright_photo(8);  // 120 x 90
  const std::vector<std::uint8_t> heic = heic_file(picture);
  if (heic.empty()) GTEST_SKIP() << "this libheif has no HEVC encoder to make the test's HEIC file with";
  write_bytes((f.source / "same.jpg").string(), jpeg_file(picture, 0, false, 92));
  write_bytes((f.source / "same.heic").string(), heic);
  write_bytes((f.source / "same.webp").string(), webp_file(picture));
  std::ofstream(f.source / "captions.txt") << "[same.jpg]\n[same.heic]\n[same.webp]\n";
  fixture::ProgramOutcome o = make(f);
  ASSERT_EQ(o.exit_code, 0) << o.errors;

  const std::vector<std::string> photos = table_photos(read_text(f.show / "slides.txt"));
  ASSERT_EQ(photos, (std::vector<std::string>{"same", "same_2", "same_3"}));
  const RgbPicture jpeg = read_picture(f.show / "images" / "same.jpg");
  Rgb8 q[4];
  quarter_colours(8, q);
  EXPECT_LE(worst_quarter_error(jpeg, q), 12);
  EXPECT_LE(mean_difference(read_picture(f.show / "images" / "same_2.jpg"), jpeg), 3) << "HEIC";
  EXPECT_LE(mean_difference(read_picture(f.show / "images" / "same_3.jpg"), jpeg), 3) << "WebP";
}

// The EXIF times run against the file names; a PNG without EXIF is placed
// by its file's time. A second --init leaves the file as it is.
TEST(ReportMake, InitWritesABlockForEachPhotographInTheOrderTheyWereTaken) {
  Folders f;
  const Rgb8Picture p = upright_photo(0);
  write_bytes((f.source / "a.jpg").string(), jpeg_taken_at(p, "2025:06:14 18:00:00"));
  write_bytes((f.source / "b.JPG").string(), jpeg_taken_at(p, "2025:06:13 09:30:00"));
  write_bytes((f.source / "c.jpeg").string(), jpeg_taken_at(p, "2025:06:12 07:15:00"));
  write_bytes((f.source / "d.webp").string(), webp_file(p));
  std::ofstream(f.source / "notes.txt") << "not a photograph";
  write_bytes((f.source / "intro.jpg").string(), jpeg_file(p));
  // The WebP has no EXIF: its file time, 2025-06-13 12:00 local time, puts it third.
  std::tm noon{};
  noon.tm_year = 125, noon.tm_mon = 5, noon.tm_mday = 13, noon.tm_hour = 12, noon.tm_isdst = -1;
  const utimbuf times{std::mktime(&noon), std::mktime(&noon)};
  ASSERT_EQ(utime((f.source / "d.webp").c_str(), &times), 0);

  fixture::ProgramOutcome o = report_make({"--init", "harbour"}, f.root);
  ASSERT_EQ(o.exit_code, 0) << o.errors;
  EXPECT_EQ(o.output,
            "Wrote harbour/captions.txt: an empty block for each of the 4 photographs, in the order they were "
            "taken.\nWrite their captions there, then make the show: report-make harbour\n");
  const std::string written = read_text(f.source / "captions.txt");
  EXPECT_EQ(written.substr(written.find("\n[")), "\n[c.jpeg]\n\n[b.JPG]\n\n[d.webp]\n\n[a.jpg]\n");
  EXPECT_EQ(written.rfind("# The captions of the show", 0), 0u) << written;

  fixture::ProgramOutcome again = report_make({"--init", "harbour"}, f.root);
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_EQ(again.errors, "report-make: harbour/captions.txt is there already; it is left as it is\n");
  EXPECT_EQ(read_text(f.source / "captions.txt"), written);

  // The file as written makes a show of empty slides.
  fixture::ProgramOutcome made = make(f);
  EXPECT_EQ(made.exit_code, 0) << made.errors;
}

// On a terminal the maker counts the photographs as it fits them (quiet
// when its output is not one: the other tests see only the result).
TEST(ReportMake, OnATerminalItCountsThePhotographs) {
  Folders f;
  write_show_source(f.source.string(), 5);
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string side = ptsname(terminal);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int tty = open(side.c_str(), O_RDWR);
    if (tty < 0 || chdir(f.root.c_str()) != 0) _exit(126);
    dup2(tty, 1);
    dup2(tty, 2);
    execl(REPORT_MAKE, REPORT_MAKE, "harbour", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string shown;
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
  int status = 0;
  waitpid(child, &status, 0);
  close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  for (int k = 1; k <= 5; ++k)
    EXPECT_NE(shown.find("\rFitting photographs: " + std::to_string(k) + " of 5"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Made harbour-show: a show of 5 slides."), std::string::npos) << shown;
}

TEST(ReportMake, HelpVersionAndAWrongCommandLine) {
  Folders f;
  fixture::ProgramOutcome help = report_make({"--help"}, f.root);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output.rfind("usage: report-make SOURCE [SHOW]\n", 0), 0u) << help.output;
  EXPECT_EQ(help.errors, "");
  fixture::ProgramOutcome version = report_make({"--version"}, f.root);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "report-make " REPORT_VERSION "\n");

  const std::pair<std::vector<std::string>, std::string> wrong[] = {
      {{}, "no SOURCE folder"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"a", "b", "c"}, "more than SOURCE and SHOW"},
      {{"--init"}, "--init takes one SOURCE folder"},
      {{"--init", "a", "b"}, "--init takes one SOURCE folder"},
  };
  for (const auto& w : wrong) {
    fixture::ProgramOutcome o = report_make(w.first, f.root);
    EXPECT_EQ(o.exit_code, 2) << w.second;
    EXPECT_EQ(o.errors, "report-make: " + w.second +
                            "\nusage: report-make SOURCE [SHOW]\n       report-make --init SOURCE\nTry 'report-make "
                            "--help' for more.\n");
    EXPECT_EQ(o.output, "");
  }
  EXPECT_EQ(names_in(f.root), (std::set<std::string>{"harbour"})) << "nothing was written";
}
