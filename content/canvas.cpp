// The drawing kit of the show generator: noise, lights, lettering, the film
// finish and the JPEG and TGA writers.
#include "canvas.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "bare_jpeg.h"
#include "glyphs.h"

// The pixel count is formed in size_t, so width times height is never multiplied as int; every
// pixel starts as `fill`, and `scale` is kept so later drawing can map its units to pixels.
Canvas make_canvas(int width, int height, Rgb fill, float scale) {
  Canvas c;
  c.scale = scale;
  c.width = width;
  c.height = height;
  c.px.assign(static_cast<std::size_t>(width) * height, fill);
  return c;
}

// Mixes the coordinates and seed with wrapping unsigned multiplies and xor-shifts, then keeps the
// low 24 bits over 2^24. The result is in [0, 1), and the same (x, y, seed) always gives the same
// value.
float hash01(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffffu) / 16777216.0f;
}

// floor keeps negative coordinates in the right cell: x = -0.25 gives ix = -1 and fx = 0.75. Each
// fraction is eased by 3t² - 2t³ before the bilinear blend of the four corner hashes, so at
// whole-number x and y the result is exactly that corner's hash.
float value_noise(float x, float y, std::uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
  float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave has twice the previous frequency (2.03 times) and half its amplitude, with the seed
// offset by 101 per octave. Dividing by the summed amplitudes (0.875 for three octaves) keeps the
// result in [0, 1). Needs octaves of at least 1, or norm stays 0.
float fbm(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += value_noise(x, y, seed + i * 101u) * amp;
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

std::uint32_t Dice::next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Only the top 24 bits of next() are used, so the fraction is exact in a float and lies in [0, 1)
// before it is stretched to lo..hi.
float Dice::range(float lo, float hi) { return lo + (hi - lo) * ((next() >> 8) / 16777216.0f); }

// The added light is col times the square of (1 - distance / r): full at the centre, a quarter at
// r/2, nothing from r outwards.
void glow(Canvas& c, float cx, float cy, float r, Rgb col) {
  fill_rect(c, cx - r, cy - r, cx + r, cy + r, [&](Rgb& d, float x, float y) {
    float t = 1 - std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
    if (t > 0) d = d + col * (t * t);
  });
}

// Lights a tapered quad that is 4 units wide at `from` and `spread` wide at `to`.
void beam(Canvas& c, Point from, Point to, float spread, Rgb col) {
  float dx = to.x - from.x, dy = to.y - from.y;
  float len = std::sqrt(dx * dx + dy * dy);
  float ux = dx / len, uy = dy / len;
  float half = spread * 0.5f;
  std::vector<Point> quad = {{from.x - uy * 2, from.y + ux * 2},
                             {to.x - uy * half, to.y + ux * half},
                             {to.x + uy * half, to.y - ux * half},
                             {from.x + uy * 2, from.y - ux * 2}};
  fill_polygon(c, quad, [&](Rgb& d, float x, float y) {
    float px = x - from.x, py = y - from.y;
    // along runs from 0 at `from` to 1 at `to`; across is the distance from the axis.
    float along = (px * ux + py * uy) / len;
    float across = std::fabs(px * -uy + py * ux);
    // The half-width at this point goes from 2 at the source to `half` at the far end, matching
    // the quad's corners. So edge falls from 1 on the axis to 0 at the side, and fade leaves a
    // quarter of the light at the end.
    float width = 2 + (half - 2) * along;
    float edge = 1 - clamp01(across / width);
    float fade = (1 - along * 0.75f);
    d = d + col * (edge * edge * fade);
  });
}

void vignette(Canvas& c, float strength) {
  // If x and y run from 0 to width/scale and height/scale, dx and dy span -1..1. dx²+dy² is then 0
  // at the centre and 2 in the corners, so the middle stays untouched and the corners darken by up
  // to `strength`.
  float cx = c.width * 0.5f / c.scale, cy = c.height * 0.5f / c.scale;
  fill_all(c, [&](Rgb& d, float x, float y) {
    float dx = (x - cx) / cx, dy = (y - cy) / cy;
    float k = 1 - strength * smooth(0.3f, 1.6f, dx * dx + dy * dy);
    d = d * k;
  });
}

namespace {

// sums[j] += from[j] for the n floats of a row; the two rows never overlap,
// which lets the compiler add several floats at once.
void add_row(float* __restrict sums, const float* __restrict from, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j) sums[j] += from[j];
}

}  // namespace

void bloom(Canvas& c, float threshold, float amount) {
  // Bright parts, blurred with three passes of a box filter in each direction.
  Canvas hi = make_canvas(c.width, c.height, {0, 0, 0}, c.scale);
  for (std::size_t i = 0; i < c.px.size(); ++i) {
    Rgb p = c.px[i];
    float l = (p.r + p.g + p.b) / 3;
    // Keeps only the light above the threshold, scaled so its brightness is l - threshold. With l
    // = 0.9 and threshold 0.6, a third of the pixel is kept.
    if (l > threshold) hi.px[i] = p * ((l - threshold) / l);
  }
  static_assert(sizeof(Rgb) == 3 * sizeof(float), "a row of Rgb is a row of floats");
  // The radius grows with the width: 600 pixels gives r = 11, a 23-pixel box.
  const int r = c.width / 60 + 1;
  const float weight = 1.0f / (2 * r + 1);
  // Each sum adds its 2r + 1 pixels in the same order as a plain loop over
  // k = -r..r would, so the result is the same to the last bit; the loops
  // only run along rows, where the floats lie next to each other.
  const std::size_t row_floats = std::size_t(c.width) * 3;
  // padded holds one row plus r copies of each end pixel; sums holds one row of floats. The
  // vertical pass writes into blurred, so it never reads a row it has already changed.
  std::vector<float> padded((std::size_t(c.width) + 2 * r) * 3), sums(row_floats);
  std::vector<Rgb> blurred(hi.px.size());
  for (int pass = 0; pass < 3; ++pass) {
    // Across: each row, its ends repeated r times.
    for (int y = 0; y < c.height; ++y) {
      for (int i = 0; i < c.width + 2 * r; ++i) {
        const Rgb& p = hi.at(std::clamp(i - r, 0, c.width - 1), y);
        padded[std::size_t(i) * 3] = p.r, padded[std::size_t(i) * 3 + 1] = p.g, padded[std::size_t(i) * 3 + 2] = p.b;
      }
      std::fill(sums.begin(), sums.end(), 0.0f);
      // Window k starts k pixels into padded, so sums for pixel x gathers padded pixels x..x+2r,
      // which are source pixels x-r..x+r.
      for (int k = 0; k <= 2 * r; ++k) add_row(sums.data(), &padded[std::size_t(k) * 3], row_floats);
      Rgb* out = &hi.at(0, y);
      for (int x = 0; x < c.width; ++x) out[x] = Rgb{sums[3 * x], sums[3 * x + 1], sums[3 * x + 2]} * weight;
    }
    // Down: each row the sum of the rows around it, the top and bottom rows repeated.
    for (int y = 0; y < c.height; ++y) {
      std::fill(sums.begin(), sums.end(), 0.0f);
      // Takes whole rows of hi as floats through `.r`, which the static_assert above makes valid.
      for (int k = -r; k <= r; ++k) add_row(sums.data(), &hi.at(0, std::clamp(y + k, 0, c.height - 1)).r, row_floats);
      Rgb* out = &blurred[std::size_t(y) * c.width];
      for (int x = 0; x < c.width; ++x) out[x] = Rgb{sums[3 * x], sums[3 * x + 1], sums[3 * x + 2]} * weight;
    }
    // After the swap, blurred holds the old pass's data; the next vertical pass overwrites all of
    // it.
    hi.px.swap(blurred);
  }
  for (std::size_t i = 0; i < c.px.size(); ++i) c.px[i] = c.px[i] + hi.px[i] * amount;
}

// Each glyph is GLYPH_WIDTH wide plus a 2-unit gap, with the last gap dropped. Characters without
// a glyph still count, matching draw_glyph_text, which leaves their slot empty.
float glyph_text_width(const char* text, float scale) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n == 0 ? 0 : (n * (GLYPH_WIDTH + 2) - 2) * scale;
}

