// Fuzz target of one image reader, named by FUZZ_READER (its ImageReader
// record; fuzz/CMakeLists.txt builds one target per reader of
// image/reader_list.h). The reader runs on arbitrary bytes; a fatal ending is
// a normal outcome, and only a sanitizer finding, a crash or a slow input is
// a failure. Headers that claim more than FUZZ_MAX_PIXELS are skipped where
// the reader can tell them cheaply; the JPEG reader's own pixel cap and scan
// bounds keep its inputs within the fuzzer's time limit.
#include <cstddef>
#include <cstdint>

#include "fuzz_platform.h"
#include "image/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ImageReader& reader = FUZZ_READER;
  if (reader.claimed_pixels(data, size) > FUZZ_MAX_PIXELS) return 0;
  Image image;
  try {
    reader.read(data, size, image, "fuzz");
    touch_image(image);
  } catch (const FatalEnding&) {
  }
  return 0;
}
