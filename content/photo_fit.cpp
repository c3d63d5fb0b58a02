// Decoding, orienting, cropping and downscaling an organiser's photographs.
// See photo_fit.h.
#include "photo_fit.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
// jerror.h needs jpeglib.h before it.
#include <jerror.h>
#include <png.h>

namespace {

// Larger pictures than this are refused before any pixel is decoded: 200
// megapixels is well beyond any camera a report's photographs come from.
constexpr std::uint64_t MAX_PIXELS = 200ull * 1000 * 1000;

// --- JPEG ----------------------------------------------------------------------

struct JpegErrors {
  jpeg_error_mgr std;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
  bool cut_short;  // the data ended before the picture did
};

void jpeg_error_exit(j_common_ptr info) {
  JpegErrors* e = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, e->message);
  std::longjmp(e->back, 1);
}
// Warnings are not shown, but a file that ends early is noted: libjpeg fills
// the missing rows with grey, which is no photograph to show.
void jpeg_note_warning(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegErrors*>(info->err)->cut_short = true;
}

// The DCT scale 1/d (d = 1, 2, 4 or 8) that leaves at least twice the
// slide's size after the crop, so that the area average still has pixels to
// average and decoding a camera's full-size picture stays quick.
unsigned jpeg_scale_for(unsigned w, unsigned h, int width, int height) {
  // Stored sideways pictures still shrink by the smaller of both ratios.
  unsigned long long short_side = std::min(w, h), long_side = std::max(w, h);
  unsigned long long need_short = 2ull * std::min(width, height), need_long = 2ull * std::max(width, height);
  // The crop keeps at most the short side in full and the long side at 4 : 3.
  unsigned d = 8;
  while (d > 1 && (short_side / d < need_short || std::min(long_side, short_side * 4 / 3) / d < need_long)) d /= 2;
  return d;
}

bool decode_jpeg(const std::vector<std::uint8_t>& bytes, int fit_width, int fit_height, RgbPicture& out,
                 std::string& why) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.std);
  errors.std.error_exit = jpeg_error_exit;
  errors.std.emit_message = jpeg_note_warning;
  errors.cut_short = false;
  // Declared before the jump point: a decoding error jumps back over nothing
  // that would need destroying.
  std::vector<std::uint8_t> row;
  jpeg_create_decompress(&info);
  if (setjmp(errors.back)) {
    why = std::string("not a readable JPEG (") + errors.message + ")";
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (std::uint64_t{info.image_width} * info.image_height > MAX_PIXELS) {
    why = "too large (" + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) + ")";
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = fit_width > 0 ? jpeg_scale_for(info.image_width, info.image_height, fit_width, fit_height) : 1;
  info.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&info);
  const int components = info.output_components;
  row.resize(static_cast<std::size_t>(info.output_width) * components);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
  // Photoshop and most other writers store CMYK inverted and say so in their
  // Adobe marker; the rest store it plainly.
  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    std::uint8_t* dst = &out.rgb[static_cast<std::size_t>(info.output_scanline) * out.width * 3];
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&info, &r, 1);
    for (int x = 0; x < out.width; ++x) {
      const std::uint8_t* s = &row[static_cast<std::size_t>(x) * components];
      if (!cmyk) {
        std::memcpy(dst + 3 * x, s, 3);
        continue;
      }
      int k = inverted ? s[3] : 255 - s[3];
      for (int c = 0; c < 3; ++c) {
        int ink = inverted ? s[c] : 255 - s[c];
        dst[3 * x + c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (errors.cut_short) why = "a JPEG that ends before its picture does";
  return !errors.cut_short;
}

// --- PNG -----------------------------------------------------------------------

bool decode_png(const std::vector<std::uint8_t>& bytes, RgbPicture& out, std::string& why) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    why = std::string("not a readable PNG (") + image.message + ")";
    return false;
  }
  if (std::uint64_t{image.width} * image.height > MAX_PIXELS) {
    why = "too large (" + std::to_string(image.width) + " x " + std::to_string(image.height) + ")";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  // Transparent parts are laid on white, as on a page.
  png_color white = {255, 255, 255};
  if (!png_image_finish_read(&image, &white, out.rgb.data(), 0, nullptr)) {
    why = std::string("not a readable PNG (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  return true;
}

bool starts_with(const std::vector<std::uint8_t>& bytes, const char* magic, std::size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

bool decode_any(const std::vector<std::uint8_t>& bytes, int fit_width, int fit_height, RgbPicture& out,
                std::string& why) {
  if (starts_with(bytes, "\xFF\xD8", 2)) return decode_jpeg(bytes, fit_width, fit_height, out, why);
  if (starts_with(bytes, "\x89PNG\r\n\x1a\n", 8)) return decode_png(bytes, out, why);
  why = "not a JPEG or PNG picture";
  return false;
}

// --- resampling ----------------------------------------------------------------

// The source pixels and weights that make up one destination pixel along an axis.
struct Tap {
  int first;
  std::vector<float> weights;
};

// Shrinking: the area each destination pixel covers. Enlarging: the two
// source pixels around its centre (bilinear).
std::vector<Tap> taps_for(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    Tap& t = taps[static_cast<std::size_t>(i)];
    if (step >= 1) {
      double a = i * step, b = (i + 1) * step;
      t.first = static_cast<int>(a);
      int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
      for (int s = t.first; s <= last; ++s) {
        double cover = std::min<double>(b, s + 1) - std::max<double>(a, s);
        t.weights.push_back(static_cast<float>(cover / step));
      }
    } else {
      double centre = std::max(0.0, std::min<double>(from - 1, (i + 0.5) * step - 0.5));
      t.first = std::min(static_cast<int>(centre), std::max(0, from - 2));
      double f = centre - t.first;
      t.weights = {static_cast<float>(1 - f)};
      if (from > 1) t.weights.push_back(static_cast<float>(f));
    }
  }
  return taps;
}

}  // namespace

bool decode_photograph(const std::vector<std::uint8_t>& bytes, RgbPicture& out, std::string& why) {
  return decode_any(bytes, 0, 0, out, why);
}

int exif_orientation(const std::vector<std::uint8_t>& b) {
  if (!starts_with(b, "\xFF\xD8", 2)) return 1;
  std::size_t pos = 2;
  // Markers up to the first scan; each segment carries its own length.
  while (pos + 4 <= b.size() && b[pos] == 0xFF) {
    std::uint8_t marker = b[pos + 1];
    if (marker == 0xDA || marker == 0xD9) break;
    std::size_t length = static_cast<std::size_t>(b[pos + 2]) << 8 | b[pos + 3];
    if (length < 2 || pos + 2 + length > b.size()) break;
    const std::uint8_t* seg = &b[pos + 4];
    const std::size_t n = length - 2;
    if (marker == 0xE1 && n >= 14 && std::memcmp(seg, "Exif\0\0", 6) == 0) {
      const std::uint8_t* tiff = seg + 6;
      const std::size_t size = n - 6;
      const bool little = tiff[0] == 'I' && tiff[1] == 'I';
      if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
      auto u16 = [&](std::size_t at) -> unsigned {
        return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
      };
      auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? std::uint32_t{u16(at)} | std::uint32_t{u16(at + 2)} << 16
                      : std::uint32_t{u16(at)} << 16 | u16(at + 2);
      };
      std::uint32_t ifd = u32(4);
      if (ifd > size || size - ifd < 2) return 1;
      unsigned entries = u16(ifd);
      for (unsigned e = 0; e < entries; ++e) {
        std::size_t at = ifd + 2 + 12 * std::size_t{e};
        if (at + 12 > size) return 1;
        if (u16(at) == 0x0112 && u16(at + 2) == 3) {
          unsigned v = u16(at + 8);
          return v >= 1 && v <= 8 ? static_cast<int>(v) : 1;
        }
      }
      return 1;
    }
    pos += 2 + length;
  }
  return 1;
}

RgbPicture apply_orientation(const RgbPicture& in, int orientation) {
  if (orientation < 2 || orientation > 8) return in;
  const int w = in.width, h = in.height;
  const bool sideways = orientation >= 5;
  RgbPicture out;
  out.width = sideways ? h : w;
  out.height = sideways ? w : h;
  out.rgb.resize(in.rgb.size());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sx = x, sy = y;  // where the displayed pixel (x, y) is stored
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x, sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y, sy = x;
          break;
        case 6:
          sx = y, sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y, sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y, sy = x;
          break;
      }
      std::memcpy(&out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3],
                  &in.rgb[(static_cast<std::size_t>(sy) * w + sx) * 3], 3);
    }
  return out;
}

