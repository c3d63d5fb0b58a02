// The encoder, judged by reading its files back with libavformat and
// libavcodec: what a prober reports, the pictures against the frames given
// (PSNR), the sound against the samples given, and that a file appears only
// when complete: never over an existing one unasked, never half-written
// after a failure, a full disk or an interrupt.
#include "platform/video/video_encoder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/video/progress.h"
#include "support/decoded_video.h"
#include "support/output_folder.h"
#include "support/screen_model.h"
#include "support/show_model.h"

namespace {

using Frame = std::vector<std::uint32_t>;
constexpr int FW = VIDEO_FRAME_WIDTH, FH = VIDEO_FRAME_HEIGHT;
constexpr int PAIRS = VIDEO_SAMPLES_PER_FRAME;
constexpr int FADE = 8;

using Folder = fixture::OutputFolder;

VideoSettings settings(int width, int height, bool overwrite = false) {
  return VideoSettings{width, height, overwrite, FADE, "interrupted: no video written\n"};
}

// The built-in show's artwork, read once for all tests.
model::PlayerScreen show_screen() {
  static const model::PictureSource pictures = model::pictures_from(VIDEO_SHOW_DIR);
  return model::PlayerScreen(pictures, model::builtin_slides());
}

// One-pixel lines as an interface draws them: a grid of thin rules, boxes
// with one-pixel borders in several colours, and diagonals.
Frame line_frame() {
  Frame f(std::size_t(FW) * FH, 0x203048);
  for (int y = 0; y < FH; ++y)
    for (int x = 0; x < FW; ++x) {
      std::uint32_t& p = f[std::size_t(y) * FW + x];
      if (x % 16 == 0 || y % 16 == 0) p = 0xC0C8D0;
      int bx = x % 80, by = y % 60;
      if ((bx == 20 || bx == 59) && by >= 20 && by < 40) p = 0xFFE040;
      if ((by == 20 || by == 39) && bx >= 20 && bx < 60) p = 0xE03020;
      if (x == y || x == 2 * y || x + y == FW - 1) p = 0xFFFFFF;
    }
  return f;
}

Frame noise_frame(unsigned seed) {
  std::mt19937 random(seed);
  Frame f(std::size_t(FW) * FH);
  for (auto& p : f) p = random() & 0xFFFFFFu;
  return f;
}

// Writes `frames` (each with its sound, or silence) to `path`; "" or why not.
std::string write_video(const std::string& path, const VideoSettings& s, const std::vector<const Frame*>& frames,
                        const std::vector<std::int16_t>* sound = nullptr) {
  std::string why;
  VideoEncoder* encoder = open_video_encoder(path, s, &why);
  if (encoder == nullptr) return why;
  for (std::size_t n = 0; n < frames.size(); ++n) {
    const std::int16_t* samples = sound != nullptr ? sound->data() + n * PAIRS * 2 : nullptr;
    if (!encode_video_frame(encoder, frames[n]->data(), samples, &why)) {
      abandon_video(encoder);
      return why;
    }
  }
  return finish_video(encoder, &why) ? "" : why;
}

// The show's module as libxmp plays it, `frames` frames' worth at 48 kHz.
std::vector<std::int16_t> module_sound(int frames) {
  std::vector<std::int16_t> sound =
      decoded::module_sound(std::string(VIDEO_SHOW_DIR) + "/musik/report.xm", std::size_t(frames) * PAIRS);
  EXPECT_FALSE(sound.empty());
  return sound;
}

// ---- what the file is ----

struct SizeCase {
  int width, height;
};

class EachSize : public ::testing::TestWithParam<SizeCase> {};

// A short show: the intro's first and 295th frames, the first player frame
// (the font in its captions), the frame after a slide change, and one-pixel lines; each is held a
// while, and the frames checked are the first of each (the hardest: all new)
// and one held a while.
TEST_P(EachSize, ProbesAsH264HighAndAacLcWithTheIndexFirstAndKeepsThePictures) {
  const SizeCase size = GetParam();
  model::PlayerScreen screen = show_screen();
  const Frame intro_first = screen.intro_frame(0), intro_dark = screen.intro_frame(294);
  screen.start(600, 20);
  const Frame player = screen.frame();
  screen.step(380, 340, true, false);  // a click on fwd: slide 33
  const Frame stepped = screen.frame();
  const Frame lines = line_frame();
  struct Held {
    const Frame* frame;
    int count;
  };
  const Held held[] = {{&intro_first, 20}, {&intro_dark, 5}, {&player, 20}, {&stepped, 20}, {&lines, 20}};
  std::vector<const Frame*> frames;
  for (const Held& h : held) frames.insert(frames.end(), h.count, h.frame);
  const std::set<int> checked = {0, 15, 20, 25, 40, 45, 60, 65, 80};

  Folder folder;
  std::string path = folder.file("show.mp4");
  ASSERT_EQ(write_video(path, settings(size.width, size.height), frames), "");
  decoded::DecodedVideo video = decoded::decode_video(path, checked);
  ASSERT_EQ(video.error, "");

  const decoded::VideoFacts& f = video.facts;
  EXPECT_EQ(f.video_codec, "h264");
  EXPECT_EQ(f.video_profile, 100);  // High
  EXPECT_EQ(f.pixel_format, "yuv420p");
  EXPECT_EQ(f.width, size.width);
  EXPECT_EQ(f.height, size.height);
  EXPECT_EQ(f.frame_rate_num, 60 * f.frame_rate_den);
  EXPECT_EQ(f.audio_codec, "aac");
  EXPECT_EQ(f.audio_profile, 1);  // LC
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.sample_rate, 48000);
  EXPECT_TRUE(f.index_first);
  EXPECT_EQ(video.video_frames, static_cast<long long>(frames.size()));
  long long pairs = static_cast<long long>(video.sound.size() / 2);
  EXPECT_LE(std::llabs(pairs - static_cast<long long>(frames.size()) * PAIRS), 1024) << pairs;

