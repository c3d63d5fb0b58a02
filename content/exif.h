// The facts the show maker takes from a photograph's EXIF data: how the
// camera was turned (the orientation) and when the picture was taken. Found
// in a JPEG's APP1 segment, a PNG's eXIf chunk, a WebP's EXIF chunk or a
// HEIF file's Exif item, and read from the TIFF structure inside; broken or
// cut-off data gives the defaults, never a read outside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ExifFacts {
  int orientation = 1;     // 1 (as stored) to 8
  std::string date_taken;  // "YYYY:MM:DD HH:MM:SS" (DateTimeOriginal, else DateTime); "" when none
};

// The facts of the TIFF structure of `size` bytes at `tiff` (from its byte
// order mark on).
ExifFacts read_exif(const std::uint8_t* tiff, std::size_t size);

// The TIFF structure of the EXIF data in a JPEG, PNG, WebP or HEIF file;
// empty when it has none.
std::vector<std::uint8_t> exif_of_file(const std::vector<std::uint8_t>& file);

// The facts of a photograph's file (the defaults when it has no EXIF data).
ExifFacts photo_exif(const std::vector<std::uint8_t>& file);

// True when `file` begins as a HEIF file (HEIC, AVIF and their kin: an ISO
// box "ftyp" with a brand of the family).
bool is_heif(const std::vector<std::uint8_t>& file);
// True when `file` begins as a WebP file (RIFF ... WEBP).
bool is_webp(const std::vector<std::uint8_t>& file);
