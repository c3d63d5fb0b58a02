// Entry point of `report-video`: writes a show as an MP4 video, as a viewer
// sees it played through once: the intro, every slide by autoplay with no
// pointer, the fade, and the music. The program is the player's own run
// (app/run.h) with the two options only this entry sets, on the video
// writer's backend (platform/video/video_output.h). The show folder is
// found as report finds it (show_folder.h).
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/run.h"
#include "app/show_folder.h"
#include "platform/process.h"
#include "platform/video/video_output.h"

namespace {

const char USAGE[] = "usage: report-video [--size WIDTHxHEIGHT] [--overwrite] FILE [FOLDER]\n";

const char HELP[] =
    "Writes the show in FOLDER as a video, FILE: an MP4 (H.264 and AAC) that plays\n"
    "on the web, on phones and on media players. The video is the show played\n"
    "through once as report shows it at 60 frames a second: the intro, every slide\n"
    "for its autoplay time, with no pointer, then the fade; with the show's music.\n"
    "\n"
    "Without FOLDER, report-video takes the show in the current folder, if it holds\n"
    "one, else the built-in show installed with report.\n"
    "\n"
    "  --size WxH     the video's size: 1920x1080 (the default), 1280x720, 640x480,\n"
    "                 or any even size from 640x480 to 3840x2160; the picture is\n"
    "                 scaled up sharply, with black bars where the shapes differ\n"
    "  --overwrite    replace FILE if it exists (else it is never touched)\n"
    "  -h, --help     show this help and end\n"
    "      --version  show the version and end\n";

constexpr int MIN_WIDTH = 640, MIN_HEIGHT = 480, MAX_WIDTH = 3840, MAX_HEIGHT = 2160;

struct VideoCommand {
  enum Kind { write, help, version, usage_error } kind = write;
  std::string file;
  std::string folder;
  int width = 1920, height = 1080;
  bool overwrite = false;
  std::string error;  // for usage_error: what was wrong
};

VideoCommand usage_error(const std::string& what) {
  VideoCommand command;
  command.kind = VideoCommand::usage_error;
  command.error = what;
  return command;
}

// "WIDTHxHEIGHT" into `command`; false when it is not a size the video can have.
bool read_size(const std::string& text, VideoCommand& command) {
  int width = 0, height = 0, used = 0;
  if (std::sscanf(text.c_str(), "%5d%*[xX]%5d%n", &width, &height, &used) != 2 || used != static_cast<int>(text.size()))
    return false;
  if (width < MIN_WIDTH || height < MIN_HEIGHT || width > MAX_WIDTH || height > MAX_HEIGHT) return false;
  if (width % 2 != 0 || height % 2 != 0) return false;
  command.width = width;
  command.height = height;
  return true;
}

VideoCommand read_video_command(int argc, const char* const* argv) {
  VideoCommand command;
  bool options_end = false;
  int names = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!options_end && (a == "-h" || a == "--help")) {
      command.kind = VideoCommand::help;
      return command;
    }
    if (!options_end && a == "--version") {
      command.kind = VideoCommand::version;
      return command;
    }
    if (!options_end && a == "--") {
      options_end = true;
    } else if (!options_end && a == "--overwrite") {
      command.overwrite = true;
    } else if (!options_end && (a == "--size" || a.rfind("--size=", 0) == 0)) {
      std::string size = a == "--size" ? (i + 1 < argc ? argv[++i] : "") : a.substr(7);
      if (size.empty()) return usage_error("--size needs WIDTHxHEIGHT");
      if (!read_size(size, command))
        return usage_error("--size " + size + ": not an even size from 640x480 to 3840x2160");
    } else if (!options_end && a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option " + a);
    } else if (a.empty()) {
      return usage_error(names == 0 ? "an empty FILE" : "an empty FOLDER");
    } else if (names == 0) {
      command.file = a;
      ++names;
    } else if (names == 1) {
      command.folder = a;
      ++names;
    } else {
      return usage_error("FILE and one FOLDER at most");
    }
  }
  if (names == 0) return usage_error("no FILE to write");
  return command;
}

// `path` from the current folder, so that it still names the same file
// after the run has entered the show folder.
std::string from_current_folder(const std::string& path) {
  if (path[0] == '/') return path;
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) return path;
  return std::string(here) + "/" + path;
}

std::string file_size_text(const std::string& path) {
  struct stat s;
  if (stat(path.c_str(), &s) != 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, ", %.1f MB", static_cast<double>(s.st_size) / 1e6);
  return text;
}

// The video's length as m:ss.cc.
std::string duration_text(long long frames) {
  long long centiseconds = (frames * 100 + VIDEO_FRAMES_PER_SECOND / 2) / VIDEO_FRAMES_PER_SECOND;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", centiseconds / 6000, centiseconds / 100 % 60,
                centiseconds % 100);
  return text;
}

// `why` a video could not be made, with the way out of the commonest case.
std::string with_remedy(std::string why, const VideoCommand& command) {
  if (!command.overwrite && why == command.file + " already exists") why += "; --overwrite replaces it";
  return why;
}

// The run, start to end, into the video opened before it. A run that
// cannot start ends the process, which takes the unfinished video with it.
void write_show(const RunOptions& options) {
  Run run;
  try {
    start_run(run, win::current_instance(), win::startup_show_command(), options);
  } catch (const ptc::DynamicError& error) {
    std::fprintf(stderr, "report-video: %s\n", error.what());
    end_process(1);
  }
  expect_video_frames(autoplay_once_frame_count(run.slides.table.count));
  while (advance_run(run)) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit then fails the write with its reason, which ends the
  // export as a full disk does, instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
  const VideoCommand command = read_video_command(argc, argv);
  switch (command.kind) {
    case VideoCommand::help:
      std::fputs(USAGE, stdout);
      std::fputs(HELP, stdout);
      return 0;
    case VideoCommand::version:
      std::printf("report-video %s\n", REPORT_VERSION);
      return 0;
    case VideoCommand::usage_error:
      std::fprintf(stderr, "report-video: %s\n%sTry 'report-video --help' for more.\n", command.error.c_str(), USAGE);
      return 2;
    case VideoCommand::write:
      break;
  }
  const std::string file = from_current_folder(command.file);

  RunOptions options;
  options.draw_pointer = false;
  options.autoplay_once = true;
  ShowRequest show{ShowRequest::play, command.folder, ""};
  if (!enter_requested_show(show, "report-video", options.show_name)) return 1;

  std::string why;
  const VideoSettings settings{command.width, command.height, command.overwrite, FADE_STEPS,
                               "report-video: interrupted; no video was written\n"};
  if (!begin_video_output(file, command.file, settings, &why)) {
    std::fprintf(stderr, "report-video: %s\n", with_remedy(why, command).c_str());
    return 1;
  }
  write_show(options);
  const long long frames = video_frames_written();
  if (!end_video_output(&why)) {
    std::fprintf(stderr, "report-video: %s\n", why.c_str());
    return 1;
  }
  std::printf("Wrote %s: %s of video at %d x %d%s.\n", command.file.c_str(), duration_text(frames).c_str(),
              command.width, command.height, file_size_text(file).c_str());
  return 0;
}
