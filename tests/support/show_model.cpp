// The model's artwork and slides, read from a show folder and the built-in table.
#include "support/show_model.h"

#include <memory>
#include <stdexcept>

#include "image/image.h"
#include "player/slide_table.h"

namespace model {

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
    if (image.pixels == nullptr || image.bits_per_pixel != 32) throw std::runtime_error("cannot read " + path);
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.assign(image.pixels.get(), image.pixels.get() + std::size_t(image.width) * image.height);
    return (*cache)[program_path] = std::move(picture);
  };
}

std::vector<ShowSlide> builtin_slides() {
  build_slide_table();
  std::vector<ShowSlide> slides;
  for (std::uint32_t k = 0; k < SLIDE_COUNT; ++k) {
    const Slide& slide = *slide_table.entries[k];
    ShowSlide s;
    s.photo = slide.photo_path;
    for (int line = 0; line < 5; ++line) s.lines[line] = slide.caption_lines[line];
    slides.push_back(std::move(s));
  }
  return slides;
}

std::map<int, Frame> expected_frames(const std::string& folder, const std::vector<fake::InputEvent>& script,
                                     const std::set<int>& keep) {
  std::map<int, Frame> frames;
  ExpectedRun run(pictures_from(folder), builtin_slides(), script);
  int n = 0;
  for (const Frame* frame = run.next(); frame != nullptr && (keep.empty() || n <= *keep.rbegin());
       frame = run.next(), ++n)
    if (keep.count(n) != 0) frames[n] = *frame;
  return frames;
}

}  // namespace model
