// The real-window measurements, under a private Xvfb: the real `report` and
// the bare SDL2 reference (bare_sdl), both with the measuring shim preloaded.
// Prints one "key value" line per figure; bench/run turns them into goals.
//
// Usage: xbench BUILD_DIR [REPETITIONS [AUTOPLAY_SECONDS]]
//   BUILD_DIR holds report, show/ and bench/x/ (bare_sdl, present_harness,
//   libpresent_shim.so). AUTOPLAY_SECONDS (20) is the length of the steady
//   playback window; a long one makes this the soak run.
//   XBENCH_SCREEN=WIDTHxHEIGHT@HZ gives the screen a RandR mode (640x480@60);
//   XBENCH_ONLY_PLAYBACK=1 skips the present and start-up figures;
//   XBENCH_OWN_SHOW_STARTUP=FOLDER measures only the start-up of
//   `report FOLDER` beside the built-in show's (bench/maker/run);
//   XBENCH_PROGRAM=PATH measures that `report` (another build's) instead;
//   XBENCH_KEEP_NOTES=FILE appends the measuring shim's notes there;
//   REPORT_RENDERER picks the program's path and the bare loop's beside it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sharp_scale.h"
#include "support/xrandr_mode.h"
#include "support/xvfb.h"

namespace {

// The program's pace: 60 frames a second, whatever the screen's refresh rate.
constexpr double PERIOD_NS = 1e9 / 60.0;
// Where the pointer clicks play, and where it rests during playback (no
// zone), in frame pixels.
constexpr int PLAY_X = 385, PLAY_Y = 240;
constexpr int REST_X = 250, REST_Y = 60;

std::string build_dir;
std::string display;
// The screen: 640 x 480 unless XBENCH_SCREEN gives WIDTHxHEIGHT@HZ (a RandR mode).
int screen_width = 640, screen_height = 480;
double screen_hz = 60;

// A frame pixel's centre on the screen, where the program's picture lies.
std::string screen_point(int x, int y) {
  PictureRect p = fit_picture(screen_width, screen_height, 640, 480);
  return std::to_string(p.x + (2 * x + 1) * p.width / 1280) + " " + std::to_string(p.y + (2 * y + 1) * p.height / 960);
}

long long now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000ll + t.tv_nsec;
}

void sleep_s(double seconds) {
  timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
  while (nanosleep(&t, &t) != 0) {
  }
}

double median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  std::size_t index = static_cast<std::size_t>(std::ceil(p * values.size())) - 1;
  return values[std::min(index, values.size() - 1)];
}

void put(const char* key, double value) {
  std::printf("%s %.4f\n", key, value);
  std::fflush(stdout);
}

// ---- processes ----

struct Child {
  pid_t pid = -1;
  long long started_ns = 0;
  std::string log;     // the shim's notes
  std::string output;  // standard output
};

Child spawn(const std::vector<std::string>& argv, const std::string& folder, const std::vector<std::string>& env) {
  static int serial = 0;
  Child child;
  std::string base = "/tmp/report-xbench-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  child.log = base + ".log";
  child.output = base + ".out";
  unlink(child.log.c_str());
  unlink((child.log + ".first").c_str());
  child.started_ns = now_ns();
  child.pid = fork();
  if (child.pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("REPORT_BENCH_LOG", child.log.c_str(), 1);
    setenv("LD_PRELOAD", (build_dir + "/bench/x/libpresent_shim.so").c_str(), 1);
    for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
    if (chdir(folder.c_str()) != 0) _exit(126);
    int out = open(child.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(out, 1);
    dup2(null_fd, 2);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return child;
}

// Waits up to `seconds` for the child's end; kills it when it does not end.
void finish(Child& child, double seconds) {
  long long end = now_ns() + static_cast<long long>(seconds * 1e9);
  while (now_ns() < end) {
    if (waitpid(child.pid, nullptr, WNOHANG) == child.pid) return;
    sleep_s(0.02);
  }
  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
}

void clean(const Child& child) {
  unlink(child.log.c_str());
  unlink((child.log + ".first").c_str());
  unlink(child.output.c_str());
}

std::string read_text(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// "cpu_us_per_frame N" from a child's output.
double reported_cpu(const Child& child) {
  std::string text = read_text(child.output);
  std::size_t at = text.find("cpu_us_per_frame ");
  return at == std::string::npos ? NAN : std::atof(text.c_str() + at + 17);
}

// The first present's time, once the shim has written it.
long long wait_first_present(const Child& child, double seconds) {
  long long end = now_ns() + static_cast<long long>(seconds * 1e9);
  while (now_ns() < end) {
    std::string text = read_text(child.log + ".first");
    if (!text.empty() && text.back() == '\n') return std::atoll(text.c_str());
    sleep_s(0.005);
  }
  return -1;
}

// CPU time of every thread of a process so far, or of those whose name
// starts with `name_prefix`, from the scheduler (ns).
double process_cpu_ns(pid_t pid, const std::string& name_prefix = "") {
  double total = 0;
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::string name;
      std::ifstream(tasks + "/" + entry->d_name + "/comm") >> name;
      if (name.compare(0, name_prefix.size(), name_prefix) != 0) continue;
      std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
      double ns = 0;
      if (stat >> ns) total += ns;
    }
    closedir(dir);
  }
  return total;
}

double status_kb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, std::strlen(field), field) == 0) return std::atof(line.c_str() + std::strlen(field));
  return NAN;
}

