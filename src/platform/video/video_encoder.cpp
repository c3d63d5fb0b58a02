// The encoder: libavcodec's libx264 and AAC encoders and libavformat's MP4
// muxer, fed by a worker thread from a short queue of frames.
#include "platform/video/video_encoder.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include "platform/video/output_file.h"
#include "platform/video/video_picture.h"

// FFmpeg 5.1 replaced the channel count and mask by a channel layout record;
// 4.4 (Ubuntu 22.04) has only the old fields, 7.0 only the new one.
#define VIDEO_CHANNEL_LAYOUT_RECORD (LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(59, 24, 100))

namespace {

constexpr int QUEUE_SLOTS = 4;  // frames waiting for the worker, at most
constexpr int CHANNELS = 2;

struct QueuedFrame {
  std::vector<std::uint32_t> pixels;
  std::vector<std::int16_t> samples;
};

}  // namespace

struct VideoEncoder {
  VideoSettings settings;
  OutputFile file;

  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  AVFrame* picture = nullptr;  // the yuv420p picture, redrawn where frames change
  AVFrame* sound = nullptr;    // one AAC frame of planar float samples
  AVPacket* packet = nullptr;

  VideoPicture layout;
  std::vector<std::uint32_t> previous;      // the frame last drawn into `picture`
  std::int64_t frames = 0;                  // frames sent to the video encoder
  std::vector<std::int16_t> sound_waiting;  // interleaved, not yet encoded
  std::int64_t samples_encoded = 0;

  // The queue between the caller and the worker, under `lock`.
  std::mutex lock;
  std::condition_variable changed;
  QueuedFrame slots[QUEUE_SLOTS];
  int head = 0, count = 0;
  bool finishing = false;  // no more frames come; the queued ones are encoded
  bool stopping = false;   // no more frames come; the queued ones are dropped
  bool failed = false;
  std::string error;
  std::thread worker;
};

