// report-video run as a user runs it. Its videos are read back with
// libavformat and libavcodec and held against the screen model of a video
// run (no pointer, autoplay once): the frame count, chosen frames by PSNR,
// the facts a prober shows, the sound against libxmp's own render of the
// show's module. Then what a tool of its kind owes its user: an interrupt,
// an existing file, a folder that is no show, a bad photograph and a full
// disk each end it with the reason and leave no file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "own_show/expected_slides.h"
#include "support/decoded_video.h"
#include "support/output_folder.h"
#include "support/program_run.h"
#include "support/show_model.h"

namespace {

namespace fs = std::filesystem;

constexpr int PAIRS = 800;  // stereo samples a frame, at 48 kHz and 60 frames a second

// The video's frames by the rules: 300 intro frames, then the player, whose
// first slide stays 180 frames (its autoplay count starts with the first
// player frame), every later one 181, and the 8 fade frames at the end.
constexpr int PLAYER = 300;
constexpr int FIRST_STEP = PLAYER + 180;
constexpr int SLIDE_FRAMES = 181;
// The middle of the k-th slide shown (k from 2 on).
constexpr int middle_of_slide(int k) { return FIRST_STEP + (k - 2) * SLIDE_FRAMES + SLIDE_FRAMES / 2; }

fixture::ProgramOutcome report_video(const std::vector<std::string>& arguments, const std::string& folder,
                                     const std::vector<std::string>& env = {}) {
  return fixture::run_program_file(REPORT_VIDEO_BINARY, arguments, folder, env, 900);
}

// What the model presents for a video run of `slides` in `folder`: every
// frame counted, the ones numbered in `keep` (negative: from the end, -1 the
// last) kept.
struct ModelVideo {
  int frames = 0;
  std::map<int, model::Frame> kept;
};

ModelVideo model_video(const std::string& folder, std::vector<model::ShowSlide> slides, std::set<int> keep) {
  ModelVideo out;
  std::map<int, model::Frame> recent;  // the last frames, for the ones counted from the end
  model::ExpectedRun run(model::pictures_from(folder), std::move(slides), {}, model::RunSetup{false, true});
  for (const model::Frame* frame = run.next(); frame != nullptr; frame = run.next(), ++out.frames) {
    if (keep.count(out.frames) != 0) out.kept[out.frames] = *frame;
    recent[out.frames] = *frame;
    if (recent.size() > 10) recent.erase(recent.begin());
  }
  for (int n : keep)
    if (n < 0) out.kept[out.frames + n] = recent.at(out.frames + n);
  return out;
}

// Holds the video at `path` against the model's video run of `slides` in
// `folder`, at `width` x `height`: the frame count, the frames in `chosen`
// (negative: from the end) by PSNR, what a prober shows, and the sound.
void expect_video_of_show(const std::string& path, const std::string& folder, std::vector<model::ShowSlide> slides,
                          int width, int height, const std::set<int>& chosen) {
  const ModelVideo want = model_video(folder, std::move(slides), chosen);
  std::set<int> keep;
  for (const auto& kept : want.kept) keep.insert(kept.first);
  decoded::DecodedVideo video = decoded::decode_video(path, keep);
  ASSERT_EQ(video.error, "");

  const decoded::VideoFacts& f = video.facts;
  EXPECT_EQ(f.video_codec, "h264");
  EXPECT_EQ(f.video_profile, 100);  // High
  EXPECT_EQ(f.pixel_format, "yuv420p");
  EXPECT_EQ(f.width, width);
  EXPECT_EQ(f.height, height);
  EXPECT_EQ(f.frame_rate_num, 60 * f.frame_rate_den);
  EXPECT_EQ(f.audio_codec, "aac");
  EXPECT_EQ(f.audio_profile, 1);  // LC
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.sample_rate, 48000);
  EXPECT_TRUE(f.index_first);

  EXPECT_EQ(video.video_frames, want.frames);
  for (const auto& kept : want.kept) {
    ASSERT_EQ(video.frames.count(kept.first), 1u) << "frame " << kept.first;
    EXPECT_GE(decoded::psnr(video.frames[kept.first], decoded::expected_picture(kept.second, width, height)), 38.0)
        << "frame " << kept.first << " of " << want.frames;
  }

  // The sound: as long as the picture within one AAC frame; from the first
  // frame on the module as libxmp plays it; silent once the fade has ended.
  const std::size_t frame_samples = PAIRS * 2, picture_samples = std::size_t(want.frames) * frame_samples;
  EXPECT_LE(std::llabs(static_cast<long long>(video.sound.size() / 2) - want.frames * PAIRS), 1024);
  const std::vector<std::int16_t> module =
      decoded::module_sound(folder + "/musik/report.xm", std::size_t(PLAYER) * PAIRS);
  ASSERT_FALSE(module.empty());
  ASSERT_GE(video.sound.size(), module.size());
  EXPECT_GE(decoded::correlation(video.sound, module, module.size()), 0.95) << "the first 5 seconds";
  EXPECT_GT(decoded::loudness(video.sound, 0, module.size()), 0.01);
  EXPECT_LT(decoded::loudness(video.sound, picture_samples - 100, 100), 0.005) << "the fade's end";
  for (std::size_t i = picture_samples; i < video.sound.size(); ++i)
    ASSERT_LT(std::fabs(video.sound[i]), 0.005) << "sound after the last frame, at sample " << i;
}

