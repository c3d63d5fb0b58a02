// Frame evidence: the measuring shim's notes read back, and the clock's pace
// judged from them.
#include "frame_log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

FrameLog::FrameLog() {
  char name[] = "/tmp/report-e2e-frames-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  path_ = name;
}

FrameLog::~FrameLog() {
  std::remove(path_.c_str());
  std::remove((path_ + ".first").c_str());
}

std::vector<std::string> FrameLog::environment() const {
  std::vector<std::string> entries{std::string("LD_PRELOAD=") + FRAME_SHIM, "REPORT_BENCH_LOG=" + path_};
#ifdef REPORT_SANITIZED
  // The shim comes before the address sanitizer's runtime in the list of
  // libraries, which the runtime otherwise refuses.
  const char* options = std::getenv("ASAN_OPTIONS");
  std::string joined = options != nullptr && *options != '\0' ? std::string(options) + ":" : "";
  entries.push_back("ASAN_OPTIONS=" + joined + "verify_asan_link_order=0");
#endif
  return entries;
}

std::vector<LoggedFrame> FrameLog::frames() const {
  // One note a line: "S woke deadline waited" ends a frame's wait; "P
  // returned allocations rows" is a present, which follows the wait of the
  // frame it shows.
  std::vector<LoggedFrame> frames;
  std::ifstream file(path_);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    char kind = 0;
    long long ns = 0, value = 0, detail = 0;
    if (!(fields >> kind >> ns >> value >> detail)) continue;
    if (kind == 'S') frames.push_back(LoggedFrame{value, detail, ns, -1, 0});
    if (kind == 'P' && !frames.empty()) {
      frames.back().presented_ns = ns;
      frames.back().rows = static_cast<int>(detail);
    }
  }
  return frames;
}

::testing::AssertionResult kept_the_pace(const std::vector<LoggedFrame>& frames, std::size_t from, std::size_t to) {
  to = std::min(to, frames.size());
  if (from + 1 >= to) return ::testing::AssertionFailure() << "no frames to judge: " << frames.size() << " logged";
  // Deadlines come from whole nanoseconds: a period is 16666666 or 16666667 ns.
  constexpr long long SLACK_NS = 2;
  for (std::size_t n = from + 1; n < to; ++n) {
    const LoggedFrame& frame = frames[n];
    const LoggedFrame& before = frames[n - 1];
    long long step = frame.deadline_ns - before.deadline_ns;
    // A frame is late when it came to wait after its deadline: the clock
    // then either absorbed the lateness (the frames after it keep their
    // deadlines) or started its count afresh from that frame.
    bool late = frame.deadline_ns <= frame.waited_ns;
    bool after_late = before.deadline_ns <= before.waited_ns;
    bool shorter = step<FRAME_PERIOD_NS - SLACK_NS, longer = step> FRAME_PERIOD_NS + SLACK_NS;
    if (shorter && !(after_late && step >= FRAME_PERIOD_NS - LATE_TOLERANCE_NS - SLACK_NS))
      return ::testing::AssertionFailure()
             << "frame " << n << " is due " << step / 1e6 << " ms after the one before: faster than the pace";
    if (longer && !late)
      return ::testing::AssertionFailure()
             << "frame " << n << " is due " << step / 1e6 << " ms after the one before, and it was not late";
  }
  // No burst: the waits that end within one second, at most the second's
  // frames and a few that a busy machine woke late.
  for (std::size_t n = from, m = from; n < to; ++n) {
    while (frames[n].woke_ns - frames[m].woke_ns > 1000000000ll) ++m;
    if (n - m + 1 > 64)
      return ::testing::AssertionFailure() << n - m + 1 << " frames ended within one second, up to frame " << n;
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::size_t> frames_sending(const std::vector<LoggedFrame>& frames, int rows) {
  std::vector<std::size_t> found;
  for (std::size_t n = 0; n < frames.size(); ++n)
    if (frames[n].presented_ns >= 0 && frames[n].rows >= rows) found.push_back(n);
  return found;
}

}  // namespace e2e
