// Writing a show beside its target and putting it in place when complete.
// See new_show_folder.h.
#include "new_show_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "player/slide_table_file.h"

namespace fs = std::filesystem;

namespace {

// What a show folder the maker writes holds, and nothing else.
const char* const SHOW_ENTRIES[] = {"images", "musik", SLIDE_TABLE_FILE};

bool regular_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

// The signals that end the maker held back while the folders are renamed,
// so that the target is never left half replaced.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// A free name beside `path` for a hidden folder of the maker's, made empty.
std::string new_folder_beside(const fs::path& path, const char* what) {
  std::string pattern = (path.parent_path() / ("." + path.filename().string() + "." + what + "-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return "";
  return name.data();
}

}  // namespace

std::string target_problem(const std::string& target) {
  const fs::path path(target);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (!fs::exists(status)) {
    const fs::path parent = fs::absolute(path, error).parent_path();
    if (!fs::is_directory(parent, error)) return "cannot make " + target + ": there is no folder " + parent.string();
    return "";
  }
  if (fs::is_symlink(status)) return target + " is a symbolic link; name the folder itself";
  if (!fs::is_directory(status)) return target + " is a file, not a show folder; name another folder";
  bool empty = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
    empty = false;
    const std::string name = entry.path().filename().string();
    bool known = false;
    for (const char* show_entry : SHOW_ENTRIES) known = known || name == show_entry;
    if (!known)
      return target + " holds " + name + ", which report-make did not write; it replaces only a show it made. " +
             "Name another folder, or move " + target + " away";
  }
  if (error) return target + ": " + error.message();
  if (empty) return "";
  // A show of one's own carries its slide table; the built-in show its artwork and music alone.
  if (regular_file(path / SLIDE_TABLE_FILE) ||
      (regular_file(path / "images" / "010000.tga") && regular_file(path / "musik" / "report.xm")))
    return "";
  return target + " is not a show report-make made (it has no " + SLIDE_TABLE_FILE +
         "); name another folder, or move it away";
}

bool begin_new_show(const std::string& target, NewShowFolder& folder, std::string& problem) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(target), error);
  folder.target = target;
  folder.making = error ? "" : new_folder_beside(absolute, "making");
  if (folder.making.empty()) {
    problem = "cannot make a folder beside " + target + ": " + std::strerror(errno);
    return false;
  }
  // mkdtemp makes the folder for its owner alone; a show folder is made as any other.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(folder.making.c_str(), 0777 & ~mask);
  return true;
}

bool finish_new_show(NewShowFolder& folder, std::string& problem) {
  SignalsHeld held;
  problem = target_problem(folder.target);
  if (!problem.empty()) return false;
  if (rename(folder.making.c_str(), folder.target.c_str()) == 0) {
    folder.making.clear();
    return true;
  }
  if (errno != EEXIST && errno != ENOTEMPTY) {
    problem = "cannot put the show in place as " + folder.target + ": " + std::strerror(errno);
    return false;
  }
  // An earlier show is there: the two folders change places at once, then
  // the earlier one, now under the new folder's name, goes.
  if (renameat2(AT_FDCWD, folder.making.c_str(), AT_FDCWD, folder.target.c_str(), RENAME_EXCHANGE) != 0) {
    // A file system that cannot exchange: the earlier show is moved aside first.
    const std::string aside = new_folder_beside(fs::absolute(fs::path(folder.target)), "old");
    if (aside.empty() || rename(folder.target.c_str(), aside.c_str()) != 0) {
      problem = "cannot move the earlier show " + folder.target + " aside: " + std::strerror(errno);
      if (!aside.empty()) rmdir(aside.c_str());
      return false;
    }
    if (rename(folder.making.c_str(), folder.target.c_str()) != 0) {
      problem = "cannot put the show in place as " + folder.target + ": " + std::strerror(errno);
      rename(aside.c_str(), folder.target.c_str());
      return false;
    }
    folder.making = aside;
  }
  abandon_new_show(folder);
  return true;
}

void abandon_new_show(NewShowFolder& folder) {
  if (folder.making.empty()) return;
  std::error_code error;
  fs::remove_all(folder.making, error);
  folder.making.clear();
}
