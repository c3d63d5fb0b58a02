// Fuzz target: read_jpeg_bytes on arbitrary bytes. libjpeg's errors go through
// the silent message box and the jump back; a fatal ending is a normal
// outcome; only a sanitizer finding, a crash or a slow input is a failure.
// Headers of any size go to the reader: its pixel cap and the bounds on the
// scans are what keep a large picture, or a flood of scans, within the
// fuzzer's time limit.
#include <cstddef>
#include <cstdint>

#include "fuzz_platform.h"
#include "image/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Image image;
  try {
    read_jpeg_bytes(data, size, image, "fuzz.jpg");
    touch_image(image);
  } catch (const FatalEnding&) {
  }
  return 0;
}
