// Decoding, orienting, cropping and downscaling an organiser's photographs.
// See photo_fit.h.
#include "photo_fit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
// jerror.h needs jpeglib.h before it.
#include <jerror.h>
#include <libheif/heif.h>
#include <png.h>
#include <webp/decode.h>

#include <mutex>

#include "exif.h"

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

// The scale 1/d (d = 1, 2, 4 or 8) to decode at that leaves at least the
// slide's size after the crop. Decoding a camera's picture at an eighth is
// much quicker, and loses nothing: a JPEG decoded at 1/8 gives each 8 x 8
// block's mean, an area average itself, which the area average to the
// slide's size then carries on.
unsigned reduction_for(unsigned w, unsigned h, int width, int height) {
  // Stored sideways pictures still shrink by the smaller of both ratios.
  unsigned long long short_side = std::min(w, h), long_side = std::max(w, h);
  unsigned long long need_short = std::min(width, height), need_long = std::max(width, height);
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
  info.scale_denom = fit_width > 0 ? reduction_for(info.image_width, info.image_height, fit_width, fit_height) : 1;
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

// --- HEIF (HEIC) ------------------------------------------------------------------

bool decode_heif(const std::vector<std::uint8_t>& bytes, RgbPicture& out, std::string& why) {
  static std::once_flag library_started;
  std::call_once(library_started, [] {
#if LIBHEIF_NUMERIC_VERSION >= 0x010d0000
    heif_init(nullptr);
#endif
  });
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  heif_error error = heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr);
  if (error.code == heif_error_Ok) error = heif_context_get_primary_image_handle(context, &handle);
  if (error.code == heif_error_Ok) {
    const int w = heif_image_handle_get_width(handle), h = heif_image_handle_get_height(handle);
    if (w <= 0 || h <= 0 || std::uint64_t(w) * std::uint64_t(h) > MAX_PIXELS) {
      why = "too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
      heif_image_handle_release(handle);
      heif_context_free(context);
      return false;
    }
    // Decoded upright: the file's own rotation and mirroring are applied.
    error = heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
  }
  if (error.code == heif_error_Ok) {
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    out.width = heif_image_get_width(image, heif_channel_interleaved);
    out.height = heif_image_get_height(image, heif_channel_interleaved);
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
      std::memcpy(&out.rgb[static_cast<std::size_t>(y) * out.width * 3], plane + static_cast<std::size_t>(y) * stride,
                  static_cast<std::size_t>(out.width) * 3);
  } else {
    why = std::string("not a readable HEIF picture (") + error.message + ")";
  }
  if (image != nullptr) heif_image_release(image);
  if (handle != nullptr) heif_image_handle_release(handle);
  heif_context_free(context);
  return error.code == heif_error_Ok;
}

// --- WebP -------------------------------------------------------------------------

bool decode_webp(const std::vector<std::uint8_t>& bytes, int fit_width, int fit_height, RgbPicture& out,
                 std::string& why) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK) {
    why = "not a readable WebP picture";
    return false;
  }
  const int w = config.input.width, h = config.input.height;
  if (std::uint64_t(w) * std::uint64_t(h) > MAX_PIXELS) {
    why = "too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
    return false;
  }
  // Scaled while decoding, like a JPEG, to a size the area average still shrinks.
  const unsigned d = fit_width > 0 ? reduction_for(unsigned(w), unsigned(h), fit_width, fit_height) : 1;
  if (d > 1) {
    config.options.use_scaling = 1;
    config.options.scaled_width = (w + int(d) - 1) / int(d);
    config.options.scaled_height = (h + int(d) - 1) / int(d);
  }
  config.output.colorspace = MODE_RGBA;
  if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
    why = "not a readable WebP picture";
    WebPFreeDecBuffer(&config.output);
    return false;
  }
  const WebPRGBABuffer& rgba = config.output.u.RGBA;
  out.width = config.output.width;
  out.height = config.output.height;
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  // Transparent parts are laid on white, as for a PNG.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const std::uint8_t* s = rgba.rgba + static_cast<std::size_t>(y) * rgba.stride + 4 * x;
      std::uint8_t* d8 = &out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3];
      for (int c = 0; c < 3; ++c) d8[c] = static_cast<std::uint8_t>((s[c] * s[3] + 255 * (255 - s[3]) + 127) / 255);
    }
  WebPFreeDecBuffer(&config.output);
  return true;
}

// The picture in `bytes`, decoded (JPEG and WebP at a reduced scale when
// `fit_width` is not 0) and stood upright: the EXIF orientation of a JPEG,
// PNG or WebP is applied here, a HEIF file's own rotation by libheif.
bool decode_any(const std::vector<std::uint8_t>& bytes, int fit_width, int fit_height, RgbPicture& out,
                std::string& why) {
  bool read = false;
  if (starts_with(bytes, "\xFF\xD8", 2))
    read = decode_jpeg(bytes, fit_width, fit_height, out, why);
  else if (starts_with(bytes, "\x89PNG\r\n\x1a\n", 8))
    read = decode_png(bytes, out, why);
  else if (is_webp(bytes))
    read = decode_webp(bytes, fit_width, fit_height, out, why);
  else if (is_heif(bytes))
    return decode_heif(bytes, out, why);
  else
    why = "not a JPEG, PNG, HEIC or WebP picture";
  if (read) {
    const int orientation = photo_exif(bytes).orientation;
    if (orientation != 1) out = apply_orientation(out, orientation);
  }
  return read;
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

bool read_photo_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  // Read in large pieces: a pipe has no size to ask for beforehand.
  std::size_t size = 0;
  bool ok = true;
  for (;;) {
    if (bytes.size() < size + 1024 * 1024) bytes.resize(std::min(MAX_PHOTO_FILE_BYTES + 1, size + 4 * 1024 * 1024));
    if (size == bytes.size()) break;
    const std::size_t n = std::fread(bytes.data() + size, 1, bytes.size() - size, file);
    size += n;
    if (n == 0) {
      ok = !std::ferror(file);
      if (!ok) why = std::strerror(errno);
      break;
    }
  }
  std::fclose(file);
  bytes.resize(size);
  if (ok && size > MAX_PHOTO_FILE_BYTES) {
    why = "larger than " + std::to_string(MAX_PHOTO_FILE_BYTES >> 20) + " MB";
    ok = false;
  }
  if (!ok) bytes.clear();
  return ok;
}

bool decode_photograph(const std::vector<std::uint8_t>& bytes, RgbPicture& out, std::string& why) {
  return decode_any(bytes, 0, 0, out, why);
}

int exif_orientation(const std::vector<std::uint8_t>& bytes) { return photo_exif(bytes).orientation; }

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
  RgbPicture upright;
  if (!decode_any(bytes, width, height, upright, why)) return false;
  out = resample(crop_to_aspect(upright, width, height), width, height);
  return true;
}
