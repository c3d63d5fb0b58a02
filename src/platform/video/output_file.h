// A file that appears whole or not at all. It is written under a temporary
// name beside its final one (same folder, so the last step is a rename) and
// put in place only when complete. Until then an interrupt (SIGINT, SIGTERM,
// SIGHUP) or a crash (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL) removes the
// temporary file before the process ends; a caller that fails removes it with
// discard_output_file. No file ever left behind looks finished but is not.
// One output file at a time per process (the signal handlers name one path).
#pragma once

#include <string>

struct OutputFile {
  std::string path;       // the final name
  std::string temporary;  // where it is written until complete; empty when none
  bool overwrite;         // an existing file at `path` may be replaced
};

// Why an output file could not be made or put in place, in a user's words.
struct OutputFileError {
  std::string text;
};

// Checks that `path` may be written (it does not exist, or `overwrite` and it
// is no folder) and creates the empty temporary file beside it; from here on
// the signals above remove it. `interrupt_note` is printed on standard error
// when an interrupt ends the process. False, with `why`, when it cannot.
bool begin_output_file(const std::string& path, bool overwrite, const std::string& interrupt_note, OutputFile* file,
                       OutputFileError* why);

// Makes the complete temporary file durable and renames it to its final name,
// never replacing a file that has appeared meanwhile unless `overwrite`.
// The signals go back to what they did before. False, with `why` and the
// temporary file removed, when it cannot.
bool commit_output_file(OutputFile* file, OutputFileError* why);

// Removes the temporary file (if any) and lets the signals go back to what
// they did before.
void discard_output_file(OutputFile* file);
