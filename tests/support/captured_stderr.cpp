// Standard error redirected into a temporary file and read back.
#include "support/captured_stderr.h"

#include <unistd.h>

#include <stdexcept>

namespace fake {

CapturedStderr::CapturedStderr() : file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("no temporary file for standard error");
  // Flushes first, so text buffered before the capture reaches the old standard error rather than
  // the file.
  std::fflush(stderr);
  saved_ = dup(2);
  dup2(fileno(file_), 2);
}

CapturedStderr::~CapturedStderr() {
  restore();
  std::fclose(file_);
}

std::string CapturedStderr::take() {
  // Restoring first flushes stdio's buffer into the file before it is read back from its start.
  restore();
  std::string text;
  std::rewind(file_);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
  return text;
}

void CapturedStderr::restore() {
  // A saved_ of -1 means already restored, so take() then destruction restores once.
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
  saved_ = -1;
}

}  // namespace fake