// The frames the issue of a video names: the intro's first and 295th, the
// first player frame, the first frame after an autoplay step, the last.
const std::set<int> CHOSEN = {0, 294, PLAYER, FIRST_STEP, -1};

// A show folder with the built-in show's artwork (and music, unless
// `silent`) and `slides_txt` as its table, in `root`.
std::string make_show(const fixture::OutputFolder& root, const std::string& slides_txt, bool silent = false) {
  fs::path show = fs::path(root.path()) / "show";
  fs::create_directories(show);
  fs::create_directory_symlink(fs::path(VIDEO_SHOW_DIR) / "images", show / "images");
  if (!silent) fs::create_directory_symlink(fs::path(VIDEO_SHOW_DIR) / "musik", show / "musik");
  std::ofstream(show / "slides.txt", std::ios::binary) << slides_txt;
  return show.string();
}

// A slide table of one slide: the built-in show's first photograph.
std::string one_slide() { return "images/" + model::builtin_slides()[0].photo.substr(7) + "\n|ONE SLIDE|\n"; }

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// ---- the videos ----

// The built-in show at the default size: the whole of it, as the model says.
TEST(ReportVideo, TheBuiltInShowAt1920x1080IsTheModelsVideoRun) {
  fixture::OutputFolder out;
  fixture::ProgramOutcome run = report_video({"tidewire.mp4", VIDEO_SHOW_DIR}, out.path());
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.errors, "") << "not a terminal: no progress line";
  EXPECT_EQ(run.output.rfind("Wrote tidewire.mp4: 1:47.70 of video at 1920 x 1080, ", 0), 0u) << run.output;
  std::set<int> chosen = CHOSEN;
  chosen.insert(middle_of_slide(5));
  expect_video_of_show(out.file("tidewire.mp4"), VIDEO_SHOW_DIR, model::builtin_slides(), 1920, 1080, chosen);
  EXPECT_EQ(out.names(), std::vector<std::string>{"tidewire.mp4"});
}

// A show made with report-make, of 3 slides, at the two other sizes, the
// show folder found as the current folder.
TEST(ReportVideo, AnOwnShowOfThreeSlidesIsTheModelsVideoRunAtEachSize) {
  for (const char* size : {"1280x720", "640x480"}) {
    fixture::OutputFolder out;
    const std::string file = out.file("three.mp4");
    fixture::ProgramOutcome run = report_video({"--size", size, file}, THREE_SLIDE_SHOW);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    int width = 0, height = 0;
    std::sscanf(size, "%dx%d", &width, &height);
    std::set<int> chosen = CHOSEN;
    chosen.insert(middle_of_slide(3));
    expect_video_of_show(file, THREE_SLIDE_SHOW, own_show_fixture::expected_slides(3), width, height, chosen);
  }
}

// A show without its module: the video still has its sound track, silent,
// as long as the picture, so that every player and platform takes it.
TEST(ReportVideo, AShowWithoutMusicGetsASilentSoundTrack) {
  fixture::OutputFolder root;
  const std::string show = make_show(root, one_slide(), true);
  fixture::OutputFolder out;
  fixture::ProgramOutcome run = report_video({"--size", "640x480", "silent.mp4", show}, out.path());
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  decoded::DecodedVideo video = decoded::decode_video(out.file("silent.mp4"), {});
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.video_frames, PLAYER + SLIDE_FRAMES + 8);  // one slide: the intro, its interval, the fade
  EXPECT_EQ(video.facts.audio_codec, "aac");
  EXPECT_LE(std::llabs(static_cast<long long>(video.sound.size() / 2) - video.video_frames * PAIRS), 1024);
  for (float sample : video.sound) ASSERT_LT(std::fabs(sample), 1e-4);
}

// ---- the file appears whole or not at all ----

TEST(ReportVideo, AnInterruptLeavesNoFileAndSaysSo) {
  fixture::OutputFolder out;
  fixture::StartedProgram started(REPORT_VIDEO_BINARY, {"--size", "640x480", "show.mp4", VIDEO_SHOW_DIR}, out.path());
  // Interrupted once the part file has something in it.
  ASSERT_TRUE(out.wait_for_a_file_over(100000, std::chrono::seconds(120)));
  started.signal(SIGINT);
  fixture::ProgramOutcome run = started.wait();
  EXPECT_EQ(run.exit_code, 128 + SIGINT);
  EXPECT_EQ(run.errors, "report-video: interrupted; no video was written\n");
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(out.names().empty());
}

