// libjpeg's own decode with its default parameters and nothing of ours: no
// limits, no error hook, no conversion. The generator reads back the
// background it wrote with it (so the button images start from the pixels the
// program will decode), the tests take it as the reference the program's JPEG
// reader is held to, and the benchmarks time it as the bare cost of a decode.
// A file libjpeg cannot decode ends the process, as libjpeg's default error
// handler does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

// Runs the decode on the source `attach_source(info)` sets up, with the output
// colour space `out_color_space` (JCS_UNKNOWN: libjpeg's default for the file),
// and hands every row of samples to `take_row(row, y, info)` as it comes.
template <typename AttachSource, typename TakeRow>
void bare_jpeg_decode(AttachSource attach_source, TakeRow take_row, J_COLOR_SPACE out_color_space = JCS_UNKNOWN) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  attach_source(info);
  jpeg_read_header(&info, TRUE);
  if (out_color_space != JCS_UNKNOWN) info.out_color_space = out_color_space;
  jpeg_start_decompress(&info);
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * info.output_components, 1);
  while (info.output_scanline < info.output_height) {
    const JDIMENSION y = info.output_scanline;
    jpeg_read_scanlines(&info, row, 1);
    take_row(static_cast<const std::uint8_t*>(row[0]), y, info);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

// A decoded picture: rows of `components` samples a pixel, top row first.
struct JpegSamples {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<std::uint8_t> samples;
};

// The whole file held in `data`, decoded into one buffer.
inline JpegSamples bare_jpeg_samples(const std::uint8_t* data, std::size_t size,
                                     J_COLOR_SPACE out_color_space = JCS_UNKNOWN) {
  JpegSamples picture;
  bare_jpeg_decode([&](jpeg_decompress_struct& info) { jpeg_mem_src(&info, data, static_cast<unsigned long>(size)); },
                   [&](const std::uint8_t* row, JDIMENSION y, const jpeg_decompress_struct& info) {
                     const std::size_t row_size = std::size_t{info.output_width} * info.output_components;
                     if (picture.samples.empty()) {
                       picture.width = static_cast<int>(info.output_width);
                       picture.height = static_cast<int>(info.output_height);
                       picture.components = info.output_components;
                       picture.samples.resize(row_size * info.output_height);
                     }
                     std::memcpy(picture.samples.data() + row_size * y, row, row_size);
                   },
                   out_color_space);
  return picture;
}

// A row handler that keeps nothing, for timing the decode alone.
inline void drop_jpeg_row(const std::uint8_t*, JDIMENSION, const jpeg_decompress_struct&) {}
