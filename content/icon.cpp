// The desktop icon: the logo's badge as it stands in the first logo frame,
// on a transparent ground, written as PNG at the sizes of the hicolor icon
// theme (ICON_DIR/<n>x<n>/apps/report.png).
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "show.h"

namespace {

// The badge is drawn in the logo's own units: a disc of radius 35 around (35, 35).
constexpr float BADGE_SIZE = 70;

void make_folder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
}

// The badge at n x n pixels, drawn at four times the size and averaged down,
// as 8-bit RGBA rows: colour from the badge, alpha from its disc.
std::vector<std::uint8_t> badge_pixels(int n) {
  const float scale = 4.0f * n / BADGE_SIZE;
  Canvas colour = make_canvas(4 * n, 4 * n, {0, 0, 0}, scale);
  draw_badge(colour, 35, 35, 0);
  Canvas cover = make_canvas(4 * n, 4 * n, {0, 0, 0}, scale);
  fill_ellipse(cover, 35, 35, 35, 35, solid({1, 1, 1}));
  colour = downsample2(downsample2(colour));
  cover = downsample2(downsample2(cover));

  const std::vector<std::uint8_t> rgb = develop(colour, 7, 0);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(n) * n * 4);
  for (int i = 0; i < n * n; ++i) {
    const float a = std::clamp(cover.px[i].r, 0.0f, 1.0f);
    rgba.insert(rgba.end(), {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
    rgba.push_back(static_cast<std::uint8_t>(a * 255 + 0.5f));
  }
  return rgba;
}

void write_png(const std::string& path, int n, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = n;
  image.height = n;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path + ": " + image.message);
}

}  // namespace

void make_icons(const std::string& icons_dir) {
  make_folder(icons_dir);
  for (int n : ICON_SIZES) {
    const std::string size_dir = icons_dir + "/" + std::to_string(n) + "x" + std::to_string(n);
    make_folder(size_dir);
    make_folder(size_dir + "/apps");
    write_png(size_dir + "/apps/report.png", n, badge_pixels(n));
  }
}