void xdotool(const std::string& arguments) {
  std::string command = "DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "xdotool %s failed\n", arguments.c_str());
}

// ---- the shim's notes ----

struct Note {
  char kind;
  long long ns;
  long long value;   // P: heap allocations on the main thread since the last present; S: the deadline
  long long detail;  // P: the rows sent, in thousandths of the target's height; S: when the sleep was called
};

std::vector<Note> read_notes(const std::string& path) {
  std::vector<Note> notes;
  std::ifstream file(path);
  Note note;
  while (file >> note.kind >> note.ns >> note.value >> note.detail) notes.push_back(note);
  if (const char* kept = std::getenv("XBENCH_KEEP_NOTES")) {
    std::ofstream copy(kept, std::ios::app);
    copy << std::ifstream(path).rdbuf();
  }
  return notes;
}

// ---- the measurements ----

std::string tool(const char* name) { return build_dir + "/bench/x/" + name; }
std::string show() { return build_dir + "/show"; }
// The program measured: the build's own, or XBENCH_PROGRAM (another build's, for a before and after).
std::string measured_program() {
  const char* other = std::getenv("XBENCH_PROGRAM");
  return other != nullptr && *other != '\0' ? other : build_dir + "/report";
}

// present_frame on the real backend beside the bare program on each path,
// interleaved, CPU of the whole process per frame.
void measure_present(int repetitions) {
  const char* paths[] = {"surface", "software", "accelerated"};
  std::vector<double> program, bare[3];
  for (int r = 0; r < repetitions; ++r) {
    Child harness = spawn({tool("present_harness"), "210"}, show(), {});
    finish(harness, 30);
    program.push_back(reported_cpu(harness));
    clean(harness);
    for (int p = 0; p < 3; ++p) {
      Child reference = spawn({tool("bare_sdl"), paths[p], "210"}, show(), {});
      finish(reference, 30);
      bare[p].push_back(reported_cpu(reference));
      clean(reference);
    }
  }
  put("present_cpu_us_report", median(program));
  double cheapest = INFINITY;
  for (int p = 0; p < 3; ++p) {
    double m = median(bare[p]);
    put((std::string("present_cpu_us_bare_") + paths[p]).c_str(), m);
    cheapest = std::min(cheapest, m);
  }
  put("present_cpu_us_bare_cheapest", cheapest);
}

// Exec to the first frame shown: report (first intro frame) and the bare
// program on the window-surface path (first present).
void measure_startup(int repetitions) {
  std::vector<double> program, bare;
  for (int r = 0; r < repetitions; ++r) {
    Child run = spawn({measured_program()}, show(), {"SDL_AUDIODRIVER=dummy"});
    long long first = wait_first_present(run, 20);
    if (first > 0) program.push_back((first - run.started_ns) / 1e6);
    kill(run.pid, SIGKILL);
    finish(run, 5);
    clean(run);
    Child reference = spawn({tool("bare_sdl"), "surface", "1"}, show(), {});
    first = wait_first_present(reference, 20);
    if (first > 0) bare.push_back((first - reference.started_ns) / 1e6);
    finish(reference, 10);
    clean(reference);
  }
  put("startup_ms_report", median(program));
  put("startup_ms_bare_sdl", median(bare));
}