void draw_glyph_text(Canvas& c, const char* text, float x, float y, float scale, Rgb col, float a) {
  for (int j = 0; text[j] != 0; ++j) {
    const char* const* rows = glyph_rows(text[j]);
    if (rows == nullptr) continue;
    float gx = x + j * (GLYPH_WIDTH + 2) * scale;
    // Each '#' in the glyph's rows becomes a filled square of side `scale`.
    for (int r = 0; r < GLYPH_HEIGHT; ++r)
      for (int k = 0; k < GLYPH_WIDTH; ++k)
        if (rows[r][k] == '#')
          fill_rect(c, gx + k * scale, y + r * scale, gx + (k + 1) * scale, y + (r + 1) * scale, solid(col, a));
  }
}

namespace {

// Pixel (x, y) of the half-size picture of `c`: the mean of its four pixels.
Rgb half_size_pixel(const Canvas& c, int x, int y) {
  // Needs 2x+1 and 2y+1 inside c; downsample2 drops an odd last row or column.
  return (c.at(2 * x, 2 * y) + c.at(2 * x + 1, 2 * y) + c.at(2 * x, 2 * y + 1) + c.at(2 * x + 1, 2 * y + 1)) * 0.25f;
}

// Rolls light above 0.8 off towards 1 instead of clipping it.
float roll_off(float v) {
  if (v < 0.8f) return std::max(0.0f, v);
  // This is continuous and has slope 1 at 0.8, so there is no visible kink: v = 1 gives about
  // 0.926.
  return 0.8f + 0.2f * (1 - std::exp(-(v - 0.8f) * 5));
}

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); }

