// The progress line of a long export on a terminal: a bar, the percent
// done, frames a second and the time left, redrawn in place on standard
// error at most ten times a second. Where standard error is no terminal
// (a log, a pipe), nothing is printed.
#pragma once

#include <string>

struct ProgressLine {
  bool on_terminal;              // standard error is a terminal
  long long total;               // frames in all
  long long start_ns;            // when the work began (a steady clock)
  long long shown_ns;            // when the line was last drawn, -1 before
  std::string::size_type width;  // of the line last drawn
};

// A progress line for `total` frames, starting now.
ProgressLine start_progress(long long total);

// Redraws the line for `done` frames when a tenth of a second has passed
// since it was last drawn, or when all are done.
void show_progress(ProgressLine& line, long long done);

// Wipes the line, so that what follows starts on a clean line.
void end_progress(ProgressLine& line);

// The line's text for `done` of `total` frames after `elapsed_seconds`.
std::string format_progress(long long done, long long total, double elapsed_seconds);
