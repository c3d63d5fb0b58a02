// The progress line: its text, and drawing it over itself (a line up, the
// line rewritten, a line down: the VT100 moves every terminal knows).
#include "platform/video/progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int BAR_CELLS = 30;
// A tenth of a second in nanoseconds, so the line is redrawn at most ten times a second.
constexpr long long REDRAW_NS = 100000000;

long long now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void put(const std::string& text) {
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

// Up to the line above, to its start, and that line cleared.
const char LINE_ABOVE[] = "\x1b[A\r\x1b[K";

bool on_a_terminal() {
  const char* term = std::getenv("TERM");
  // Requires standard error to be a terminal and TERM to be set and not "dumb"; otherwise every
  // drawing call returns at once.
  return isatty(STDERR_FILENO) == 1 && term != nullptr && std::strcmp(term, "dumb") != 0;
}

}  // namespace

std::string format_progress(long long done, long long total, double elapsed_seconds) {
  // Clamps done into 0..total; with total 0 the part is 1.0, so the bar shows full.
  done = std::max(0LL, std::min(done, total));
  double part = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  // Truncates, so 50 of 120 frames gives 0.4167: 12 of 30 cells filled and 41 %.
  int filled = static_cast<int>(part * BAR_CELLS);
  std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(BAR_CELLS - filled), '.') + "]";
  char text[128];
  int percent = static_cast<int>(part * 100);
  // Before any frame or time has passed there is no rate, so division by zero is never reached.
  if (elapsed_seconds <= 0 || done == 0) {
    std::snprintf(text, sizeof text, " %3d %%", percent);
    return bar + text;
  }
  double fps = static_cast<double>(done) / elapsed_seconds;
  // For example, 600 frames in 10 s is 60 fps; 3000 frames left then gives 50 s, shown as "0:50
  // left".
  long long left = std::llround(static_cast<double>(total - done) / fps);
  std::snprintf(text, sizeof text, " %3d %%  %.0f fps  %lld:%02lld left", percent, fps, left / 60, left % 60);
  return bar + text;
}

ProgressLine start_progress(long long total) { return ProgressLine{on_a_terminal(), total, now_ns(), -1}; }

void show_progress(ProgressLine& line, long long done) {
  if (!line.on_terminal) return;
  long long now = now_ns();
  // The final frame skips the throttle, so 100 % is always drawn.
  if (line.shown_ns >= 0 && now - line.shown_ns < REDRAW_NS && done < line.total) return;
  bool first = line.shown_ns < 0;
  line.shown_ns = now;
  std::string text = format_progress(done, line.total, static_cast<double>(now - line.start_ns) / 1e9);
  // The first draw starts at the current line; later ones go up to overwrite the bar. The newline
  // leaves the cursor below it.
  put((first ? "\r" : LINE_ABOVE) + text + "\n");
}

void end_progress(ProgressLine& line) {
  if (!line.on_terminal || line.shown_ns < 0) return;
  put(LINE_ABOVE);
  // Reset so a later show_progress draws afresh instead of moving up over other text.
  line.shown_ns = -1;
}
