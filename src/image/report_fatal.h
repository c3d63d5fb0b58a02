// How the image readers tell the user: the fatal error path that every
// reader ends in, and the error box the JPEG reader shows first. Declared
// here, beside the readers, so that they need nothing of the display or the
// window system; the program defines both with its display glue
// (app/display.cpp), the fuzz targets with stand-ins that throw instead of
// ending the process and show nothing.
#pragma once

// Ends the process with exit code 1 after printing `message` (and `path`, when
// given) on standard error. Nothing is closed or stopped first.
[[noreturn]] void report_fatal(const char* message, const char* path = nullptr);

// Shows a modal error box (the JPEG reader's), and returns when it has been
// closed; without a display, a line on standard error.
void report_error_box(const char* title, const char* text);