// Exec to the first frame shown, for `report OWN_SHOW` started in another
// folder (a show of one's own, its table read from slides.txt and each
// photograph looked for) beside `report` in the built-in show's folder,
// interleaved.
void measure_startup_own_show(int repetitions, const std::string& own_show) {
  std::vector<double> builtin, own;
  for (int r = 0; r < repetitions; ++r) {
    const std::pair<std::vector<std::string>, std::string> runs[] = {{{build_dir + "/report"}, show()},
                                                                     {{build_dir + "/report", own_show}, "/"}};
    for (const auto& run_of : runs) {
      Child run = spawn(run_of.first, run_of.second, {"SDL_AUDIODRIVER=dummy"});
      long long first = wait_first_present(run, 20);
      if (first > 0) (run_of.first.size() == 1 ? builtin : own).push_back((first - run.started_ns) / 1e6);
      kill(run.pid, SIGKILL);
      finish(run, 5);
      clean(run);
    }
  }
  put("startup_ms_builtin_show", median(builtin));
  put("startup_ms_own_show", median(own));
}

// The frame each present belongs to: the number of paced sleeps before it.
struct Frames {
  std::vector<long long> ends;                  // each frame's end (its paced sleep's return)
  std::vector<long long> deadlines;             // each frame's deadline (what its sleep waited for)
  std::vector<std::pair<long, Note>> presents;  // paced sleeps before it, note
};

Frames frames_of(const std::vector<Note>& notes) {
  Frames frames;
  for (const Note& note : notes) {
    if (note.kind == 'S') frames.ends.push_back(note.ns), frames.deadlines.push_back(note.value);
    if (note.kind == 'P') frames.presents.push_back({static_cast<long>(frames.ends.size()), note});
  }
  return frames;
}

// The intro: from its first frame's present to the first player frame's,
// 300 frames on. Intro frames that change nothing present nothing, but the
// first and the player's first always send a picture. Beside it, the time
// the clock kept for those 300 frames (their sleeps to the deadline).
void measure_intro(const Frames& frames) {
  constexpr long INTRO_FRAMES = 300;
  double shown = NAN, paced = NAN;
  if (!frames.presents.empty()) {
    const auto& first = frames.presents.front();
    for (const auto& present : frames.presents)
      if (present.first == first.first + INTRO_FRAMES) {
        shown = (present.second.ns - first.second.ns) / 1e9;
        break;
      }
    std::size_t from = static_cast<std::size_t>(first.first) - 1, to = from + INTRO_FRAMES;
    if (first.first >= 1 && to < frames.ends.size()) paced = (frames.ends[to] - frames.ends[from]) / 1e9;
  }
  put("intro_seconds", shown);
  put("intro_paced_seconds", paced);
}