RgbPicture crop_to_aspect(const RgbPicture& p, int width, int height) {
  long long cw = p.width, ch = p.height;
  if (cw * height > ch * width)
    cw = std::max(1LL, (ch * width + height / 2) / height);
  else
    ch = std::max(1LL, (cw * height + width / 2) / width);
  if (cw == p.width && ch == p.height) return p;
  const int left = static_cast<int>((p.width - cw) / 2), top = static_cast<int>((p.height - ch) / 2);
  RgbPicture out;
  out.width = static_cast<int>(cw);
  out.height = static_cast<int>(ch);
  out.rgb.resize(static_cast<std::size_t>(cw) * ch * 3);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.rgb[static_cast<std::size_t>(y) * cw * 3],
                &p.rgb[(static_cast<std::size_t>(top + y) * p.width + left) * 3], static_cast<std::size_t>(cw) * 3);
  return out;
}

RgbPicture resample(const RgbPicture& p, int width, int height) {
  const std::vector<Tap> across = taps_for(p.width, width), down = taps_for(p.height, height);
  // Rows first, into floats; then columns, rounded once at the end.
  std::vector<float> rows(static_cast<std::size_t>(p.height) * width * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < width; ++x) {
      const Tap& t = across[static_cast<std::size_t>(x)];
      float sum[3] = {0, 0, 0};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const std::uint8_t* s = &p.rgb[(static_cast<std::size_t>(y) * p.width + t.first + k) * 3];
        for (int c = 0; c < 3; ++c) sum[c] += t.weights[k] * s[c];
      }
      std::memcpy(&rows[(static_cast<std::size_t>(y) * width + x) * 3], sum, sizeof sum);
    }
  RgbPicture out;
  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const Tap& t = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        float sum = 0;
        for (std::size_t k = 0; k < t.weights.size(); ++k)
          sum += t.weights[k] * rows[((t.first + k) * static_cast<std::size_t>(width) + x) * 3 + c];
        out.rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
            static_cast<std::uint8_t>(std::min(255.0f, std::max(0.0f, sum + 0.5f)));
      }
  }
  return out;
}

bool fit_photograph(const std::vector<std::uint8_t>& bytes, int width, int height, RgbPicture& out, std::string& why) {
  RgbPicture stored;
  if (!decode_any(bytes, width, height, stored, why)) return false;
  RgbPicture upright = apply_orientation(stored, exif_orientation(bytes));
  out = resample(crop_to_aspect(upright, width, height), width, height);
  return true;
}
