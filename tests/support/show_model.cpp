// The model's artwork and slides, read from a show folder and the built-in table.
#include "support/show_model.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "image/image.h"
#include "player/slide_table.h"
#include "support/in_process_run.h"

namespace model {

// Copies of the returned function share one cache keyed by program path; references stay valid
// because std::map nodes do not move when entries are added. A path that fails to load throws, so
// it is never cached.
PictureSource pictures_from(const std::string& folder) {
  auto cache = std::make_shared<std::map<std::string, Picture>>();
  return [folder, cache](const std::string& program_path) -> const Picture& {
    auto found = cache->find(program_path);
    if (found != cache->end()) return found->second;
    std::string path = folder + "/" + program_path;
    for (char& c : path)
      if (c == '\\') c = '/';
    Image image;
    load_image_by_extension(path.c_str(), image);
    // Picture holds one uint32 per pixel and copies exactly width * height of them, so only 32-bit
    // decodes are accepted.
    if (image.pixels == nullptr || image.bits_per_pixel != 32) throw std::runtime_error("cannot read " + path);
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.assign(image.pixels.get(), image.pixels.get() + std::size_t(image.width) * image.height);
    return (*cache)[program_path] = std::move(picture);
  };
}

// Turns the program's built-in table into model data, in table order, so the model gets the same
// photo paths and caption lines as the program.
std::vector<ShowSlide> builtin_slides() {
  SlideTable table{};
  fill_builtin_slide_table(table);
  std::vector<ShowSlide> slides;
  for (std::uint32_t k = 0; k < SLIDE_COUNT; ++k) {
    const Slide& slide = *table.entries[k];
    ShowSlide s;
    s.photo = slide.photo_path;
    for (int line = 0; line < 5; ++line) s.lines[line] = slide.caption_lines[line];
    slides.push_back(std::move(s));
  }
  return slides;
}

fake::RunResult expected_run(const std::string& folder, const std::vector<fake::InputEvent>& script,
                             const std::set<int>& keep, int frame_limit) {
  return expected_run(folder, builtin_slides(), script, keep, frame_limit);
}

// Runs the model to its end and hashes every frame. Frames numbered in `keep` go straight into
// kept; every other frame passes through a ten-frame window whose entries are appended after the
// loop. So kept holds the keep frames first, then the last ten frames that were not already kept.
fake::RunResult expected_run(const std::string& folder, std::vector<ShowSlide> slides,
                             const std::vector<fake::InputEvent>& script, const std::set<int>& keep, int frame_limit,
                             RunSetup setup) {
  fake::RunResult result;
  std::deque<std::pair<int, Frame>> last;
  ExpectedRun run(pictures_from(folder), std::move(slides), script, setup);
  int n = 0;
  for (const Frame* frame = run.next(); frame != nullptr; frame = run.next(), ++n) {
    // Stopping at the limit returns without the exit code 0 set below and without the last-ten
    // window.
    if (n == frame_limit) return result;
    result.frame_hashes.push_back(fake::hash_frame(frame->data()));
    if (keep.count(n) != 0) {
      result.kept.emplace_back(n, *frame);
      continue;
    }
    last.emplace_back(n, *frame);
    // Keeping only ten frames bounds memory over runs of many thousands of frames.
    if (last.size() > 10) last.pop_front();
  }
  for (auto& entry : last) result.kept.push_back(std::move(entry));
  result.exit_code = 0;
  return result;
}

// Installs its own on_frame, replacing any the caller set, so each presented frame is checked
// against the next model frame as it arrives. Every differing frame is counted, but only the first
// three get a message, each naming only its first differing pixel.
std::string differences_from_model(ExpectedRun& expected, fake::RunOptions options, fake::RunResult* run) {
  std::ostringstream differences;
  int differing_frames = 0;
  options.on_frame = [&](int n, const std::uint32_t* frame) {
    const Frame* want = expected.next();
    if (want == nullptr) {
      // A frame presented after the model has ended counts as differing; a message is written only
      // if it is the first such frame.
      if (differing_frames++ == 0) differences << "frame " << n << " presented after the expected end; ";
      return;
    }
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
      if (frame[i] != (*want)[i]) {
        if (differing_frames++ < 3)
          differences << "frame " << n << " differs first at (" << i % WIDTH << ", " << i / WIDTH << "): 0x" << std::hex
                      << frame[i] << " instead of 0x" << (*want)[i] << std::dec << "; ";
        break;
      }
  };
  fake::RunResult record = fake::run_program(options);
  if (record.exit_code != 0) differences << "exit code " << record.exit_code << ": " << record.error_output;
  // A model frame still left after the program exits means the program presented too few frames.
  if (expected.next() != nullptr) differences << "the run ended before the expected frames were all presented";
  if (differing_frames > 0) differences << differing_frames << " frames differ";
  if (run != nullptr) *run = std::move(record);
  return differences.str();
}

// The centre of each source pixel is found with integer arithmetic. For a 1440-wide picture shown
// at x 240, source x 300 gives (601 * 1440) / 1280 = 676, so the capture column is 916.
int differing_source_pixels(const std::uint32_t* capture, int capture_width, const Rect& shown, const Frame& frame,
                            int tolerance, const Rect& ignore) {
  int differing = 0;
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x) {
      if (x >= ignore.x && x < ignore.x + ignore.w && y >= ignore.y && y < ignore.y + ignore.h) continue;
      // The centre of source pixel (x, y) in the capture.
      int cx = shown.x + ((2 * x + 1) * shown.w) / (2 * WIDTH);
      int cy = shown.y + ((2 * y + 1) * shown.h) / (2 * HEIGHT);
      std::uint32_t seen = capture[std::size_t(cy) * capture_width + cx];
      std::uint32_t want = frame[std::size_t(y) * WIDTH + x];
      // Only the three low bytes are compared, so the fourth byte never counts. A pixel is counted
      // once, however many of its channels differ.
      for (int channel = 0; channel < 3; ++channel) {
        int a = int((seen >> (8 * channel)) & 0xFFu), b = int((want >> (8 * channel)) & 0xFFu);
        if (std::abs(a - b) > tolerance) {
          ++differing;
          break;
        }
      }
    }
  return differing;
}

}  // namespace model
