// The progress line of a long export on a terminal: a bar, the percent
// done, frames a second and the time left, redrawn in place on standard
// error at most ten times a second. The cursor waits at the start of the
// line below it, so that a message printed meanwhile (an error, the note of
// an interrupt) stands on a line of its own under the bar. Where standard
// error is no terminal (a log, a pipe) or a dumb one, nothing is printed.
#pragma once

#include <string>

struct ProgressLine {
  bool on_terminal;    // standard error is a terminal
  long long total;     // frames in all
  long long start_ns;  // when the work began (a steady clock)
  long long shown_ns;  // when the line was last drawn, -1 before
};

// A progress line for `total` frames, starting now.
ProgressLine start_progress(long long total);

// Redraws the line for `done` frames when a tenth of a second has passed
// since it was last drawn, or when all are done.
void show_progress(ProgressLine& line, long long done);

// Wipes the line and leaves the cursor where it began, for what follows.
void end_progress(ProgressLine& line);

// The line's text for `done` of `total` frames after `elapsed_seconds`.
std::string format_progress(long long done, long long total, double elapsed_seconds);