TEST(ReportVideo, AnExistingFileIsReplacedOnlyWithOverwrite) {
  fixture::OutputFolder out;
  std::ofstream(out.file("kept.mp4")) << "someone's file";
  fixture::ProgramOutcome refused = report_video({"--size", "640x480", "kept.mp4", THREE_SLIDE_SHOW}, out.path());
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.errors, "report-video: kept.mp4 already exists; --overwrite replaces it\n");
  EXPECT_EQ(file_text(out.file("kept.mp4")), "someone's file");
  EXPECT_EQ(out.names(), std::vector<std::string>{"kept.mp4"});

  fixture::ProgramOutcome replaced =
      report_video({"--overwrite", "--size=640x480", "kept.mp4", THREE_SLIDE_SHOW}, out.path());
  EXPECT_EQ(replaced.exit_code, 0) << replaced.errors;
  EXPECT_EQ(decoded::decode_video(out.file("kept.mp4"), {}).video_frames,
            model_video(THREE_SLIDE_SHOW, own_show_fixture::expected_slides(3), {}).frames);
  EXPECT_EQ(out.names(), std::vector<std::string>{"kept.mp4"});
}

// The player's own words for a folder it cannot play, and no file.
TEST(ReportVideo, AFolderThatIsNoShowGetsThePlayersMessage) {
  fixture::OutputFolder out;
  fs::create_directories(out.file("photos"));
  std::ofstream(out.file("a-file")) << "text";
  for (const char* folder : {"photos", "missing", "a-file"}) {
    fixture::ProgramOutcome player =
        fixture::run_program_file(REPORT_BINARY, {folder}, out.path(),
                                  {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"});
    fixture::ProgramOutcome video = report_video({"show.mp4", folder}, out.path());
    ASSERT_EQ(player.errors.rfind("report: ", 0), 0u) << player.errors;
    EXPECT_EQ(video.errors, "report-video: " + player.errors.substr(8)) << folder;
    EXPECT_EQ(video.exit_code, 1) << folder;
    EXPECT_EQ(video.exit_code, player.exit_code) << folder;
  }
  EXPECT_EQ(out.names(), (std::vector<std::string>{"a-file", "photos"}));
}

// A photograph that cannot be decoded, met at the first autoplay step: the
// JPEG reader's message, exit code 1, and the part file gone.
TEST(ReportVideo, APhotographThatCannotBeReadEndsItWithTheReasonAndNoFile) {
  fixture::OutputFolder root;
  const std::string show = make_show(root, one_slide() + "broken.jpg\n|SECOND|\n");
  std::ofstream(show + "/broken.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0", 4) << "not a JPEG";
  fixture::OutputFolder out;
  fixture::ProgramOutcome run = report_video({"--size", "640x480", "show.mp4", show}, out.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.errors.find("could not load image"), std::string::npos) << run.errors;
  EXPECT_TRUE(out.names().empty());
}

// A file size limit stands in for a full disk: the write fails, the reason is
// given, and nothing is left.
TEST(ReportVideo, AFullDiskEndsItWithTheReasonAndNoFile) {
  fixture::OutputFolder out;
  fixture::ProgramOutcome run =
      fixture::run_program_file("/bin/sh",
                                {"-c", "ulimit -f 2000 && exec \"$0\" --size 640x480 show.mp4 \"$1\"",
                                 REPORT_VIDEO_BINARY, VIDEO_SHOW_DIR},
                                out.path(), {}, 900);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors.rfind("report-video: cannot write show.mp4: ", 0), 0u) << run.errors;
  EXPECT_NE(run.errors.find("File too large"), std::string::npos) << run.errors;
  EXPECT_TRUE(out.names().empty());
}

// ---- the command line ----

TEST(ReportVideo, AWrongCommandLineGivesTheUsageAndExitCodeTwo) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no FILE to write"},
      {{"a.mp4", "show", "more"}, "FILE and one FOLDER at most"},
      {{"--bogus", "a.mp4"}, "unknown option --bogus"},
      {{"--size"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "1921x1080", "a.mp4"}, "--size 1921x1080: not an even size from 640x480 to 3840x2160"},
      {{"--size", "320x240", "a.mp4"}, "--size 320x240: not an even size from 640x480 to 3840x2160"},
      {{"--size", "1280x720x2", "a.mp4"}, "--size 1280x720x2: not an even size from 640x480 to 3840x2160"},
      {{""}, "an empty FILE"},
  };
  for (const auto& c : cases) {
    fixture::ProgramOutcome run = report_video(c.first, "/");
    EXPECT_EQ(run.exit_code, 2) << c.second;
    EXPECT_EQ(run.errors, "report-video: " + c.second +
                              "\nusage: report-video [--size WIDTHxHEIGHT] [--overwrite] FILE [FOLDER]\n"
                              "Try 'report-video --help' for more.\n");
    EXPECT_EQ(run.output, "");
  }
}

TEST(ReportVideo, HelpAndVersionGoToStandardOutput) {
  fixture::ProgramOutcome help = report_video({"--help"}, "/");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output.rfind("usage: report-video [--size WIDTHxHEIGHT] [--overwrite] FILE [FOLDER]\n", 0), 0u);
  EXPECT_EQ(help.errors, "");
  fixture::ProgramOutcome version = report_video({"--version"}, "/");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "report-video " REPORT_VERSION "\n");
}
