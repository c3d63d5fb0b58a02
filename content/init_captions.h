// report-make --init: a captions.txt to start from, with an empty block for
// every photograph in a folder, in the order they were taken.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// True for a file name the maker takes as a photograph: a JPEG, PNG, HEIC
// or HEIF, or WebP by its ending (any case), not hidden, and not the intro
// picture.
bool photograph_file_name(const std::string& name);

// A photograph of the folder and when it was taken: EXIF DateTimeOriginal
// (else DateTime), else the file's modification time in local time, both
// as "YYYY:MM:DD HH:MM:SS".
struct TakenPhoto {
  std::string name;
  std::string taken;
};

// The photographs of `folder`, oldest first (by name where the times agree).
std::vector<TakenPhoto> photographs_by_time(const std::string& folder);

// The text of the captions.txt for `photos`: the rules as a comment, then
// one empty block for each.
std::string initial_captions(const std::vector<TakenPhoto>& photos);

// Writes `folder`/captions.txt for the photographs there. It never replaces
// a captions.txt that is there already. False with `problem` when it wrote
// nothing; else `count` is the number of blocks.
bool write_initial_captions(const std::string& folder, std::size_t& count, std::string& problem);
