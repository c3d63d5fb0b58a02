// Frame evidence for the real-window tests: what the program did frame by
// frame, as the benchmarks' measuring shim (bench/x/present_shim.c),
// preloaded into it, notes it. On a busy machine a capture polled from
// outside sees a frame late, and a frame itself may come late; the notes say
// exactly when each frame's deadline was, when it was sent, and whether the
// clock kept its pace, whatever the load.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {

// One frame the program handed to its display: every frame waits for its
// deadline, whether it sends a picture or not.
struct LoggedFrame {
  long long deadline_ns;   // when the frame clock wanted it shown (CLOCK_MONOTONIC)
  long long waited_ns;     // when the program came to wait for that deadline
  long long woke_ns;       // when the wait ended
  long long presented_ns;  // when its present returned; -1 when it sent nothing
  int rows;                // the rows it sent, in thousandths of the screen's height
};

// A log file for one run, removed with the value.
class FrameLog {
 public:
  FrameLog();
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // The environment entries ("NAME=value") that have a program keep this log.
  std::vector<std::string> environment() const;
  // The program's frames, in order; complete once the program has ended.
  std::vector<LoggedFrame> frames() const;

 private:
  std::string path_;
};

// The 60 Hz pace of the frame clock, and the lateness it absorbs without
// starting its count afresh.
constexpr long long FRAME_PERIOD_NS = 1000000000ll / 60;
constexpr long long LATE_TOLERANCE_NS = FRAME_PERIOD_NS / 4;

// Frames [from, to) kept the clock's pace: each deadline one period after
// the one before; later only where the frame itself came to its wait after
// its deadline (the clock absorbs a little lateness and starts its count
// afresh from a frame later than that), sooner only by lateness absorbed in
// the frame before; and no second of frames holds more than the pace allows
// (no burst to catch up).
::testing::AssertionResult kept_the_pace(const std::vector<LoggedFrame>& frames, std::size_t from, std::size_t to);

// The frames that sent at least `rows` thousandths of the screen's height,
// by their index: a whole picture, or a slide change (over half the rows).
std::vector<std::size_t> frames_sending(const std::vector<LoggedFrame>& frames, int rows);

// Seconds between two moments of the log.
inline double seconds_between(long long from_ns, long long to_ns) { return (to_ns - from_ns) / 1e9; }

}  // namespace e2e