namespace {

std::string av_reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Passes every packet the encoder has ready to the muxer. False, with `why`,
// on a write error (a full disk shows here, or in the file's error state).
bool write_packets(VideoEncoder& e, AVCodecContext* codec, AVStream* stream, std::string* why) {
  for (;;) {
    int got = avcodec_receive_packet(codec, e.packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) {
      *why = "encoding failed: " + av_reason(got);
      return false;
    }
    av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
    e.packet->stream_index = stream->index;
    int written = av_interleaved_write_frame(e.format, e.packet);
    if (written < 0 || e.format->pb->error < 0) {
      *why = "cannot write " + e.file.path + ": " + av_reason(written < 0 ? written : e.format->pb->error);
      return false;
    }
  }
}

bool send_to(VideoEncoder& e, AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string* why) {
  int sent = avcodec_send_frame(codec, frame);
  if (sent < 0) {
    *why = "encoding failed: " + av_reason(sent);
    return false;
  }
  return write_packets(e, codec, stream, why);
}

// Encodes `pairs` stereo pairs from the front of the waiting sound (a short
// last frame where the encoder takes one, else padded with silence).
bool encode_sound(VideoEncoder& e, int pairs, std::string* why) {
  if (av_frame_make_writable(e.sound) < 0) {
    *why = "out of memory";
    return false;
  }
  bool short_frame = (e.audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
  e.sound->nb_samples = short_frame ? pairs : e.audio->frame_size;
  auto* left = reinterpret_cast<float*>(e.sound->data[0]);
  auto* right = reinterpret_cast<float*>(e.sound->data[1]);
  for (int i = 0; i < e.sound->nb_samples; ++i) {
    bool have = i < pairs;
    left[i] = have ? static_cast<float>(e.sound_waiting[2 * static_cast<std::size_t>(i)]) / 32768.0f : 0.0f;
    right[i] = have ? static_cast<float>(e.sound_waiting[2 * static_cast<std::size_t>(i) + 1]) / 32768.0f : 0.0f;
  }
  e.sound_waiting.erase(e.sound_waiting.begin(), e.sound_waiting.begin() + 2 * static_cast<std::ptrdiff_t>(pairs));
  e.sound->pts = e.samples_encoded;
  e.samples_encoded += e.sound->nb_samples;
  return send_to(e, e.audio, e.audio_stream, e.sound, why);
}

// One frame through the pipeline: the picture redrawn where it changed,
// encoded, and its sound queued; whole AAC frames are encoded, the last
// fade_out_frames frames' sound always held back for the fade.
bool process_frame(VideoEncoder& e, const QueuedFrame& frame, std::string* why) {
  const FrameArea area =
      e.frames == 0 ? FrameArea{0, 0, VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT}
                    : changed_area(frame.pixels.data(), e.previous.data(), VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT);
  if (area.top < area.bottom) {
    if (av_frame_make_writable(e.picture) < 0) {
      *why = "out of memory";
      return false;
    }
    YuvPlanes planes{{e.picture->data[0], e.picture->data[1], e.picture->data[2]},
                     {e.picture->linesize[0], e.picture->linesize[1], e.picture->linesize[2]}};
    if (e.frames == 0) clear_video_picture(e.layout, planes);
    draw_video_picture(e.layout, frame.pixels.data(), area, planes);
    std::copy(frame.pixels.begin() + static_cast<std::ptrdiff_t>(area.top) * VIDEO_FRAME_WIDTH,
              frame.pixels.begin() + static_cast<std::ptrdiff_t>(area.bottom) * VIDEO_FRAME_WIDTH,
              e.previous.begin() + static_cast<std::ptrdiff_t>(area.top) * VIDEO_FRAME_WIDTH);
  }
  e.picture->pts = e.frames++;
  if (!send_to(e, e.video, e.video_stream, e.picture, why)) return false;

  e.sound_waiting.insert(e.sound_waiting.end(), frame.samples.begin(), frame.samples.end());
  const std::size_t held = static_cast<std::size_t>(e.settings.fade_out_frames) * VIDEO_SAMPLES_PER_FRAME * CHANNELS;
  const std::size_t whole = static_cast<std::size_t>(e.audio->frame_size) * CHANNELS;
  while (e.sound_waiting.size() >= held + whole)
    if (!encode_sound(e, e.audio->frame_size, why)) return false;
  return true;
}

void run_worker(VideoEncoder* e) {
  for (;;) {
    std::unique_lock<std::mutex> hold(e->lock);
    e->changed.wait(hold, [e] { return e->count > 0 || e->finishing || e->stopping; });
    if (e->count == 0 || e->stopping) return;
    QueuedFrame& frame = e->slots[e->head];
    hold.unlock();
    std::string why;
    bool ok = process_frame(*e, frame, &why);
    hold.lock();
    e->head = (e->head + 1) % QUEUE_SLOTS;
    --e->count;
    if (!ok) {
      e->failed = true;
      e->error = why;
    }
    e->changed.notify_all();
    if (!ok) return;
  }
}

// Fades the held-back sound linearly to silence over its length.
void fade_out(VideoEncoder& e) {
  std::size_t pairs = std::min(e.sound_waiting.size() / CHANNELS,
                               static_cast<std::size_t>(e.settings.fade_out_frames) * VIDEO_SAMPLES_PER_FRAME);
  std::int16_t* start = e.sound_waiting.data() + e.sound_waiting.size() - pairs * CHANNELS;
  for (std::size_t i = 0; i < pairs; ++i) {
    double gain = static_cast<double>(pairs - 1 - i) / static_cast<double>(pairs);
    for (int c = 0; c < CHANNELS; ++c)
      start[i * CHANNELS + c] = static_cast<std::int16_t>(start[i * CHANNELS + c] * gain);
  }
}

// After the last frame: the sound's rest, both encoders drained, the index.
bool complete_stream(VideoEncoder& e, std::string* why) {
  fade_out(e);
  while (!e.sound_waiting.empty()) {
    int pairs = std::min(static_cast<int>(e.sound_waiting.size() / CHANNELS), e.audio->frame_size);
    if (!encode_sound(e, pairs, why)) return false;
  }
  if (!send_to(e, e.video, e.video_stream, nullptr, why)) return false;
  if (!send_to(e, e.audio, e.audio_stream, nullptr, why)) return false;
  int done = av_write_trailer(e.format);
  if (done < 0 || e.format->pb->error < 0) {
    *why = "cannot write " + e.file.path + ": " + av_reason(done < 0 ? done : e.format->pb->error);
    return false;
  }
  int closed = avio_closep(&e.format->pb);
  if (closed < 0) {
    *why = "cannot write " + e.file.path + ": " + av_reason(closed);
    return false;
  }
  return true;
}

void free_encoder(VideoEncoder* e) {
  if (e->worker.joinable()) {
    {
      std::lock_guard<std::mutex> hold(e->lock);
      e->stopping = true;
    }
    e->changed.notify_all();
    e->worker.join();
  }
  avcodec_free_context(&e->video);
  avcodec_free_context(&e->audio);
  av_frame_free(&e->picture);
  av_frame_free(&e->sound);
  av_packet_free(&e->packet);
  if (e->format != nullptr) {
    if (e->format->pb != nullptr) avio_closep(&e->format->pb);
    avformat_free_context(e->format);
  }
  delete e;
}

AVCodecContext* open_video_codec(VideoEncoder& e, std::string* why) {
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (codec == nullptr) {
    *why = "this FFmpeg has no H.264 encoder (libx264)";
    return nullptr;
  }
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->width = e.settings.width;
  c->height = e.settings.height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, VIDEO_FRAMES_PER_SECOND};
  c->framerate = AVRational{VIDEO_FRAMES_PER_SECOND, 1};
  c->sample_aspect_ratio = AVRational{1, 1};
  c->gop_size = VIDEO_KEYFRAME_INTERVAL;
  c->color_range = AVCOL_RANGE_MPEG;
  c->colorspace = AVCOL_SPC_BT709;
  c->color_primaries = AVCOL_PRI_BT709;
  c->color_trc = AVCOL_TRC_BT709;
  c->chroma_sample_location = AVCHROMA_LOC_CENTER;  // each chroma sample is its 2 x 2 pixels' mean
  c->thread_count = 0;                              // as many as the machine has
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(c->priv_data, "preset", VIDEO_X264_PRESET, 0);
  av_opt_set(c->priv_data, "profile", "high", 0);
  av_opt_set_double(c->priv_data, "crf", VIDEO_CRF, 0);
  int opened = avcodec_open2(c, codec, nullptr);
  if (opened < 0) {
    *why = "cannot start the H.264 encoder: " + av_reason(opened);
    avcodec_free_context(&c);
  }
  return c;
}

AVCodecContext* open_audio_codec(VideoEncoder& e, std::string* why) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (codec == nullptr) {
    *why = "this FFmpeg has no AAC encoder";
    return nullptr;
  }
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->sample_rate = VIDEO_SAMPLE_RATE;
#if VIDEO_CHANNEL_LAYOUT_RECORD
  av_channel_layout_default(&c->ch_layout, CHANNELS);
#else
  c->channels = CHANNELS;
  c->channel_layout = AV_CH_LAYOUT_STEREO;
#endif
  c->bit_rate = VIDEO_AUDIO_BITRATE;
  c->profile = FF_PROFILE_AAC_LOW;
  c->time_base = AVRational{1, VIDEO_SAMPLE_RATE};
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int opened = avcodec_open2(c, codec, nullptr);
  if (opened < 0) {
    *why = "cannot start the AAC encoder: " + av_reason(opened);
    avcodec_free_context(&c);
  }
  return c;
}

