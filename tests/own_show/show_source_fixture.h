// A small show source folder for the tests: 34 tiny photographs of
// different sizes and aspects, some stored sideways or mirrored with an EXIF
// orientation, and a valid captions.txt. Each photograph, upright, shows
// four coloured quarters in its central 4 : 3 part, so the fitted slide
// photograph is known without running the generator's own code: its four
// quarters have those colours.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/jpeg_encode.h"

namespace own_show_fixture {

struct Rgb8 {
  int r, g, b;
};

// The colours of the quarters of photograph k, upright: top left, top
// right, bottom left, bottom right. The top left one differs from slide to
// slide, so a photograph on screen tells which slide it is.
inline void quarter_colours(int k, Rgb8 q[4]) {
  q[0] = {40 + (k % 6) * 40, 30 + (k / 6) * 35, 200 - k * 5};
  q[1] = {230, 40, 40};
  q[2] = {40, 200, 60};
  q[3] = {240, 240, 240};
}

// How photograph k is stored: its upright size (the part outside the
// central 4 : 3 is black and cropped away) and its EXIF orientation (0: no
// EXIF segment at all).
struct PhotoSpec {
  int width, height;
  int orientation;
  bool little_endian_exif;
};
inline PhotoSpec photo_spec(int k) {
  static const PhotoSpec specs[] = {
      {64, 48, 0, false}, {96, 48, 3, false}, {40, 60, 6, true},  {80, 40, 8, false},  {64, 48, 2, true},
      {50, 50, 5, false}, {72, 54, 7, true},  {48, 64, 4, false}, {120, 90, 1, false}, {32, 24, 0, false},
  };
  return specs[k % 10];
}

// 8-bit RGB rows, top first.
struct Rgb8Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// Photograph k as it stands upright.
inline Rgb8Picture upright_photo(int k) {
  PhotoSpec s = photo_spec(k);
  Rgb8 q[4];
  quarter_colours(k, q);
  // The central 4 : 3 part.
  int cw = s.width, ch = s.height;
  if (cw * 3 > ch * 4)
    cw = ch * 4 / 3;
  else
    ch = cw * 3 / 4;
  int left = (s.width - cw) / 2, top = (s.height - ch) / 2;
  Rgb8Picture p{s.width, s.height, std::vector<std::uint8_t>(static_cast<std::size_t>(s.width) * s.height * 3, 0)};
  for (int y = top; y < top + ch; ++y)
    for (int x = left; x < left + cw; ++x) {
      const Rgb8& c = q[(y - top >= ch / 2) * 2 + (x - left >= cw / 2)];
      std::uint8_t* d = &p.rgb[(static_cast<std::size_t>(y) * s.width + x) * 3];
      d[0] = static_cast<std::uint8_t>(c.r), d[1] = static_cast<std::uint8_t>(c.g),
      d[2] = static_cast<std::uint8_t>(c.b);
    }
  return p;
}

// The stored picture of an upright one for an EXIF orientation, by the
// definition of the tag: which side of the upright picture the stored row 0
// and column 0 lie on (1 top/left, 2 top/right, 3 bottom/right, 4
// bottom/left, 5 left/top, 6 right/top, 7 right/bottom, 8 left/bottom).
inline Rgb8Picture stored_for(const Rgb8Picture& up, int orientation) {
  const bool sideways = orientation >= 5;
  const int W = up.width, H = up.height;
  Rgb8Picture st{sideways ? H : W, sideways ? W : H, std::vector<std::uint8_t>(up.rgb.size())};
  for (int sy = 0; sy < st.height; ++sy)
    for (int sx = 0; sx < st.width; ++sx) {
      int vx = sx, vy = sy;  // where stored (sx, sy) lies upright
      switch (orientation) {
        case 2:
          vx = W - 1 - sx;
          break;
        case 3:
          vx = W - 1 - sx, vy = H - 1 - sy;
          break;
        case 4:
          vy = H - 1 - sy;
          break;
        case 5:
          vx = sy, vy = sx;
          break;
        case 6:
          vx = W - 1 - sy, vy = sx;
          break;
        case 7:
          vx = W - 1 - sy, vy = H - 1 - sx;
          break;
        case 8:
          vx = sy, vy = H - 1 - sx;
          break;
        default:
          break;
      }
      for (int c = 0; c < 3; ++c)
        st.rgb[(static_cast<std::size_t>(sy) * st.width + sx) * 3 + c] =
            up.rgb[(static_cast<std::size_t>(vy) * W + vx) * 3 + c];
    }
  return st;
}

// An APP1 EXIF segment's contents: a camera make, then the orientation.
inline std::vector<std::uint8_t> exif_segment(int orientation, bool little) {
  std::vector<std::uint8_t> v = {'E', 'x', 'i', 'f', 0, 0};
  auto put = [&](std::uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<std::uint8_t>(x >> (little ? 8 * i : 8 * (bytes - 1 - i))));
  };
  v.push_back(little ? 'I' : 'M');
  v.push_back(little ? 'I' : 'M');
  put(42, 2);
  put(8, 4);  // IFD0 right after the header
  put(2, 2);  // two entries
  put(0x010F, 2), put(2, 2), put(4, 4), v.insert(v.end(), {'C', 'A', 'M', 0});
  put(0x0112, 2), put(3, 2), put(1, 4), put(static_cast<std::uint32_t>(orientation), 2), put(0, 2);
  put(0, 4);  // no next IFD
  return v;
}

