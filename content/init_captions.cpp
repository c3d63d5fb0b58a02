// report-make --init: the captions.txt to start from. See init_captions.h.
#include "init_captions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "exif.h"
#include "photo_fit.h"

namespace fs = std::filesystem;

namespace {

// Heads every generated captions.txt; each of its lines starts with #, so the whole text is a
// comment to the caption reader.
const char CAPTIONS_RULES[] =
    "# The captions of the show made from the photographs in this folder.\n"
    "# Write them below, then make the show: report-make FOLDER [SHOW]\n"
    "#\n"
    "# One block for each slide, in the order the show plays them: the\n"
    "# photograph's file name in [ ], then up to five caption lines of at\n"
    "# most 24 characters. Lines are centred; small letters become capitals.\n"
    "# The font has the letters A to Z, the digits, the space and\n"
    "# ' ( ) * + , - . /   (a colon shows as a gap: write 9.00 for a time).\n"
    "# Blank lines between caption lines are empty lines. A line starting\n"
    "# with # is a comment and is not shown.\n"
    "# Move blocks to change the order; delete a block to leave its\n"
    "# photograph out. A show has 1 to 50 slides.\n"
    "#\n"
    "# The blocks are in the order the photographs were taken.\n";

// Only ASCII A to Z change, so endings match in any case for those letters and other bytes are
// compared as they are.
std::string lower_case(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The file's modification time in local time, in the EXIF form.
std::string file_time(const fs::path& path) {
  struct stat s;
  // A file that cannot be examined gets "", which sorts before every date.
  if (stat(path.c_str(), &s) != 0) return "";
  std::tm local;
  if (localtime_r(&s.st_mtime, &local) == nullptr) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
  return text;
}

// The reason in `why` is dropped: empty bytes give photo_exif's defaults, so the photograph's time
// falls back to file_time.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  read_photo_file(path.string(), bytes, why);
  return bytes;
}

}  // namespace

bool photograph_file_name(const std::string& name) {
  static const char* const endings[] = {".jpg", ".jpeg", ".png", ".heic", ".heif", ".webp"};
  const std::string lower = lower_case(name);
  if (name.empty() || name[0] == '.' || name == "intro.jpg") return false;
  for (const char* ending : endings) {
    const std::size_t n = std::strlen(ending);
    // The ending must be shorter than the name: "IMG_1.JPG" lowers to "img_1.jpg" and matches
    // ".jpg".
    if (lower.size() > n && lower.compare(lower.size() - n, n, ending) == 0) return true;
  }
  return false;
}

std::vector<TakenPhoto> photographs_by_time(const std::string& folder) {
  std::vector<TakenPhoto> photos;
  std::error_code error;
  // With an error code, a folder that cannot be read yields no entries instead of throwing.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The cheap name test runs first, so only names that pass are checked on disk.
    if (!photograph_file_name(name) || !entry.is_regular_file(error)) continue;
    std::string taken = photo_exif(file_bytes(entry.path())).date_taken;
    photos.push_back({name, taken.empty() ? file_time(entry.path()) : taken});
  }
  // Times in "YYYY:MM:DD HH:MM:SS" form order chronologically as text; equal times fall back to
  // the name, so the order does not depend on directory listing order.
  std::sort(photos.begin(), photos.end(), [](const TakenPhoto& a, const TakenPhoto& b) {
    return a.taken != b.taken ? a.taken < b.taken : a.name < b.name;
  });
  return photos;
}

std::string initial_captions(const std::vector<TakenPhoto>& photos) {
  std::string text = CAPTIONS_RULES;
  // Each block is a blank line and the bracketed name, with no caption lines yet.
  for (const TakenPhoto& photo : photos) text += "\n[" + photo.name + "]\n";
  return text;
}

bool write_initial_captions(const std::string& folder, std::size_t& count, std::string& problem) {
  const std::string path = (fs::path(folder) / "captions.txt").string();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    problem = folder + ": no such folder";
    return false;
  }
  // symlink_status counts a symbolic link named captions.txt as present even when it points
  // nowhere.
  if (fs::exists(fs::symlink_status(path, error))) {
    problem = path + " is there already; it is left as it is";
    return false;
  }
  const std::vector<TakenPhoto> photos = photographs_by_time(folder);
  if (photos.empty()) {
    problem = "no photographs in " + folder + " (JPEG, PNG, HEIC or WebP files)";
    return false;
  }
  const std::string text = initial_captions(photos);
  // Made only if it is not there: a captions.txt made meanwhile stays as it is.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) {
    problem = errno == EEXIST ? path + " is there already; it is left as it is"
                              : "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // A short write counts as failure; errno is saved at once because close may change it.
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const int write_error = errno;
  if (close(fd) != 0 || !written) {
    problem = "cannot write " + path + ": " + std::strerror(written ? errno : write_error);
    // The file was created by this call (O_EXCL), so removing it discards only the partial text
    // and lets a later run try again.
    unlink(path.c_str());
    return false;
  }
  // `count` is set only on success.
  count = photos.size();
  return true;
}