AVFrame* make_sound_frame(const AVCodecContext* audio) {
  AVFrame* f = av_frame_alloc();
  f->format = AV_SAMPLE_FMT_FLTP;
  f->sample_rate = VIDEO_SAMPLE_RATE;
  f->nb_samples = audio->frame_size;
#if VIDEO_CHANNEL_LAYOUT_RECORD
  av_channel_layout_copy(&f->ch_layout, &audio->ch_layout);
#else
  f->channels = CHANNELS;
  f->channel_layout = AV_CH_LAYOUT_STEREO;
#endif
  if (av_frame_get_buffer(f, 0) < 0) av_frame_free(&f);
  return f;
}

AVFrame* make_picture_frame(int width, int height) {
  AVFrame* f = av_frame_alloc();
  f->format = AV_PIX_FMT_YUV420P;
  f->width = width;
  f->height = height;
  if (av_frame_get_buffer(f, 0) < 0) av_frame_free(&f);
  return f;
}

// The encoders, the streams and the file's header; false, with `why`, when
// any part cannot be set up.
bool set_up(VideoEncoder& e, std::string* why) {
  if (avformat_alloc_output_context2(&e.format, nullptr, "mp4", e.file.temporary.c_str()) < 0) {
    *why = "this FFmpeg cannot write MP4";
    return false;
  }
  e.video = open_video_codec(e, why);
  if (e.video == nullptr) return false;
  e.audio = open_audio_codec(e, why);
  if (e.audio == nullptr) return false;
  e.video_stream = avformat_new_stream(e.format, nullptr);
  e.audio_stream = avformat_new_stream(e.format, nullptr);
  avcodec_parameters_from_context(e.video_stream->codecpar, e.video);
  avcodec_parameters_from_context(e.audio_stream->codecpar, e.audio);
  e.video_stream->time_base = e.video->time_base;
  e.video_stream->avg_frame_rate = e.video->framerate;
  e.audio_stream->time_base = e.audio->time_base;
  e.picture = make_picture_frame(e.settings.width, e.settings.height);
  e.sound = make_sound_frame(e.audio);
  e.packet = av_packet_alloc();
  if (e.picture == nullptr || e.sound == nullptr || e.packet == nullptr) {
    *why = "out of memory";
    return false;
  }
  int opened = avio_open(&e.format->pb, e.file.temporary.c_str(), AVIO_FLAG_WRITE);
  if (opened < 0) {
    *why = "cannot write " + e.file.path + ": " + av_reason(opened);
    return false;
  }
  // The index goes to the front once the rest is written (a second pass
  // over the file), so that a player can start before it has it all.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "+faststart", 0);
  int header = avformat_write_header(e.format, &options);
  av_dict_free(&options);
  if (header < 0) {
    *why = "cannot write " + e.file.path + ": " + av_reason(header);
    return false;
  }
  return true;
}

}  // namespace

