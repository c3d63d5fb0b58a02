// File access on POSIX: backslash paths mapped to '/', whole files read with stdio.
#include "platform/file_access.h"

#include <cstdio>
#include <string>

bool read_file_bytes(const char* path, std::vector<unsigned char>& bytes, std::size_t max_bytes) {
  bytes.clear();
  std::string name(path);
  for (char& c : name)
    if (c == '\\') c = '/';
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long length = ok ? std::ftell(file) : -1;
  // The size comes from seeking to the end, and it is checked against max_bytes before any resize,
  // so an oversized file allocates nothing: with max_bytes 1000, a 1001-byte file returns false.
  ok = ok && length >= 0 && static_cast<unsigned long>(length) <= max_bytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(length));
    // An empty file skips fread and succeeds with bytes empty.
    ok = length == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!ok) {
    bytes.clear();
    // Asks to release the capacity a failed read had already resized to.
    bytes.shrink_to_fit();
  }
  return ok;
}
