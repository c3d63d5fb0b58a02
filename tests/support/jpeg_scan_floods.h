// JPEG files that cost far more to decode than their size: a frame header
// claiming a large picture, then many scans of one byte each. Every scan makes
// libjpeg sweep all the blocks of its components, so each adds a pass over
// the whole picture. Used by the reader tests, the fuzz seeds and the
// benchmark of the worst files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixture {

struct ScanFlood {
  unsigned width = 4096;
  unsigned height = 4096;
  int components = 1;  // each 1 x 1 sampled, all in every scan
  int scans = 100;
  unsigned restart_interval = 0;  // in MCUs; 1 adds a restart to every MCU
  bool arithmetic = false;        // arithmetic coding instead of Huffman
};

// A progressive frame and `flood.scans` DC scans of one data byte each, all
// components interleaved.
inline std::vector<std::uint8_t> make_scan_flood(const ScanFlood& flood) {
  std::vector<std::uint8_t> file = {0xFF, 0xD8};
  auto marker = [&file](std::uint8_t code, unsigned length) {
    file.insert(file.end(), {0xFF, code, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  };
  auto put16 = [&file](unsigned value) {
    file.insert(file.end(), {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
  };
  // One quantisation table of all ones.
  marker(0xDB, 67);
  file.push_back(0);
  file.insert(file.end(), 64, 1);
  // The frame: SOF2 progressive Huffman, SOF10 progressive arithmetic.
  std::uint8_t frame = flood.arithmetic ? 0xCA : 0xC2;
  auto components = static_cast<unsigned>(flood.components);
  marker(frame, 8 + 3 * components);
  file.push_back(8);
  put16(flood.height);
  put16(flood.width);
  file.push_back(static_cast<std::uint8_t>(components));
  for (unsigned c = 0; c < components; ++c) file.insert(file.end(), {static_cast<std::uint8_t>(c + 1), 0x11, 0});
  if (!flood.arithmetic) {
    // DC table 0: one code of one bit, for a difference of 0.
    marker(0xC4, 2 + 1 + 16 + 1);
    file.push_back(0x00);
    file.push_back(1);
    file.insert(file.end(), 15, 0);
    file.push_back(0);
  }
  if (flood.restart_interval != 0) {
    marker(0xDD, 4);
    put16(flood.restart_interval);
  }
  for (int s = 0; s < flood.scans; ++s) {
    marker(0xDA, 6 + 2 * components);
    file.push_back(static_cast<std::uint8_t>(components));
    for (unsigned c = 0; c < components; ++c) file.insert(file.end(), {static_cast<std::uint8_t>(c + 1), 0x00});
    file.insert(file.end(), {0, 0, 0});  // DC only, no successive approximation
    file.push_back(0);                   // the scan's one byte of data
  }
  file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

// The same over a square picture of `side`.
inline std::vector<std::uint8_t> make_scan_flood(unsigned side, int components, int scans,
                                                 unsigned restart_interval = 0, bool arithmetic = false) {
  ScanFlood flood;
  flood.width = flood.height = side;
  flood.components = components;
  flood.scans = scans;
  flood.restart_interval = restart_interval;
  flood.arithmetic = arithmetic;
  return make_scan_flood(flood);
}

// `file` with the size in its frame header (baseline or progressive) changed
// to `width` x `height`: a large picture with little data, which the library
// completes with its filler.
inline std::vector<std::uint8_t> with_claimed_size(std::vector<std::uint8_t> file, unsigned width, unsigned height) {
  for (std::size_t i = 0; i + 8 < file.size(); ++i)
    if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
      file[i + 5] = static_cast<std::uint8_t>(height >> 8);
      file[i + 6] = static_cast<std::uint8_t>(height);
      file[i + 7] = static_cast<std::uint8_t>(width >> 8);
      file[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  return file;
}

}  // namespace fixture
