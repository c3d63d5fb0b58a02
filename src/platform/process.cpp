// The process's end, through the backend.
#include "platform/process.h"

#include <cstdio>

#include "platform/backend.h"

void end_process(int exit_code) {
  std::fflush(stderr);
  std::fflush(stdout);
  backend_end_process(exit_code);
}
