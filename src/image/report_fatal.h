// The fatal error path that every image reader ends in, and the size checks
// of the pictures drawn at a fixed size. Declared here, beside the readers,
// so that they need nothing of the display or the window system; the program
// defines it with its display glue (app/display.cpp), the fuzz targets with a
// stand-in that throws instead of ending the process.
#pragma once

// Ends the process with exit code 1 after printing `message` (and `path`, when
// given) on standard error. Nothing is closed or stopped first.
[[noreturn]] void report_fatal(const char* message, const char* path = nullptr);
