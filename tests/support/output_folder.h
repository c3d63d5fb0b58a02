// A fresh folder under /tmp for one test to write into, removed with
// whatever is left in it, and the names it holds: for tests of programs that
// must leave nothing behind (a part file, a half-written video).
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fixture {

class OutputFolder {
 public:
  OutputFolder() {
    char name[] = "/tmp/report-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~OutputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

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
  // Waits until a file in the folder holds more than `bytes`, at most
  // `limit`; false when none did by then.
  bool wait_for_a_file_over(long long bytes, std::chrono::seconds limit) const {
    for (auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;) {
      for (const std::string& name : names()) {
        struct stat s = {};
        if (stat(file(name).c_str(), &s) == 0 && s.st_size > bytes) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::string path_;
};

}  // namespace fixture
