// The real `report` from a terminal: --help and --version, a wrong command
// line, a folder that is no show, and show folders whose slides.txt is bad.
// None of these may open a window: the runs have no display at all, so a
// run that got as far as its window would end with another message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> NO_DISPLAY = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"};

fixture::ProgramOutcome report(const std::vector<std::string>& arguments, const std::string& folder) {
  return fixture::run_program_file(REPORT_BINARY, arguments, folder, NO_DISPLAY);
}

// A temporary folder, removed with the value.
struct TemporaryFolder {
  fs::path path;
  TemporaryFolder() {
    char pattern[] = "/tmp/report-command-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TemporaryFolder() { fs::remove_all(path); }
};

// A show folder `name` under `root`: the built-in show's artwork and
// photographs, and `slides_txt` as its table.
void make_show_folder(const fs::path& root, const std::string& name, const std::string& slides_txt) {
  fs::create_directories(root / name);
  fs::create_directory_symlink(fs::path(BUILTIN_SHOW_DIR) / "images", root / name / "images");
  fs::create_directory_symlink(fs::path(BUILTIN_SHOW_DIR) / "musik", root / name / "musik");
  std::ofstream(root / name / "slides.txt", std::ios::binary) << slides_txt;
}

}  // namespace

TEST(ReportCommand, HelpAndVersionGoToStandardOutput) {
  fixture::ProgramOutcome help = report({"--help"}, "/");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output.rfind("usage: report [FOLDER]\n", 0), 0u) << help.output;
  EXPECT_NE(help.output.find("report-make"), std::string::npos);
  EXPECT_EQ(help.errors, "");
  EXPECT_EQ(report({"-h"}, "/").output, help.output);

  fixture::ProgramOutcome version = report({"--version"}, "/");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "report " REPORT_VERSION "\n");
  EXPECT_EQ(version.errors, "");
}

TEST(ReportCommand, AWrongCommandLineGivesTheUsageAndExitCodeTwo) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x", "show"}, "unknown option -x"},
      {{"one", "two"}, "one FOLDER at most"},
      {{""}, "an empty FOLDER"},
  };
  for (const auto& c : cases) {
    fixture::ProgramOutcome run = report(c.first, "/");
    EXPECT_EQ(run.exit_code, 2) << c.second;
    EXPECT_EQ(run.errors, "report: " + c.second + "\nusage: report [FOLDER]\nTry 'report --help' for more.\n");
    EXPECT_EQ(run.output, "");
  }
}

TEST(ReportCommand, AFolderThatIsNoShowIsNamedInOneLine) {
  TemporaryFolder root;
  fs::create_directories(root.path / "photos");
  std::ofstream(root.path / "a-file") << "text";
  const std::pair<std::string, std::string> cases[] = {
      {"missing", "report: missing: no such folder\n"},
      {"a-file", "report: a-file is not a folder\n"},
      {"photos/",
       "report: photos is not a show folder: it has no images/010000.tga (report-make makes a show from a "
       "folder of photographs)\n"},
  };
  for (const auto& c : cases) {
    fixture::ProgramOutcome run = report({c.first}, root.path.string());
    EXPECT_EQ(run.exit_code, 1) << c.first;
    EXPECT_EQ(run.errors, c.second);
  }
}

// Each bad table ends the run before the window, with each of its problems
// as FOLDER/slides.txt:LINE: message, FOLDER as the command named it.
TEST(ReportCommand, ABadSlideTableIsListedBeforeAnyWindowOpens) {
  struct Case {
    std::string slides_txt;
    std::string errors;
  };
  const std::string twenty_five = "|" + std::string(25, 'W') + "|\n";
  std::string fifty_one;
  for (int k = 0; k < 51; ++k) fifty_one += "images/interface.jpg\n";
  const Case cases[] = {
      {"images/lost.jpg\n|GONE|\n", "harbour/slides.txt:1: the photograph images/lost.jpg is not in the show folder\n"},
      {"images/interface.jpg\n" + twenty_five, "harbour/slides.txt:2: caption line has 25 characters, at most 24\n"},
      {"images/interface.jpg\n|#HARBOURDAYS \xE2\x82\xAC|\n", "harbour/slides.txt:2: the font cannot draw \"#\"\n"},
      {"\n# no slides yet\n", "harbour/slides.txt:2: no slides: a show has 1 to 50 slides\n"},
      {fifty_one, "harbour/slides.txt:51: a slide beyond the 50th: a show has 1 to 50 slides\n"},
      {"images/lost.jpg\n|lower case|\n",
       "harbour/slides.txt:1: the photograph images/lost.jpg is not in the show folder\n"
       "harbour/slides.txt:2: the font cannot draw \"l\"; write \"L\"\n"},
  };
  for (const Case& c : cases) {
    TemporaryFolder root;
    make_show_folder(root.path, "harbour", c.slides_txt);
    fixture::ProgramOutcome run = report({"harbour"}, root.path.string());
    EXPECT_EQ(run.exit_code, 1) << c.slides_txt;
    EXPECT_EQ(run.errors, c.errors);
  }
}

TEST(ReportCommand, ASlideTableThatCannotBeReadIsNamed) {
  TemporaryFolder root;
  make_show_folder(root.path, "harbour", "");
  fs::remove(root.path / "harbour" / "slides.txt");
  fs::create_directory(root.path / "harbour" / "slides.txt");
  fixture::ProgramOutcome run = report({"harbour"}, root.path.string());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "report: harbour/slides.txt: not a file\n");
}
