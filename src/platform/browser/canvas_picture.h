// The picture on the page's canvas: the 640 x 480 frame scaled sharply (the
// program's sharp scaling, sharp_scale.h) into the canvas's device pixels,
// centred with black bars, in the canvas's own pixel layout (bytes red,
// green, blue, alpha). Only the rows a frame changed are scaled again. The
// pointer maps back to frame pixels through the same rectangle.
// Pure arithmetic on memory: the browser backend puts the rows on the canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sharp_scale.h"

struct CanvasPicture {
  int frame_width = 0, frame_height = 0;    // the frames shown
  int canvas_width = 0, canvas_height = 0;  // the canvas, in device pixels
  PictureRect picture{0, 0, 0, 0, 1};       // where the frame lies in it
  std::vector<ScaleTap> columns, rows;      // the picture's taps into the frame
  std::vector<std::uint32_t> pixels;        // the canvas, row after row, 0xAABBGGRR
};

// The canvas rows [top, end) that a present changed; top == end when none.
struct CanvasRows {
  int top, end;
};

// The largest canvas side the picture is drawn at; a larger canvas keeps
// black beyond it.
constexpr int MAX_CANVAS_SIZE = 8192;

// Makes `canvas` show frames of `frame_width` x `frame_height` on a canvas of
// `canvas_width` x `canvas_height`. True when anything changed: the canvas
// is then black and the next frame must be drawn whole.
bool fit_canvas_picture(CanvasPicture& canvas, int frame_width, int frame_height, int canvas_width, int canvas_height);

// Scales the frame rows [first, end) (every row when `whole`) of `frame`
// (0x00RRGGBB, packed rows) into the canvas, with every picture row whose
// filter reaches them; returns the canvas rows written (every row, bars
// included, when `whole`).
CanvasRows draw_frame_rows(CanvasPicture& canvas, const std::uint32_t* frame, int first, int end, bool whole);

// The frame pixel under the canvas point (x, y), in device pixels, kept
// within the frame; false when the canvas shows no picture.
bool canvas_point_to_frame(const CanvasPicture& canvas, double x, double y, int* frame_x, int* frame_y);