// The film finish of pixel `p` at (x, y).
void develop_one(Rgb p, int x, int y, std::uint32_t grain_seed, float grain, std::uint8_t* out) {
  // Two independent hashes summed minus 1 give noise in (-1, 1), peaked at 0, times grain. The
  // same n goes to all three channels, so the grain has no colour.
  float n = (hash01(x, y, grain_seed) + hash01(x + 7, y + 3, grain_seed + 1) - 1) * grain;
  out[0] = to_byte(roll_off(p.r) + n);
  out[1] = to_byte(roll_off(p.g) + n);
  out[2] = to_byte(roll_off(p.b) + n);
}

}  // namespace

Canvas downsample2(const Canvas& c) {
  // Halving the scale keeps the drawing coordinates of the canvas meaning the same place.
  Canvas out = make_canvas(c.width / 2, c.height / 2, {0, 0, 0}, c.scale / 2);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.at(x, y) = half_size_pixel(c, x, y);
  return out;
}

std::vector<std::uint8_t> develop(const Canvas& c, std::uint32_t grain_seed, float grain) {
  std::vector<std::uint8_t> out(c.px.size() * 3);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      develop_one(c.at(x, y), x, y, grain_seed, grain, &out[(static_cast<std::size_t>(y) * c.width + x) * 3]);
  return out;
}

// Gives the same three bytes that develop(downsample2(c)) would put at (x, y), without building
// the half-size canvas.
void develop_half_size_pixel(const Canvas& c, int x, int y, std::uint32_t grain_seed, float grain, std::uint8_t* out) {
  develop_one(half_size_pixel(c, x, y), x, y, grain_seed, grain, out);
}

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error = 0) {
  throw std::runtime_error(what + " " + path + (error != 0 ? std::string(": ") + std::strerror(error) : ""));
}

}  // namespace

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) fail("cannot write", path, errno);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // errno is captured before fclose can change it; a close error is recorded only if the write had
  // succeeded, so the first failure is the one reported.
  int error = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) ok = false, error = errno;
  if (!ok) fail("cannot write", path, error);
}

void write_jpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  cinfo.dct_method = JDCT_ISLOW;  // exact integer transform: the same bytes everywhere
  // TRUE forces baseline-compatible quantisation tables.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<std::size_t>(cinfo.next_scanline) * width * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The bytes are copied out before the compressor is destroyed, and the buffer from jpeg_mem_dest
  // is released with free.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  write_file(path, bytes);
}

std::vector<std::uint8_t> read_jpeg(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read", path);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Asking for JCS_RGB means a greyscale file still comes back with three samples per pixel.
  JpegSamples picture = bare_jpeg_samples(bytes.data(), bytes.size(), JCS_RGB);
  width = picture.width;
  height = picture.height;
  return std::move(picture.samples);
}

void write_tga32(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint8_t> bytes(18, 0);
  bytes[2] = 2;  // uncompressed true colour
  // Width and height are stored as little-endian 16-bit values.
  bytes[12] = width & 0xff;
  bytes[13] = width >> 8;
  bytes[14] = height & 0xff;
  bytes[15] = height >> 8;
  bytes[16] = 32;
  bytes[17] = 8;  // eight attribute bits, rows stored bottom first
  // Because the header marks bottom-first rows, the last row of `pixels` is written first.
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      // Low byte first, so a pixel packed as 0xAARRGGBB lands in TGA's blue, green, red, alpha
      // order.
      bytes.push_back(p & 0xff);
      bytes.push_back((p >> 8) & 0xff);
      bytes.push_back((p >> 16) & 0xff);
      bytes.push_back(p >> 24);
    }
  write_file(path, bytes);
}
