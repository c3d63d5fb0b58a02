// The video's picture made from a frame: the 640 x 480 frame sharp-scaled
// into the video (platform/sharp_scale.h, as the desktop window shows it),
// centred with black bars, in the encoder's yuv420p: full-size luma, chroma
// halved both ways (each chroma sample the mean of its 2 x 2 pixels), BT.709
// limited range (luma 16 to 235, chroma 16 to 240). Only the part a change
// reaches is converted again, so a frame that changes little costs little.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sharp_scale.h"

// The three planes of a yuv420p picture: luma, then blue and red difference.
struct YuvPlanes {
  std::uint8_t* data[3];
  int stride[3];  // bytes from one row to the next
};

// How the frames land in the video's picture, and the rows in the making.
struct VideoPicture {
  int width, height;                   // of the video, even
  int frame_width, frame_height;       // of the frames
  PictureRect rect;                    // where the scaled frame lies; origin and size even
  std::vector<ScaleTap> columns;       // rect.width taps across the frame
  std::vector<ScaleTap> rows;          // rect.height taps down the frame
  std::vector<std::uint32_t> scratch;  // two scaled rows, 0x00RRGGBB
};

// BT.709 limited-range values of one colour, for the tests and the bars.
struct YuvColour {
  int y, cb, cr;
};
YuvColour yuv_of(std::uint32_t rgb);

// The layout for `frame_width` x `frame_height` frames in a `width` x `height`
// video (both even).
VideoPicture make_video_picture(int width, int height, int frame_width, int frame_height);

// Paints the whole picture black (the bars, and the frame's place until drawn).
void clear_video_picture(const VideoPicture& picture, const YuvPlanes& planes);

// A part of the frame: columns [left, right) of rows [top, bottom).
struct FrameArea {
  int left, top, right, bottom;
};

// The smallest area holding every pixel in which `now` differs from
// `before` (both `width` x `height`, packed); an empty one when none does.
FrameArea changed_area(const std::uint32_t* now, const std::uint32_t* before, int width, int height);

// Draws the part of the picture that `changed` reaches (the whole frame:
// all of it), from `frame` (frame_width x frame_height pixels, packed).
void draw_video_picture(VideoPicture& picture, const std::uint32_t* frame, const FrameArea& changed,
                        const YuvPlanes& planes);
