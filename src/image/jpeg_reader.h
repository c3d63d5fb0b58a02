// The JPEG decode step behind read_jpeg: libjpeg run to the end, its output
// collected as 3 bytes per pixel. Used by read_jpeg and the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The work one decode may take. Progressive encoders write about ten scans
// (libjpeg's own progression: 10 for colour, 6 for grey; tuned ones a few
// more), so no photograph comes near 100. Each scan sweeps every block of its
// components whatever data it holds; a 4096 x 4096 colour photograph written
// progressively sweeps about 14 planes of 4096 x 4096 / 64 blocks, and 32
// planes leave room for other progressions while keeping the worst file to a
// few decodes of a 4096 x 4096 picture.
constexpr int MAX_JPEG_SCANS = 100;
constexpr std::uint64_t MAX_JPEG_SCAN_BLOCKS = 32ull * 4096 * 4096 / 64;

// Decodes the JPEG file held in `data` into rows of red, green, blue bytes, top
// row first. `width` and `height` are 0 until the buffer is obtained. Returns
// nullptr when libjpeg fails (after showing its message in a "JPEG Fatal
// Error" box), when the picture is larger than MAX_IMAGE_PIXELS, has neither 1
// nor 3 components, or memory is short. A file whose scans pass MAX_JPEG_SCANS
// or MAX_JPEG_SCAN_BLOCKS fails as libjpeg does, with a box naming the cause.
std::unique_ptr<std::uint8_t[]> decode_jpeg_rgb_bytes(const std::uint8_t* data, std::size_t size, std::uint32_t& width,
                                                      std::uint32_t& height);