// Where the presents return in [t0, t1]: their mean pace per frame, and how
// far each lands from its frame's deadline (the end of the sleep before it),
// in refreshes of the screen. With vertical sync a frame goes out on the
// first refresh after its deadline: less than one refresh late, so two
// frames in a row are 2 or 3 refreshes apart at 144 Hz.
void measure_presents(const Frames& frames, long long t0, long long t1) {
  const double refresh_ns = 1e9 / screen_hz;
  std::vector<double> lags, intervals;
  long long first_ns = -1, last_ns = -1;
  long first_frame = 0, last_frame = 0;
  for (const auto& present : frames.presents) {
    if (present.second.ns < t0 || present.second.ns > t1 || present.first < 1) continue;
    lags.push_back((present.second.ns - frames.ends[present.first - 1]) / refresh_ns);
    if (first_ns < 0) {
      first_ns = present.second.ns;
      first_frame = present.first;
    }
    last_ns = present.second.ns;
    last_frame = present.first;
  }
  // Presents of consecutive frames over the whole run: most frames of the
  // player change only the logo, every fourth frame, but the intro's fade,
  // the first player frame and the closing fade present frame after frame.
  for (std::size_t i = 1; i < frames.presents.size(); ++i)
    if (frames.presents[i].first == frames.presents[i - 1].first + 1)
      intervals.push_back((frames.presents[i].second.ns - frames.presents[i - 1].second.ns) / refresh_ns);
  // A frame that changes after a run of frames that sent nothing (the logo
  // moves on every fourth frame): how long after its own deadline it
  // reached the screen. Within one period of the pace it went out in its
  // own frame, not with the next.
  std::vector<double> after_still;
  for (std::size_t i = 1; i < frames.presents.size(); ++i) {
    const auto& present = frames.presents[i];
    if (present.second.ns < t0 || present.second.ns > t1 || present.first < 1) continue;
    if (present.first - frames.presents[i - 1].first < 4) continue;  // three still frames or more
    after_still.push_back((present.second.ns - frames.deadlines[present.first - 1]) / PERIOD_NS);
  }
  put("playback_change_after_still_count", static_cast<double>(after_still.size()));
  put("playback_change_after_still_lag_median_periods", median(after_still));
  put("playback_change_after_still_lag_max_periods",
      after_still.empty() ? NAN : *std::max_element(after_still.begin(), after_still.end()));
  put("playback_present_pace_periods",
      last_frame > first_frame ? (last_ns - first_ns) / PERIOD_NS / (last_frame - first_frame) : NAN);
  put("playback_present_lag_max_refreshes", lags.empty() ? NAN : *std::max_element(lags.begin(), lags.end()));
  put("playback_present_lag_p99_refreshes", percentile(lags, 0.99));
  put("playback_present_lag_median_refreshes", median(lags));
  put("playback_consecutive_presents", static_cast<double>(intervals.size()));
  put("playback_consecutive_interval_min_refreshes",
      intervals.empty() ? NAN : *std::min_element(intervals.begin(), intervals.end()));
  put("playback_consecutive_interval_max_refreshes",
      intervals.empty() ? NAN : *std::max_element(intervals.begin(), intervals.end()));
}

// The thread SDL plays the music on (its audio device's), which the bare
// loop has none of.
const char* const MUSIC_THREAD = "SDLAudio";

