// The video writer's backend: the calls of platform/backend.h over the
// encoder. Time moves only when a frame is presented, one frame's length
// (1/60 s) each, so every frame the run presents is due at once and none is
// dropped, however long the encoder takes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_clock.h"
#include "platform/video/progress.h"
#include "platform/video/video_output.h"

namespace {

static_assert(VIDEO_SAMPLE_RATE == AUDIO_SAMPLE_RATE && AUDIO_CHANNELS == 2,
              "the music's feed gives what the encoder takes");
static_assert(VIDEO_FRAMES_PER_SECOND == frame_clock::FRAMES_PER_SECOND, "one video frame per presented frame");

struct VideoBackend {
  std::string path, name;  // the file, and as messages call it
  VideoEncoder* encoder = nullptr;
  AudioFeed feed = nullptr;
  long long presented = 0;
  long long now_ns = 0;
  bool progress_shown = false;
  ProgressLine progress{};
  std::vector<std::int16_t> samples;  // one frame's sound
};

VideoBackend video;

// When frame `n` starts: n / 60 s, exactly as the frame clock counts.
long long frame_start_ns(long long n) {
  return n / frame_clock::FRAMES_PER_SECOND * frame_clock::NS_PER_SECOND +
         n % frame_clock::FRAMES_PER_SECOND * frame_clock::NS_PER_SECOND / frame_clock::FRAMES_PER_SECOND;
}

// The encoder's message `why`, naming the file as the user did.
std::string in_users_words(std::string why) {
  std::size_t at = why.find(video.path);
  if (at != std::string::npos && !video.path.empty()) why.replace(at, video.path.size(), video.name);
  return why;
}

// A write that failed ends the process: the unfinished file goes, the reason stays.
[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "report-video: %s\n", in_users_words(why).c_str());
  backend_end_process(1);
}

}  // namespace

bool begin_video_output(const std::string& path, const std::string& name, const VideoSettings& settings,
                        std::string* why) {
  video = VideoBackend{};
  video.path = path;
  video.name = name;
  video.encoder = open_video_encoder(path, settings, why);
  video.samples.assign(static_cast<std::size_t>(VIDEO_SAMPLES_PER_FRAME) * AUDIO_CHANNELS, 0);
  if (video.encoder == nullptr) *why = in_users_words(*why);
  return video.encoder != nullptr;
}

void expect_video_frames(long long total) {
  video.progress = start_progress(total);
  video.progress_shown = true;
  show_progress(video.progress, video.presented);
}

bool end_video_output(std::string* why) {
  if (video.encoder == nullptr) {
    *why = "no video was begun";
    return false;
  }
  if (video.progress_shown) end_progress(video.progress);
  video.progress_shown = false;
  VideoEncoder* encoder = video.encoder;
  video.encoder = nullptr;
  if (finish_video(encoder, why)) return true;
  *why = in_users_words(*why);
  return false;
}

long long video_frames_written() { return video.presented; }

// ---- sound: pulled frame by frame in backend_present ----

bool backend_open_audio(AudioFeed feed) {
  video.feed = feed;
  return true;
}

void backend_close_audio() { video.feed = nullptr; }

// ---- the output: the encoder ----

bool backend_screen_size(int* width, int* height) {
  *width = VIDEO_FRAME_WIDTH;
  *height = VIDEO_FRAME_HEIGHT;
  return true;
}

bool backend_open_output(const OutputRequest&, OutputFailure* why) {
  if (video.encoder != nullptr) return true;
  std::snprintf(why->reason, sizeof why->reason, "no video file is open");
  return false;
}

DisplayTiming backend_start_output(const OutputMode&) { return DisplayTiming{frame_clock::FRAME_NS, false}; }

bool backend_present(const std::uint32_t* frame, FrameBand, long long deadline_ns) {
  if (video.encoder == nullptr) return false;
  const std::int16_t* samples = nullptr;
  if (video.feed != nullptr) {
    video.feed(video.samples.data(), VIDEO_SAMPLES_PER_FRAME);
    samples = video.samples.data();
  }
  std::string why;
  if (!encode_video_frame(video.encoder, frame, samples, &why)) fail(why);
  ++video.presented;
  video.now_ns = std::max(deadline_ns, frame_start_ns(video.presented));
  if (video.progress_shown) show_progress(video.progress, video.presented);
  return true;
}

void backend_close_output() {}

// ---- input: none ----

bool backend_poll_input(InputEvent*) { return false; }

bool backend_pointer(int*, int*) { return false; }

// ---- time: the frames presented ----

long long backend_now_ns() { return video.now_ns; }

void backend_wait_until(long long deadline_ns) {
  if (deadline_ns > video.now_ns) video.now_ns = deadline_ns;
}

// ---- the user and the process ----

void backend_show_message(const char* title, const char* text) { std::fprintf(stderr, "%s: %s\n", title, text); }

void backend_end_process(int exit_code) {
  // Whatever ends the process before the video is complete takes the file with it.
  if (video.encoder != nullptr) abandon_video(video.encoder);
  video.encoder = nullptr;
  std::fflush(stderr);
  std::fflush(stdout);
  std::exit(exit_code);
}
