// A fresh folder under /tmp for one test, removed with whatever is left in
// it, and the names it holds: for tests of programs that must leave nothing
// behind (a part file, a half-written video).
#pragma once

#include <dirent.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fixture {

class ScratchFolder {
 public:
  ScratchFolder() {
    char name[] = "/tmp/report-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder, hidden ones included.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    DIR* dir = opendir(path_.c_str());
    if (dir == nullptr) return out;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") out.push_back(name);
    }
    closedir(dir);
    return out;
  }

 private:
  std::string path_;
};

}  // namespace fixture
