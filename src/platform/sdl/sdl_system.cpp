// The desktop backend's clock and process end: the monotonic clock, an
// absolute sleep to a deadline, and the end of the process.
#include <errno.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"

long long backend_now_ns() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000ll + now.tv_nsec;
}

// Sleeps until the deadline, again after a signal; gives up on any other
// failure rather than spinning.
void backend_wait_until(long long deadline_ns) {
  timespec until{static_cast<time_t>(deadline_ns / 1000000000ll), static_cast<long>(deadline_ns % 1000000000ll)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void backend_end_process(int exit_code) {
  std::fflush(stderr);
  std::fflush(stdout);
  std::exit(exit_code);
}
