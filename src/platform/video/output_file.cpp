// The temporary file beside the final one, its removal on a signal, and the
// rename that puts it in place without replacing a file unasked.
#include "platform/video/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <vector>

namespace {

// The signals that end the process with the temporary file removed first:
// the interrupts and the crashes. Each ends the process as it would have
// without the handler (the handler runs once, then the default action).
constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CRASHES[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
constexpr int SIGNAL_COUNT = sizeof INTERRUPTS / sizeof INTERRUPTS[0] + sizeof CRASHES / sizeof CRASHES[0];

// What the handler needs, set before it is installed: written by the one
// thread that begins and ends the file, read by the handler.
char armed_path[4096];
char armed_note[4096 + 200];
std::size_t armed_note_length = 0;
struct sigaction earlier[SIGNAL_COUNT];
bool installed[SIGNAL_COUNT];

int signal_at(int i) {
  constexpr int interrupts = sizeof INTERRUPTS / sizeof INTERRUPTS[0];
  return i < interrupts ? INTERRUPTS[i] : CRASHES[i - interrupts];
}

bool is_interrupt(int signal_number) {
  for (int s : INTERRUPTS)
    if (s == signal_number) return true;
  return false;
}

// Only async-signal-safe calls: unlink, write, raise.
void remove_and_end(int signal_number) {
  if (armed_path[0] != '\0') unlink(armed_path);
  if (is_interrupt(signal_number) && armed_note_length > 0) {
    ssize_t ignored = write(STDERR_FILENO, armed_note, armed_note_length);
    (void)ignored;
  }
  // SA_RESETHAND has put the default action back: the process ends by the signal.
  raise(signal_number);
}

void disarm();

void arm(const std::string& temporary, const std::string& note) {
  disarm();
  std::snprintf(armed_path, sizeof armed_path, "%s", temporary.c_str());
  armed_note_length = std::min(note.size(), sizeof armed_note - 1);
  std::memcpy(armed_note, note.data(), armed_note_length);
  for (int i = 0; i < SIGNAL_COUNT; ++i) {
    struct sigaction now = {};
    sigaction(signal_at(i), nullptr, &now);
    // An interrupt the process was started to ignore (nohup, a background
    // job) stays ignored.
    installed[i] = !(now.sa_handler == SIG_IGN && is_interrupt(signal_at(i)));
    if (!installed[i]) continue;
    struct sigaction handler = {};
    handler.sa_handler = remove_and_end;
    handler.sa_flags = SA_RESETHAND;
    sigfillset(&handler.sa_mask);
    sigaction(signal_at(i), &handler, &earlier[i]);
  }
}

void disarm() {
  for (int i = 0; i < SIGNAL_COUNT; ++i) {
    if (installed[i]) sigaction(signal_at(i), &earlier[i], nullptr);
    installed[i] = false;
  }
  armed_path[0] = '\0';
  armed_note_length = 0;
}

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Puts `temporary` in place as `path`; false, with errno, when it cannot.
bool rename_into_place(const std::string& temporary, const std::string& path, bool overwrite) {
  if (overwrite) return std::rename(temporary.c_str(), path.c_str()) == 0;
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace rename: a hard link fails on an
  // existing name just the same.
  if (link(temporary.c_str(), path.c_str()) != 0) return false;
  unlink(temporary.c_str());
  return true;
}

}  // namespace

bool begin_output_file(const std::string& path, bool overwrite, const std::string& interrupt_note, OutputFile* file,
                       OutputFileError* why) {
  file->path = path;
  file->temporary.clear();
  file->overwrite = overwrite;
  std::string name = name_of(path);
  if (path.empty() || name.empty() || name == "." || name == "..") {
    why->text = "'" + path + "' names no file";
    return false;
  }
  struct stat existing = {};
  if (lstat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      why->text = path + " is a folder";
      return false;
    }
    if (!overwrite) {
      why->text = path + " already exists";
      return false;
    }
  }
  // Hidden, and named so that it never passes for the finished file; the
  // name is shortened to stay within the file system's limit.
  std::string pattern = path.substr(0, path.size() - name.size()) + "." + name.substr(0, 200) + "-XXXXXX.part";
  if (pattern.size() >= sizeof armed_path) {
    why->text = reason(path, ENAMETOOLONG);
    return false;
  }
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = mkstemps(buffer.data(), 5);
  if (fd < 0) {
    why->text = reason("cannot write in " + folder_of(path), errno);
    return false;
  }
  close(fd);
  file->temporary = buffer.data();
  arm(file->temporary, interrupt_note);
  return true;
}

bool commit_output_file(OutputFile* file, OutputFileError* why) {
  // The file gets the permissions a newly created file would have.
  mode_t mask = umask(0);
  umask(mask);
  int fd = open(file->temporary.c_str(), O_RDONLY);
  bool durable = fd >= 0 && fchmod(fd, 0666 & ~mask) == 0 && fsync(fd) == 0;
  int error = errno;
  if (fd >= 0) close(fd);
  if (!durable) {
    why->text = reason(file->temporary, error);
    discard_output_file(file);
    return false;
  }
  // No signal on this thread between the rename and putting the handlers
  // back, so the handler never removes a file that is already in place.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  bool placed = rename_into_place(file->temporary, file->path, file->overwrite);
  error = errno;
  if (placed) {
    file->temporary.clear();
    disarm();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!placed) {
    why->text = error == EEXIST ? file->path + " already exists" : reason(file->path, error);
    discard_output_file(file);
    return false;
  }
  // The rename itself made durable, where the folder can be synced.
  int folder = open(folder_of(file->path).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

void discard_output_file(OutputFile* file) {
  if (!file->temporary.empty()) unlink(file->temporary.c_str());
  file->temporary.clear();
  disarm();
}