VideoEncoder* open_video_encoder(const std::string& path, const VideoSettings& settings, std::string* why) {
  if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 || settings.height % 2 != 0) {
    *why = "the video's width and height must be even";
    return nullptr;
  }
  // The libraries' notes stay out of a tool's output; errors come back here.
  av_log_set_level(AV_LOG_ERROR);
  auto* e = new VideoEncoder;
  e->settings = settings;
  OutputFileError file_error;
  if (!begin_output_file(path, settings.overwrite, settings.interrupt_note, &e->file, &file_error)) {
    *why = file_error.text;
    free_encoder(e);
    return nullptr;
  }
  if (!set_up(*e, why)) {
    abandon_video(e);
    return nullptr;
  }
  e->layout = make_video_picture(settings.width, settings.height, VIDEO_FRAME_WIDTH, VIDEO_FRAME_HEIGHT);
  e->previous.assign(static_cast<std::size_t>(VIDEO_FRAME_WIDTH) * VIDEO_FRAME_HEIGHT, 0);
  for (QueuedFrame& slot : e->slots) {
    slot.pixels.resize(e->previous.size());
    slot.samples.resize(static_cast<std::size_t>(VIDEO_SAMPLES_PER_FRAME) * CHANNELS);
  }
  e->sound_waiting.reserve(static_cast<std::size_t>(settings.fade_out_frames + 1) * VIDEO_SAMPLES_PER_FRAME * CHANNELS +
                           static_cast<std::size_t>(e->audio->frame_size) * CHANNELS);
  e->worker = std::thread(run_worker, e);
  return e;
}

bool encode_video_frame(VideoEncoder* encoder, const std::uint32_t* frame, const std::int16_t* samples,
                        std::string* why) {
  VideoEncoder& e = *encoder;
  std::unique_lock<std::mutex> hold(e.lock);
  e.changed.wait(hold, [&e] { return e.count < QUEUE_SLOTS || e.failed; });
  if (e.failed) {
    *why = e.error;
    return false;
  }
  // The slot past the queued ones is the caller's until it is counted in.
  QueuedFrame& slot = e.slots[(e.head + e.count) % QUEUE_SLOTS];
  hold.unlock();
  std::copy(frame, frame + slot.pixels.size(), slot.pixels.begin());
  if (samples != nullptr)
    std::copy(samples, samples + slot.samples.size(), slot.samples.begin());
  else
    std::fill(slot.samples.begin(), slot.samples.end(), 0);
  hold.lock();
  ++e.count;
  e.changed.notify_all();
  return true;
}

bool finish_video(VideoEncoder* encoder, std::string* why) {
  VideoEncoder& e = *encoder;
  {
    std::lock_guard<std::mutex> hold(e.lock);
    e.finishing = true;
  }
  e.changed.notify_all();
  e.worker.join();
  if (e.failed) {
    *why = e.error;
    abandon_video(encoder);
    return false;
  }
  if (!complete_stream(e, why)) {
    abandon_video(encoder);
    return false;
  }
  OutputFileError file_error;
  bool placed = commit_output_file(&e.file, &file_error);
  if (!placed) *why = file_error.text;
  free_encoder(encoder);
  return placed;
}

void abandon_video(VideoEncoder* encoder) {
  // The encoder's threads stop before the file goes, so none writes after.
  OutputFile file = encoder->file;
  free_encoder(encoder);
  discard_output_file(&file);
}