  for (int n : checked) {
    ASSERT_EQ(video.frames.count(n), 1u) << n;
    double db =
        decoded::psnr(video.frames[n], decoded::expected_picture(*frames[std::size_t(n)], size.width, size.height));
    EXPECT_GE(db, 38.0) << "frame " << n << " at " << size.width << " x " << size.height;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EachSize,
                         ::testing::Values(SizeCase{1920, 1080}, SizeCase{1280, 720}, SizeCase{640, 480}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// ---- the sound ----

TEST(VideoSound, FollowsTheSamplesGivenAndFadesToSilenceWithTheLastFrames) {
  constexpr int FRAMES = 300;
  const std::vector<std::int16_t> sound = module_sound(FRAMES);
  model::PlayerScreen screen = show_screen();
  const Frame logo = screen.intro_frame(0);
  Folder folder;
  std::string path = folder.file("sound.mp4");
  ASSERT_EQ(write_video(path, settings(640, 480), std::vector<const Frame*>(FRAMES, &logo), &sound), "");
  decoded::DecodedVideo video = decoded::decode_video(path, {});
  ASSERT_EQ(video.error, "");
  ASSERT_GE(video.sound.size(), std::size_t(FRAMES - 1) * PAIRS * 2);

  // Before the fade: the samples given, in step (nothing shifted by the
  // encoder's start-up delay).
  const std::size_t before_fade = std::size_t(FRAMES - FADE) * PAIRS * 2;
  EXPECT_GE(decoded::correlation(video.sound, sound, before_fade), 0.95);

  // The fade: the last frame is far quieter than the frames before the fade,
  // and the very end is silent.
  const std::size_t frame_samples = PAIRS * 2;
  double full = decoded::loudness(video.sound, before_fade - 8 * frame_samples, 8 * frame_samples);
  ASSERT_GT(full, 0.01) << "the module is not silent there";
  EXPECT_LT(decoded::loudness(video.sound, std::size_t(FRAMES - 1) * frame_samples, frame_samples), full / 8);
  EXPECT_LT(decoded::loudness(video.sound, std::size_t(FRAMES) * frame_samples - 100, 100), 0.005);
  for (std::size_t i = std::size_t(FRAMES) * frame_samples; i < video.sound.size(); ++i)
    ASSERT_LT(std::fabs(video.sound[i]), 0.005) << "sound after the last frame, at sample " << i;
}

TEST(VideoSound, AShowWithoutMusicHasASilentTrackAsLongAsThePicture) {
  constexpr int FRAMES = 120;
  const Frame frame = line_frame();
  Folder folder;
  std::string path = folder.file("silent.mp4");
  ASSERT_EQ(write_video(path, settings(640, 480), std::vector<const Frame*>(FRAMES, &frame)), "");
  decoded::DecodedVideo video = decoded::decode_video(path, {});
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.facts.audio_codec, "aac");
  EXPECT_LE(std::llabs(static_cast<long long>(video.sound.size() / 2) - FRAMES * PAIRS), 1024);
  for (float s : video.sound) ASSERT_LT(std::fabs(s), 1e-4);
}

// ---- the file appears whole or not at all ----

TEST(VideoFile, AnExistingFileIsReplacedOnlyWhenAsked) {
  Folder folder;
  std::string path = folder.file("kept.mp4");
  std::ofstream(path) << "someone's file";
  const Frame frame = line_frame();
  std::string why = write_video(path, settings(640, 480), {&frame, &frame});
  EXPECT_NE(why.find("already exists"), std::string::npos) << why;
  std::ifstream kept(path);
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "someone's file");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.mp4"});

  ASSERT_EQ(write_video(path, settings(640, 480, true), {&frame, &frame}), "");
  EXPECT_EQ(decoded::decode_video(path, {}).video_frames, 2);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.mp4"});
}

TEST(VideoFile, APathThatCannotBeWrittenIsRefusedAtOnce) {
  Folder folder;
  mkdir(folder.file("a_folder").c_str(), 0755);
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {folder.file("a_folder"), "is a folder"},
      {folder.file("a_folder/"), "names no file"},
      {folder.file("missing/show.mp4"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string why;
    VideoEncoder* encoder = open_video_encoder(c.path, settings(640, 480), &why);
    EXPECT_EQ(encoder, nullptr) << c.path;
    if (encoder != nullptr) abandon_video(encoder);
    EXPECT_NE(why.find(c.says), std::string::npos) << c.path << ": " << why;
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{"a_folder"});
}

TEST(VideoFile, WhileWritingOnlyAHiddenPartFileExistsAndAbandoningRemovesIt) {
  Folder folder;
  std::string why;
  VideoEncoder* encoder = open_video_encoder(folder.file("show.mp4"), settings(640, 480), &why);
  ASSERT_NE(encoder, nullptr) << why;
  const Frame frame = noise_frame(1);
  for (int n = 0; n < 10; ++n) ASSERT_TRUE(encode_video_frame(encoder, frame.data(), nullptr, &why)) << why;
  std::vector<std::string> names = folder.names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind(".show.mp4-", 0), 0u) << names[0];
  EXPECT_EQ(names[0].substr(names[0].size() - 5), ".part") << names[0];
  abandon_video(encoder);
  EXPECT_TRUE(folder.names().empty());
}

// Runs `work` in a child process; its exit status.
int in_child(const std::function<int()>& work) {
  pid_t child = fork();
  if (child == 0) _exit(work());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(VideoFile, AFullDiskEndsTheVideoWithAReasonAndLeavesNothing) {
  Folder folder;
  std::string path = folder.file("show.mp4");
  // The file size limit stands in for a full disk: writes past it fail.
  int status = in_child([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    VideoEncoder* encoder = open_video_encoder(path, settings(640, 480), &why);
    if (encoder == nullptr) return 10;
    for (unsigned n = 0; n < 200; ++n) {
      Frame frame = noise_frame(n);
      if (!encode_video_frame(encoder, frame.data(), nullptr, &why)) {
        abandon_video(encoder);
        return why.find("cannot write") != std::string::npos ? 0 : 11;
      }
    }
    // Or the failure shows when the rest is written.
    if (finish_video(encoder, &why)) return 12;
    return why.find("cannot write") != std::string::npos ? 0 : 13;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(folder.names().empty());
}

TEST(VideoFile, AnInterruptRemovesThePartFileSaysWhyAndEndsByTheSignal) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    Folder folder;
    std::string path = folder.file("show.mp4");
    int note[2];
    ASSERT_EQ(pipe(note), 0);
    pid_t child = fork();
    if (child == 0) {
      dup2(note[1], STDERR_FILENO);
      std::string why;
      VideoEncoder* encoder = open_video_encoder(path, settings(640, 480), &why);
      if (encoder == nullptr) _exit(10);
      for (unsigned n = 0;; ++n) {
        Frame frame = noise_frame(n);
        if (!encode_video_frame(encoder, frame.data(), nullptr, &why)) _exit(11);
      }
    }
    close(note[1]);
    // Interrupted once the part file has something in it.
    bool writing = folder.wait_for_a_file_over(100000, std::chrono::seconds(60));
    kill(child, signal_number);
    int status = 0;
    waitpid(child, &status, 0);
    char text[256] = {};
    ssize_t got = read(note[0], text, sizeof text - 1);
    close(note[0]);
    EXPECT_TRUE(writing);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_TRUE(folder.names().empty());
    EXPECT_NE(std::string(text, got > 0 ? std::size_t(got) : 0).find("interrupted: no video written"),
              std::string::npos);
  }
}

// ---- the progress line ----

TEST(VideoProgress, TheLineShowsPercentSpeedAndTimeLeft) {
  struct Case {
    long long done, total;
    double seconds;
    std::string line;
  };
  const Case cases[] = {
      {0, 600, 0, "[..............................]   0 %"},
      {150, 600, 2.5, "[#######.......................]  25 %  60 fps  0:08 left"},
      {4500, 6000, 30, "[######################........]  75 %  150 fps  0:10 left"},
      {600, 600, 4, "[##############################] 100 %  150 fps  0:00 left"},
      {100, 7300, 1, "[..............................]   1 %  100 fps  1:12 left"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_progress(c.done, c.total, c.seconds), c.line);
}

}  // namespace
