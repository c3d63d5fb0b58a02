// The video export against FFmpeg's own command on the same frames.
//
// Both sides get the built-in show's frames as the screen model draws them
// (the intro, then autoplay through every slide, then the fade; the pointer
// parked in the bottom-right corner) and the show's module as libxmp plays
// it, 800 samples a frame:
//   encoder   the frames and samples go to the video writer's encoder;
//   ffmpeg    the frames are converted to yuv420p by the same code and
//             written raw into a pipe to the `ffmpeg` command, which
//             encodes them with the same settings (the sound from a file
//             written before the clock starts).
// So both pay for drawing and converting alike; the difference is the
// encoding. Prints "key value" lines: the export's wall and CPU seconds,
// the file's size, the peak resident memory (of both processes on the
// ffmpeg side) and the resident memory at each tenth of the run. `draw`
// only draws and converts the frames, the part both sides share.
//   video_export_bench encoder|ffmpeg|draw OUT.mp4 WIDTHxHEIGHT SHOW_FOLDER
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xmp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/video/video_encoder.h"
#include "platform/video/video_picture.h"
#include "support/screen_model.h"
#include "support/show_model.h"

namespace {

constexpr int INTRO_FRAMES = 300, SLIDES = 34, AUTOPLAY_STEP = 181, FADE_FRAMES = 8;
constexpr int PAIRS = VIDEO_SAMPLES_PER_FRAME;

// The show's frames one by one: the intro, a play click on the first player
// frame (autoplay from there), the pointer parked where it hovers nothing,
// every slide for one autoplay step, and the fade.
class ShowFrames {
 public:
  // Every photograph is read before the first frame, so that the memory
  // of this side stays level and the encoder's shows.
  explicit ShowFrames(const std::string& folder) : screen_(preloaded(folder), model::builtin_slides()) {}
  static int count() { return INTRO_FRAMES + SLIDES * AUTOPLAY_STEP + FADE_FRAMES; }
  const model::Frame& next() {
    if (n_ < INTRO_FRAMES) {
      frame_ = screen_.intro_frame(n_);
    } else if (n_ < INTRO_FRAMES + SLIDES * AUTOPLAY_STEP) {
      int loop = n_ - INTRO_FRAMES;
      if (loop == 0) screen_.start(380, 240);
      bool on_play = loop == 0;
      screen_.step(on_play ? 380 : 629, on_play ? 240 : 460, on_play, false);
      frame_ = screen_.frame();
    } else {
      model::halve(frame_);
    }
    ++n_;
    return frame_;
  }

 private:
  static model::PictureSource preloaded(const std::string& folder) {
    model::PictureSource pictures = model::pictures_from(folder);
    for (const model::ShowSlide& slide : model::builtin_slides()) pictures(slide.photo);
    return pictures;
  }

