// Standard error collected into a string: the tests' one way of seeing what
// the program printed, for whole runs (the in-process harness) and for single
// operations alike. Works on the file descriptor, so output written by C
// stdio, by C++ streams and by libraries is caught.
#pragma once

#include <cstdio>
#include <string>

namespace fake {

// Sends standard error to a temporary file from construction until take() or
// destruction, then puts the old one back.
class CapturedStderr {
 public:
  CapturedStderr();
  ~CapturedStderr();
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  // Ends the capture and returns everything written during it.
  std::string take();

 private:
  void restore();

  std::FILE* file_;
  int saved_ = -1;
};

}  // namespace fake
