// What the readers call outside themselves, for the fuzz targets: a stand-in
// for the program's fatal path that throws (caught in each target) instead of
// ending the process, and a silent message box.
#include "fuzz_platform.h"

#include "image/report_fatal.h"
#include "platform/window_system.h"

void report_fatal(const char* message, const char*) { throw FatalEnding{message}; }

int win::message_box(WindowHandle, const char*, const char*, std::uint32_t) { return 1; }
