// A written video read back with libavformat and libavcodec, as a player
// would read it: the facts a prober shows (codecs, profile, pixel format,
// frame rate, where the index lies), every frame counted and the chosen ones
// kept, the whole sound decoded. Also what a frame should look like in the
// video (sharp-scaled with black bars, converted by BT.709 in floating
// point) and PSNR to compare the two. For the video writer's tests and its
// benchmark.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace decoded {

// A yuv420p picture: full-size luma, chroma halved both ways, packed planes.
struct YuvFrame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> y, cb, cr;
};

struct VideoFacts {
  std::string video_codec, audio_codec;  // "h264", "aac"
  int video_profile = -1;                // H.264 profile_idc: 100 is High
  int audio_profile = -1;                // AAC object type - 1: 1 is LC
  std::string pixel_format;              // "yuv420p"
  int width = 0, height = 0;
  int frame_rate_num = 0, frame_rate_den = 0;  // the video stream's average rate
  int channels = 0, sample_rate = 0;
  bool index_first = false;  // the index ('moov') comes before the media ('mdat')
};

struct DecodedVideo {
  std::string error;  // empty when the file was read whole
  VideoFacts facts;
  long long video_frames = 0;      // frames decoded
  std::map<int, YuvFrame> frames;  // the frames asked for, by number from 0
  std::vector<float> sound;        // every decoded sample, stereo interleaved
};

// Reads `path` whole, keeping the frames numbered in `keep`.
DecodedVideo decode_video(const std::string& path, const std::set<int>& keep);

// What a 640 x 480 frame (0x00RRGGBB) becomes in a `width` x `height` video:
// the frame sharp-scaled into the middle with black bars, each pixel
// converted by BT.709's limited-range formulas, each chroma sample the mean
// of its 2 x 2 pixels.
YuvFrame expected_picture(const std::vector<std::uint32_t>& frame, int width, int height);

// PSNR in dB of `seen` against `wanted` over all three planes' samples
// (equal pictures give 99).
double psnr(const YuvFrame& seen, const YuvFrame& wanted);

// The module at `path` as libxmp plays it from its start at 48 kHz stereo,
// `pairs` stereo pairs (interleaved, 16-bit); empty when it cannot be read.
std::vector<std::int16_t> module_sound(const std::string& path, std::size_t pairs);

// Pearson's correlation of the first `count` samples of `decoded` (floats,
// 1.0 full scale) and `given` (16-bit).
double correlation(const std::vector<float>& decoded, const std::vector<std::int16_t>& given, std::size_t count);

// The root mean square of `count` samples of `sound` from `from` (1.0 full scale).
double loudness(const std::vector<float>& sound, std::size_t from, std::size_t count);

}  // namespace decoded