// The real program from start to Escape: the intro's length, then autoplay
// with the pointer still for `seconds`: CPU share, memory, frame intervals,
// allocations on the main thread.
void measure_playback(double seconds) {
  Child run = spawn({measured_program()}, show(), {"SDL_AUDIODRIVER=dummy"});
  long long first = wait_first_present(run, 20);
  if (first < 0) {
    std::fprintf(stderr, "report showed nothing\n");
    finish(run, 1);
    return;
  }
  sleep_s(5.5);  // the intro
  xdotool("mousemove " + screen_point(PLAY_X, PLAY_Y));
  sleep_s(0.2);
  xdotool("click 1");
  sleep_s(0.2);
  xdotool("mousemove " + screen_point(REST_X, REST_Y));
  sleep_s(1.0);

  long long t0 = now_ns();
  double cpu0 = process_cpu_ns(run.pid), rss0 = status_kb(run.pid, "VmRSS:");
  double music0 = process_cpu_ns(run.pid, MUSIC_THREAD);
  double rss_after_minute = NAN;
  std::vector<double> rss_samples;
  bool ended_early = false;
  while (now_ns() - t0 < seconds * 1e9 && !ended_early) {
    sleep_s(std::min(5.0, seconds - (now_ns() - t0) / 1e9 + 0.001));
    // Something else may end the program (a signal from outside); the
    // figures then cover less than the window asked for.
    ended_early = waitpid(run.pid, nullptr, WNOHANG) == run.pid;
    if (ended_early) break;
    rss_samples.push_back(status_kb(run.pid, "VmRSS:"));
    if (std::isnan(rss_after_minute) && now_ns() - t0 >= 60e9) rss_after_minute = rss_samples.back();
  }
  long long t1 = now_ns();
  double cpu1 = process_cpu_ns(run.pid), rss1 = status_kb(run.pid, "VmRSS:");
  double music1 = process_cpu_ns(run.pid, MUSIC_THREAD);
  double hwm = status_kb(run.pid, "VmHWM:");
  if (!ended_early) {
    xdotool("key Escape");
    finish(run, 10);
  }

  Frames frames = frames_of(read_notes(run.log));
  clean(run);
  measure_intro(frames);

  // The paced frame intervals: from one frame's end (its sleep to the
  // deadline) to the next, the pace the clock keeps whether or not a frame
  // has anything new to present.
  std::vector<double> intervals;
  for (std::size_t i = 1; i < frames.ends.size(); ++i)
    if (frames.ends[i - 1] >= t0 && frames.ends[i] <= t1)
      intervals.push_back((frames.ends[i] - frames.ends[i - 1]) / PERIOD_NS);
  double paced_sum = 0;
  for (double interval : intervals) paced_sum += interval;
  put("playback_frame_interval_mean_periods", intervals.empty() ? NAN : paced_sum / intervals.size());
  put("playback_interval_p99_periods", percentile(intervals, 0.99));
  put("playback_interval_max_periods", intervals.empty() ? NAN : *std::max_element(intervals.begin(), intervals.end()));

  measure_presents(frames, t0, t1);

  // A slide change sends the caption panel and the photograph, more than
  // half the picture's rows; an ordinary frame sends the logo's rows at most.
  constexpr long SLIDE_CHANGE_BAND = 400;  // thousandths
  std::vector<std::pair<long, Note>> changes;
  long frames_in_window = static_cast<long>(intervals.size()), mallocs = 0, presents = 0;
  for (const auto& present : frames.presents) {
    if (present.second.ns < t0 || present.second.ns > t1) continue;
    ++presents;
    if (present.second.detail >= SLIDE_CHANGE_BAND)
      changes.push_back(present);
    else
      mallocs += present.second.value;
  }
  // The autoplay step: from one slide change's present to the next.
  std::vector<double> steps, step_frames;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    steps.push_back((changes[i].second.ns - changes[i - 1].second.ns) / 1e9);
    step_frames.push_back(static_cast<double>(changes[i].first - changes[i - 1].first));
  }
  put("playback_slide_changes", static_cast<double>(changes.size()));
  put("playback_autoplay_steps", static_cast<double>(steps.size()));
  put("playback_autoplay_step_seconds",
      steps.empty() ? NAN : (changes.back().second.ns - changes.front().second.ns) / 1e9 / steps.size());
  put("playback_autoplay_step_min_seconds", steps.empty() ? NAN : *std::min_element(steps.begin(), steps.end()));
  put("playback_autoplay_step_max_seconds", steps.empty() ? NAN : *std::max_element(steps.begin(), steps.end()));
  put("playback_autoplay_step_min_frames",
      step_frames.empty() ? NAN : *std::min_element(step_frames.begin(), step_frames.end()));
  put("playback_autoplay_step_max_frames",
      step_frames.empty() ? NAN : *std::max_element(step_frames.begin(), step_frames.end()));

  put("playback_ended_early", ended_early ? 1 : 0);
  put("playback_seconds", (t1 - t0) / 1e9);
  put("playback_frames", frames_in_window);
  put("playback_presents", presents);
  put("playback_cpu_share_report", (cpu1 - cpu0) / (t1 - t0));
  put("playback_cpu_share_music_thread", (music1 - music0) / (t1 - t0));
  put("playback_rss_start_kb", rss0);
  put("playback_rss_end_kb", rss1);
  put("playback_rss_after_minute_kb", std::isnan(rss_after_minute) ? rss0 : rss_after_minute);
  put("playback_rss_max_kb", rss_samples.empty() ? rss1 : *std::max_element(rss_samples.begin(), rss_samples.end()));
  put("peak_rss_kb_report", hwm);
  long ordinary_frames = frames_in_window - static_cast<long>(changes.size());
  put("playback_mallocs_per_ordinary_frame_report",
      ordinary_frames > 0 ? double(mallocs) / double(ordinary_frames) : NAN);
}

// A bare_sdl loop on `path`, measured for `seconds` once its first present
// has settled; the loop is ended and its notes are read and cleaned.
struct BareLoopWindow {
  bool ran;
  long long t0, t1;
  double cpu_share;
  double peak_rss_kb;
  Frames frames;
};