  model::PlayerScreen screen_;
  model::Frame frame_;
  int n_ = 0;
};

// Frames into raw yuv420p as the encoder makes its pictures: only the part
// that changed is drawn again.
struct RawPictures {
  RawPictures(int width, int height)
      : picture(make_video_picture(width, height, VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT)),
        yuv(std::size_t(width) * height * 3 / 2),
        planes{{yuv.data(), yuv.data() + width * height, yuv.data() + width * height * 5 / 4},
               {width, width / 2, width / 2}} {
    clear_video_picture(picture, planes);
  }
  void draw(const model::Frame& frame) {
    FrameArea changed = previous.empty()
                            ? FrameArea{0, 0, VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT}
                            : changed_area(frame.data(), previous.data(), VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT);
    draw_video_picture(picture, frame.data(), changed, planes);
    previous = frame;
  }
  VideoPicture picture;
  std::vector<std::uint8_t> yuv;
  YuvPlanes planes;
  model::Frame previous;
};

std::vector<std::int16_t> module_sound(const std::string& folder, int frames) {
  std::vector<std::int16_t> out(std::size_t(frames) * PAIRS * 2, 0);
  xmp_context context = xmp_create_context();
  std::string module = folder + "/musik/report.xm";
  if (xmp_load_module(context, module.c_str()) == 0) {
    xmp_start_player(context, VIDEO_SAMPLE_RATE, 0);
    xmp_play_buffer(context, out.data(), static_cast<int>(out.size() * sizeof(std::int16_t)), 1);
    xmp_end_player(context);
    xmp_release_module(context);
  }
  xmp_free_context(context);
  return out;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpu_seconds(int who) {
  rusage usage = {};
  getrusage(who, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long resident_kb() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm != nullptr) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peak_kb(int who) {
  rusage usage = {};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

long long file_size(const std::string& path) {
  struct stat s = {};
  return stat(path.c_str(), &s) == 0 ? s.st_size : -1;
}

void note_resident(int n, int total) {
  if (n > 0 && n % (total / 10) == 0)
    std::printf("rss_kb_at_%d_percent %ld\n", 100 * n / (total / 10) / 10, resident_kb());
}

int export_with_encoder(const std::string& out, int width, int height, const std::string& folder) {
  ShowFrames frames(folder);
  const int total = ShowFrames::count();
  std::vector<std::int16_t> sound = module_sound(folder, total);
  std::string why;
  auto start = std::chrono::steady_clock::now();
  double cpu_start = cpu_seconds(RUSAGE_SELF);
  VideoEncoder* encoder = open_video_encoder(out, VideoSettings{width, height, true, FADE_FRAMES, ""}, &why);
  if (encoder == nullptr) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  for (int n = 0; n < total; ++n) {
    if (!encode_video_frame(encoder, frames.next().data(), sound.data() + std::size_t(n) * PAIRS * 2, &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      abandon_video(encoder);
      return 1;
    }
    note_resident(n, total);
  }
  if (!finish_video(encoder, &why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  std::printf("frames %d\nwall_s %.3f\ncpu_s %.3f\nsize_bytes %lld\npeak_rss_kb %ld\n", total, seconds_since(start),
              cpu_seconds(RUSAGE_SELF) - cpu_start, file_size(out), peak_kb(RUSAGE_SELF));
  return 0;
}

int export_with_ffmpeg(const std::string& out, int width, int height, const std::string& folder) {
  ShowFrames frames(folder);
  const int total = ShowFrames::count();
  std::vector<std::int16_t> sound = module_sound(folder, total);
  std::string sound_file = out + ".s16";
  std::FILE* raw = std::fopen(sound_file.c_str(), "wb");
  if (raw == nullptr || std::fwrite(sound.data(), sizeof(std::int16_t), sound.size(), raw) != sound.size()) return 1;
  std::fclose(raw);

  char size[32], fps[16], crf[16], keyint[16], bitrate[16];
  std::snprintf(size, sizeof size, "%dx%d", width, height);
  std::snprintf(fps, sizeof fps, "%d", VIDEO_FRAMES_PER_SECOND);
  std::snprintf(crf, sizeof crf, "%d", VIDEO_CRF);
  std::snprintf(keyint, sizeof keyint, "%d", VIDEO_KEYFRAME_INTERVAL);
  std::snprintf(bitrate, sizeof bitrate, "%d", VIDEO_AUDIO_BITRATE);
  const char* const command[] = {"ffmpeg",
                                 "-v",
                                 "error",
                                 "-y",
                                 "-f",
                                 "rawvideo",
                                 "-pix_fmt",
                                 "yuv420p",
                                 "-s",
                                 size,
                                 "-r",
                                 fps,
                                 "-i",
                                 "-",
                                 "-f",
                                 "s16le",
                                 "-ar",
                                 "48000",
                                 "-ac",
                                 "2",
                                 "-i",
                                 sound_file.c_str(),
                                 "-c:v",
                                 "libx264",
                                 "-preset",
                                 VIDEO_X264_PRESET,
                                 "-crf",
                                 crf,
                                 "-profile:v",
                                 "high",
                                 "-g",
                                 keyint,
                                 "-pix_fmt",
                                 "yuv420p",
                                 "-color_range",
                                 "tv",
                                 "-colorspace",
                                 "bt709",
                                 "-color_primaries",
                                 "bt709",
                                 "-color_trc",
                                 "bt709",
                                 "-c:a",
                                 "aac",
                                 "-b:a",
                                 bitrate,
                                 "-movflags",
                                 "+faststart",
                                 out.c_str(),
                                 nullptr};
  RawPictures raw_pictures(width, height);

  auto start = std::chrono::steady_clock::now();
  double cpu_start = cpu_seconds(RUSAGE_SELF);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return 1;
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[0], STDIN_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execvp(command[0], const_cast<char* const*>(command));
    _exit(127);
  }
  close(pipe_ends[0]);
  signal(SIGPIPE, SIG_IGN);
  const std::vector<std::uint8_t>& yuv = raw_pictures.yuv;
  for (int n = 0; n < total; ++n) {
    raw_pictures.draw(frames.next());
    for (std::size_t done = 0; done < yuv.size();) {
      ssize_t wrote = write(pipe_ends[1], yuv.data() + done, yuv.size() - done);
      if (wrote <= 0) {
        std::fprintf(stderr, "ffmpeg stopped reading\n");
        return 1;
      }
      done += std::size_t(wrote);
    }
    note_resident(n, total);
  }
  close(pipe_ends[1]);
  int status = 0;
  rusage child_usage = {};
  wait4(child, &status, 0, &child_usage);
  double wall = seconds_since(start);
  std::remove(sound_file.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "ffmpeg failed\n");
    return 1;
  }
  double child_cpu = double(child_usage.ru_utime.tv_sec + child_usage.ru_stime.tv_sec) +
                     double(child_usage.ru_utime.tv_usec + child_usage.ru_stime.tv_usec) / 1e6;
  std::printf("frames %d\nwall_s %.3f\ncpu_s %.3f\nsize_bytes %lld\npeak_rss_kb %ld\nffmpeg_peak_rss_kb %ld\n", total,
              wall, cpu_seconds(RUSAGE_SELF) - cpu_start + child_cpu, file_size(out), peak_kb(RUSAGE_SELF),
              child_usage.ru_maxrss);
  return 0;
}

// The frames drawn and converted, nothing encoded: what both sides share.
int draw_only(int width, int height, const std::string& folder) {
  ShowFrames frames(folder);
  const int total = ShowFrames::count();
  RawPictures raw_pictures(width, height);
  auto start = std::chrono::steady_clock::now();
  double cpu_start = cpu_seconds(RUSAGE_SELF);
  double drawing = 0;
  for (int n = 0; n < total; ++n) {
    auto before = std::chrono::steady_clock::now();
    const model::Frame& frame = frames.next();
    drawing += seconds_since(before);
    raw_pictures.draw(frame);
    note_resident(n, total);
  }
  std::printf("frames %d\nwall_s %.3f\ncpu_s %.3f\nmodel_s %.3f\n", total, seconds_since(start),
              cpu_seconds(RUSAGE_SELF) - cpu_start, drawing);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc != 5 || std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: video_export_bench encoder|ffmpeg|draw OUT.mp4 WIDTHxHEIGHT SHOW_FOLDER\n");
    return 2;
  }
  std::string mode = argv[1];
  if (mode == "encoder") return export_with_encoder(argv[2], width, height, argv[4]);
  if (mode == "ffmpeg") return export_with_ffmpeg(argv[2], width, height, argv[4]);
  if (mode == "draw") return draw_only(width, height, argv[4]);
  std::fprintf(stderr, "unknown mode %s\n", argv[1]);
  return 2;
}
