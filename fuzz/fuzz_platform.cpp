// What the readers call outside themselves, for the fuzz targets: a stand-in
// for the program's fatal path that throws (caught in each target) instead of
// ending the process, and a silent error box.
#include "fuzz_platform.h"

#include "image/report_fatal.h"

void report_fatal(const char* message, const char*) { throw FatalEnding{message}; }

void report_error_box(const char*, const char*) {}