BareLoopWindow run_bare_loop(const char* path, double seconds) {
  BareLoopWindow window{};
  Child run = spawn({tool("bare_sdl"), path, "0", "1"}, show(), {});
  if (wait_first_present(run, 20) < 0) {
    finish(run, 1);
    return window;
  }
  sleep_s(1.5);
  window.t0 = now_ns();
  double cpu0 = process_cpu_ns(run.pid);
  sleep_s(seconds);
  window.t1 = now_ns();
  window.cpu_share = (process_cpu_ns(run.pid) - cpu0) / (window.t1 - window.t0);
  window.peak_rss_kb = status_kb(run.pid, "VmHWM:");
  kill(run.pid, SIGTERM);
  finish(run, 10);
  window.frames = frames_of(read_notes(run.log));
  clean(run);
  window.ran = true;
  return window;
}

// The bare present loop at the same pace on the same path: CPU share,
// peak memory, allocations per frame.
void measure_bare_loop(double seconds) {
  // The same path as the program's: its own window surface, or a renderer.
  const char* path = std::getenv("REPORT_RENDERER");
  bool accelerated = path != nullptr && std::strcmp(path, "accelerated") == 0;
  BareLoopWindow window = run_bare_loop(accelerated ? "accelerated" : "surface", seconds);
  if (!window.ran) return;
  const Frames& frames = window.frames;
  std::vector<double> intervals;
  for (std::size_t i = 1; i < frames.ends.size(); ++i)
    if (frames.ends[i - 1] >= window.t0 && frames.ends[i] <= window.t1)
      intervals.push_back((frames.ends[i] - frames.ends[i - 1]) / PERIOD_NS);
  double sum = 0;
  for (double interval : intervals) sum += interval;
  put("playback_interval_mean_periods_bare_sdl", intervals.empty() ? NAN : sum / intervals.size());
  put("playback_interval_p99_periods_bare_sdl", percentile(intervals, 0.99));
  put("playback_interval_max_periods_bare_sdl",
      intervals.empty() ? NAN : *std::max_element(intervals.begin(), intervals.end()));
  long mallocs = 0, count = 0;
  for (const auto& present : frames.presents)
    if (present.second.ns >= window.t0 && present.second.ns <= window.t1) {
      mallocs += present.second.value;
      ++count;
    }
  put("playback_cpu_share_bare_sdl", window.cpu_share);
  put("peak_rss_kb_bare_sdl", window.peak_rss_kb);
  put("playback_mallocs_per_frame_bare_sdl", count > 0 ? double(mallocs) / count : NAN);
}

// The floor under any program that keeps a pace of 60 frames a second: a
// loop that wakes at each frame's deadline and reads its window's events,
// and shows nothing after its first frame. CPU share.
void measure_idle_loop(double seconds) {
  BareLoopWindow window = run_bare_loop("idle", seconds);
  if (window.ran) put("playback_cpu_share_idle_loop", window.cpu_share);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xbench BUILD_DIR [REPETITIONS [AUTOPLAY_SECONDS]]\n");
    return 2;
  }
  build_dir = argv[1];
  int repetitions = argc > 2 ? std::atoi(argv[2]) : 3;
  double seconds = argc > 3 ? std::atof(argv[3]) : 20;
  if (const char* screen = std::getenv("XBENCH_SCREEN"))
    std::sscanf(screen, "%dx%d@%lf", &screen_width, &screen_height, &screen_hz);
  pid_t server = xvfb::start(display, screen_width, screen_height);
  if (server < 0) {
    std::fprintf(stderr, "xbench: Xvfb did not start\n");
    return 1;
  }
  if (Display* connection = XOpenDisplay(display.c_str())) {
    if (!xrandr::set_mode(connection, screen_width, screen_height, screen_hz))
      std::fprintf(stderr, "xbench: no %dx%d mode at %g Hz\n", screen_width, screen_height, screen_hz);
    XCloseDisplay(connection);
  }
  if (const char* own_show = std::getenv("XBENCH_OWN_SHOW_STARTUP")) {
    measure_startup_own_show(repetitions, own_show);
    xvfb::stop(server);
    return 0;
  }
  bool soak = seconds > 60;
  bool only_playback = std::getenv("XBENCH_ONLY_PLAYBACK") != nullptr;
  if (!soak && !only_playback) {
    measure_present(repetitions);
    measure_startup(repetitions + 2);
  }
  measure_playback(seconds);
  if (!soak) measure_bare_loop(std::min(seconds, 10.0));
  if (only_playback) measure_idle_loop(std::min(seconds, 10.0));
  xvfb::stop(server);
  return 0;
}
