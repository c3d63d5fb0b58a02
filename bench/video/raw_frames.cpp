// The ffmpeg side of the video benchmark (bench/video/run): report-video's
// own run, with the same run options and the same conversion into yuv420p
// pictures, on a backend that writes each picture raw into a pipe for the
// ffmpeg command instead of encoding it. The music's feed is pulled as
// report-video pulls it, 800 samples a frame, and dropped; ffmpeg takes the
// sound from a file this program renders before the clock starts.
//   report_video_raw frames WIDTHxHEIGHT FOLDER | ffmpeg -f rawvideo ... -i - ...
//   report_video_raw sound FOLDER OUT.s16     the module for the run's length
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/show_folder.h"
#include "platform/backend.h"
#include "platform/frame_clock.h"
#include "platform/video/video_encoder.h"
#include "platform/video/video_picture.h"
#include "player/slide_table.h"
#include "support/decoded_video.h"

namespace {

struct RawOutput {
  int width = 0, height = 0;
  VideoPicture picture{};
  std::vector<std::uint8_t> yuv;
  YuvPlanes planes{};
  std::vector<std::uint32_t> previous;
  AudioFeed feed = nullptr;
  std::vector<std::int16_t> samples;
  long long presented = 0;
  long long now_ns = 0;
};

RawOutput raw;

void begin_raw_output(int width, int height) {
  raw.width = width;
  raw.height = height;
  raw.picture = make_video_picture(width, height, VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT);
  raw.yuv.assign(std::size_t(width) * height * 3 / 2, 0);
  raw.planes = YuvPlanes{{raw.yuv.data(), raw.yuv.data() + width * height, raw.yuv.data() + width * height * 5 / 4},
                         {width, width / 2, width / 2}};
  clear_video_picture(raw.picture, raw.planes);
  raw.samples.assign(std::size_t(VIDEO_SAMPLES_PER_FRAME) * AUDIO_CHANNELS, 0);
}

// The picture of `frame`, redrawn where it changed, as the encoder does.
void write_picture(const std::uint32_t* frame) {
  const FrameArea changed = raw.previous.empty()
                                ? FrameArea{0, 0, VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT}
                                : changed_area(frame, raw.previous.data(), VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT);
  draw_video_picture(raw.picture, frame, changed, raw.planes);
  raw.previous.assign(frame, frame + VIDEO_FRAME_WIDTH * VIDEO_FRAME_HEIGHT);
  for (std::size_t done = 0; done < raw.yuv.size();) {
    ssize_t wrote = write(STDOUT_FILENO, raw.yuv.data() + done, raw.yuv.size() - done);
    if (wrote <= 0) {
      std::fprintf(stderr, "report_video_raw: the pipe closed\n");
      std::exit(1);
    }
    done += std::size_t(wrote);
  }
}

int render_sound(const std::string& folder, const std::string& out) {
  std::string name;
  if (!enter_requested_show(ShowRequest{ShowRequest::play, folder, ""}, "report_video_raw", name)) return 1;
  ShowSlides slides;
  build_slide_table(slides, name);
  const long long frames = autoplay_once_frame_count(slides.table.count);
  const std::vector<std::int16_t> sound = decoded::module_sound("musik/report.xm", std::size_t(frames) * 800);
  std::FILE* file = std::fopen(out.c_str(), "wb");
  if (file == nullptr || std::fwrite(sound.data(), sizeof(std::int16_t), sound.size(), file) != sound.size()) return 1;
  std::fclose(file);
  std::printf("frames %lld\n", frames);
  return 0;
}

}  // namespace

// ---- the backend: report-video's, but for where the pictures go ----

bool backend_open_audio(AudioFeed feed) {
  raw.feed = feed;
  return true;
}
void backend_close_audio() { raw.feed = nullptr; }
bool backend_screen_size(int* width, int* height) {
  *width = VIDEO_FRAME_WIDTH;
  *height = VIDEO_FRAME_HEIGHT;
  return true;
}
bool backend_open_output(const OutputRequest&, OutputFailure*) { return true; }
DisplayTiming backend_start_output(const OutputMode&) { return DisplayTiming{frame_clock::FRAME_NS, false}; }
bool backend_present(const std::uint32_t* frame, FrameBand, long long deadline_ns) {
  if (raw.feed != nullptr) raw.feed(raw.samples.data(), VIDEO_SAMPLES_PER_FRAME);
  write_picture(frame);
  ++raw.presented;
  raw.now_ns = std::max(deadline_ns, raw.presented * frame_clock::NS_PER_SECOND / frame_clock::FRAMES_PER_SECOND);
  return true;
}
void backend_close_output() {}
bool backend_poll_input(InputEvent*) { return false; }
bool backend_pointer(int*, int*) { return false; }
long long backend_now_ns() { return raw.now_ns; }
void backend_wait_until(long long deadline_ns) { raw.now_ns = std::max(raw.now_ns, deadline_ns); }
void backend_show_message(const char* title, const char* text) { std::fprintf(stderr, "%s: %s\n", title, text); }
void backend_end_process(int exit_code) {
  std::fflush(stderr);
  std::exit(exit_code);
}

int main(int argc, char** argv) {
  int width = 0, height = 0;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "sound" && argc == 4) return render_sound(argv[2], argv[3]);
  if (mode != "frames" || argc != 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: report_video_raw frames WIDTHxHEIGHT FOLDER | report_video_raw sound FOLDER OUT\n");
    return 2;
  }
  RunOptions options;
  options.draw_pointer = false;
  options.autoplay_once = true;
  if (!enter_requested_show(ShowRequest{ShowRequest::play, argv[3], ""}, "report_video_raw", options.show_name))
    return 1;
  begin_raw_output(width, height);
  Run run;
  return run_program(run, win::current_instance(), win::startup_show_command(), options);
}
