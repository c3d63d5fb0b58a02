// Writes the show's frames and sound as an MP4 file: H.264 (High profile,
// yuv420p, 60 frames a second, constant quality) and AAC-LC stereo at
// 48 kHz, the index at the front so that it plays at once from the web.
// Frames are 640 x 480 pixels 0x00RRGGBB, each with its 800 stereo samples;
// the picture is sharp-scaled into the video's size with black bars
// (video_picture.h). The encoding runs on threads of its own while the
// caller makes the next frames; a few frames wait at most, so memory stays
// flat. The file appears only when complete (output_file.h): a failure or
// an interrupt leaves nothing behind.
// One encoder at a time per process (the interrupt handling names one file).
#pragma once

#include <cstdint>
#include <string>

constexpr int VIDEO_FRAMES_PER_SECOND = 60;
constexpr int VIDEO_FRAME_WIDTH = 640, VIDEO_FRAME_HEIGHT = 480;
constexpr int VIDEO_SAMPLE_RATE = 48000;
constexpr int VIDEO_SAMPLES_PER_FRAME = VIDEO_SAMPLE_RATE / VIDEO_FRAMES_PER_SECOND;  // stereo pairs

// The encoding settings, named so that a comparison can hand the same ones
// to another encoder. The constant quality keeps one-pixel lines and the
// bitmap font crisp; a key frame every two seconds lets a web player seek.
constexpr const char* VIDEO_X264_PRESET = "veryfast";
constexpr int VIDEO_CRF = 18;
constexpr int VIDEO_KEYFRAME_INTERVAL = 2 * VIDEO_FRAMES_PER_SECOND;
constexpr int VIDEO_AUDIO_BITRATE = 192000;

struct VideoSettings {
  int width, height;           // of the video: 1920 x 1080, 1280 x 720 or 640 x 480
  bool overwrite;              // an existing file at the path may be replaced
  int fade_out_frames;         // the sound of the last frames fades to silence
  std::string interrupt_note;  // printed when an interrupt ends the process
};

struct VideoEncoder;

// Starts a video at `path` (a temporary file beside it until finish_video).
// nullptr, with `why` in a user's words, when the path may not be written or
// the encoders cannot be set up.
VideoEncoder* open_video_encoder(const std::string& path, const VideoSettings& settings, std::string* why);

// Hands over one frame and its VIDEO_SAMPLES_PER_FRAME stereo samples
// (interleaved; nullptr for silence). Returns once they are copied, waiting
// while the encoder is behind. False, with `why`, once encoding has failed
// (a full disk); the caller then abandons the video.
bool encode_video_frame(VideoEncoder* encoder, const std::uint32_t* frame, const std::int16_t* samples,
                        std::string* why);

// Encodes what is left, fades the last frames' sound, writes the index at
// the front and puts the file in place. Frees the encoder. False, with
// `why`, when the file could not be completed; nothing is left then.
bool finish_video(VideoEncoder* encoder, std::string* why);

// Stops encoding, removes the unfinished file and frees the encoder.
void abandon_video(VideoEncoder* encoder);