// A baseline JPEG of `p`, with an EXIF segment right after the start of
// image when `orientation` is not 0.
inline std::vector<std::uint8_t> jpeg_file(const Rgb8Picture& p, int orientation = 0, bool little = false,
                                           int quality = 95) {
  fixture::JpegEncoding how;
  how.quality = quality;
  std::vector<std::uint8_t> file =
      fixture::encode_jpeg(static_cast<unsigned>(p.width), static_cast<unsigned>(p.height), 3, JCS_RGB, p.rgb, how);
  if (orientation != 0) {
    std::vector<std::uint8_t> exif = exif_segment(orientation, little);
    std::size_t length = exif.size() + 2;
    std::vector<std::uint8_t> app1 = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                                      static_cast<std::uint8_t>(length & 0xFF)};
    app1.insert(app1.end(), exif.begin(), exif.end());
    file.insert(file.begin() + 2, app1.begin(), app1.end());
  }
  return file;
}

inline void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The original file name of photograph k: camera-style names, one with
// spaces, two that reduce to the same generated name.
inline std::string photo_file(int k) {
  if (k == 1) return "Beach day 1.JPG";
  if (k == 2) return "beach-day-1.jpeg";
  return "IMG_20240612_1530" + std::to_string(10 + k) + ".JPG";
}

// The caption lines of block k, as written in captions.txt.
inline std::vector<std::string> caption_of(int k) {
  if (k == 0) return {"Our first slide", "", "made in a test"};
  if (k == 1) return {"exactly twenty-four char"};
  return {"slide " + std::to_string(k + 1)};
}

// captions.txt of the valid show of `count` slides: comments, blank lines
// between blocks and a blank line kept inside block 0.
inline std::string captions_text(int count = 34) {
  std::string t = "# The captions of the test show.\n\n";
  for (int k = 0; k < count; ++k) {
    t += "[" + photo_file(k) + "]\n";
    for (const std::string& l : caption_of(k)) t += l + "\n";
    t += "\n";
  }
  return t;
}

// Writes the valid show source of `count` slides (1 to 50) into the
// existing folder `dir`.
inline void write_show_source(const std::string& dir, int count = 34) {
  for (int k = 0; k < count; ++k) {
    PhotoSpec s = photo_spec(k);
    int o = s.orientation == 0 ? 1 : s.orientation;
    write_bytes(dir + "/" + photo_file(k),
                jpeg_file(stored_for(upright_photo(k), o), s.orientation, s.little_endian_exif));
  }
  std::string t = captions_text(count);
  write_bytes(dir + "/captions.txt", std::vector<std::uint8_t>(t.begin(), t.end()));
}

}  // namespace own_show_fixture
