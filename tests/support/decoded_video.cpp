// Reading a video back with libavformat and libavcodec, and the pictures it should hold.
#include "support/decoded_video.h"

#include <xmp.h>

#include <cmath>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include "platform/sharp_scale.h"

namespace decoded {
namespace {

// The order of the top-level boxes of an MP4 file: true when 'moov' comes
// before 'mdat'.
bool index_before_media(const std::string& path) {
  // Walks the top-level boxes. Each header is a big-endian 32-bit size and a four-letter type,
  // with the size counting the header itself. The walk seeks past each payload until it meets
  // 'moov' (true) or 'mdat' (false). A file that cannot be opened, a short read or a failed seek
  // also gives false.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool first = false;
  unsigned char head[16];
  while (std::fread(head, 1, 8, file) == 8) {
    // Big-endian size from the first four bytes; a size of 1 means a 64-bit size follows the type.
    std::uint64_t size = (std::uint64_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
    std::string type(reinterpret_cast<char*>(head) + 4, 4);
    long header = 8;
    if (size == 1) {
      if (std::fread(head + 8, 1, 8, file) != 8) break;
      size = 0;
      for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
      header = 16;
    }
    if (type == "moov") {
      first = true;
      break;
    }
    // A size below the header length, 0 included, cannot be skipped over, so the walk stops there.
    if (type == "mdat" || size < static_cast<std::uint64_t>(header)) break;
    // The header is already read, so only size minus header remains: a 32-byte box with an 8-byte
    // header seeks 24 bytes on.
    if (std::fseek(file, static_cast<long>(size) - header, SEEK_CUR) != 0) break;
  }
  std::fclose(file);
  return first;
}

// Copies only the visible samples row by row, dropping each row's linesize padding, and treats the
// frame as planar 4:2:0. A 1280 x 720 frame gives 921600 luma bytes and 230400 for each chroma
// plane.
YuvFrame copy_picture(const AVFrame* f) {
  YuvFrame out;
  out.width = f->width;
  out.height = f->height;
  std::vector<std::uint8_t>* planes[3] = {&out.y, &out.cb, &out.cr};
  for (int p = 0; p < 3; ++p) {
    int w = p == 0 ? f->width : f->width / 2, h = p == 0 ? f->height : f->height / 2;
    for (int row = 0; row < h; ++row) {
      const std::uint8_t* line = f->data[p] + static_cast<std::ptrdiff_t>(row) * f->linesize[p];
      planes[p]->insert(planes[p]->end(), line, line + w);
    }
  }
  return out;
}

// libavcodec from 59.24.100 on counts channels in ch_layout; older versions keep the plain
// channels field.
int channel_count(const AVCodecParameters* p) {
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(59, 24, 100)
  return p->ch_layout.nb_channels;
#else
  return p->channels;
#endif
}

int channel_count(const AVFrame* f) {
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(59, 24, 100)
  return f->ch_layout.nb_channels;
#else
  return f->channels;
#endif
}

// An opened decoder and the index of its stream; context stays null when no stream or codec was
// found or opening failed.
struct Decoder {
  AVCodecContext* context = nullptr;
  int stream = -1;
};

// On no stream, this returns a Decoder with stream -1. If avcodec_open2 fails, the context is
// freed to null but stream keeps its index, so callers test context alone.
Decoder open_decoder(AVFormatContext* format, AVMediaType type) {
  Decoder d;
#if LIBAVFORMAT_VERSION_MAJOR < 59
  AVCodec* codec = nullptr;  // FFmpeg 4 hands back a mutable codec
#else
  const AVCodec* codec = nullptr;
#endif
  d.stream = av_find_best_stream(format, type, -1, -1, &codec, 0);
  if (d.stream < 0 || codec == nullptr) return Decoder{};
  d.context = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(d.context, format->streams[d.stream]->codecpar);
  if (avcodec_open2(d.context, codec, nullptr) < 0) avcodec_free_context(&d.context);
  return d;
}

// Takes every frame the decoder has ready.
void drain(const Decoder& d, AVFrame* frame, const std::set<int>& keep, DecodedVideo& out) {
  // Loops until avcodec_receive_frame stops returning 0, that is, until the decoder wants more
  // input or, after a flush, has nothing left.
  while (avcodec_receive_frame(d.context, frame) == 0) {
    if (d.context->codec_type == AVMEDIA_TYPE_VIDEO) {
      // Every video frame is numbered in the order the decoder returns it, kept or not, so the
      // numbers in keep count from the first decoded frame.
      int n = static_cast<int>(out.video_frames++);
      if (keep.count(n) != 0) out.frames[n] = copy_picture(frame);
    } else {
      // Reads each channel's plane as floats and interleaves them, channel 0 then channel 1 for
      // each sample index, so the decoder must give planar float samples.
      int channels = channel_count(frame);
      for (int i = 0; i < frame->nb_samples; ++i)
        for (int c = 0; c < channels; ++c) out.sound.push_back(reinterpret_cast<const float*>(frame->data[c])[i]);
    }
    // Releases the frame's buffers so the same AVFrame can receive the next one.
    av_frame_unref(frame);
  }
}

}  // namespace

DecodedVideo decode_video(const std::string& path, const std::set<int>& keep) {
  DecodedVideo out;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(format, nullptr) < 0) {
    out.error = "cannot read " + path;
    avformat_close_input(&format);
    return out;
  }
  // Both a video and an audio decoder are required; the contexts are freed below on every path
  // past the open.
  Decoder video = open_decoder(format, AVMEDIA_TYPE_VIDEO), audio = open_decoder(format, AVMEDIA_TYPE_AUDIO);
  if (video.context == nullptr || audio.context == nullptr) {
    out.error = "no video and audio stream to decode in " + path;
  } else {
    const AVStream* vs = format->streams[video.stream];
    const AVStream* as = format->streams[audio.stream];
    VideoFacts& facts = out.facts;
    facts.video_codec = avcodec_get_name(vs->codecpar->codec_id);
    facts.audio_codec = avcodec_get_name(as->codecpar->codec_id);
    facts.video_profile = vs->codecpar->profile;
    facts.audio_profile = as->codecpar->profile;
    const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(vs->codecpar->format));
    facts.pixel_format = pixels != nullptr ? pixels : "";
    facts.width = vs->codecpar->width;
    facts.height = vs->codecpar->height;
    facts.frame_rate_num = vs->avg_frame_rate.num;
    facts.frame_rate_den = vs->avg_frame_rate.den;
    facts.channels = channel_count(as->codecpar);
    facts.sample_rate = as->codecpar->sample_rate;
    // The MP4 box order is read separately from the raw file, since the facts above come only from
    // the streams.
    facts.index_first = index_before_media(path);

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(format, packet) >= 0) {
      // Packets of other streams are skipped by the test below; send errors are ignored and drain
      // simply finds no frame.
      const Decoder& d = packet->stream_index == video.stream ? video : audio;
      if (packet->stream_index == video.stream || packet->stream_index == audio.stream) {
        avcodec_send_packet(d.context, packet);
        drain(d, frame, keep, out);
      }
      av_packet_unref(packet);
    }
    // A null packet puts each decoder into draining, so frames it still holds (such as delayed
    // video frames) come out here.
    for (const Decoder* d : {&video, &audio}) {
      avcodec_send_packet(d->context, nullptr);
      drain(*d, frame, keep, out);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
  avcodec_free_context(&video.context);
  avcodec_free_context(&audio.context);
  avformat_close_input(&format);
  return out;
}

YuvFrame expected_picture(const std::vector<std::uint32_t>& frame, int width, int height) {
  constexpr int FRAME_W = 640, FRAME_H = 480;
  // The scaled picture in RGB, black around it.
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width) * height, 0);
  // Each output column and row gets a tap: two source lines and a weight, blended by scale_row
  // into the rectangle at rect.x, rect.y. The pixels outside the rectangle stay black.
  PictureRect rect = fit_picture(width, height, FRAME_W, FRAME_H);
  std::vector<ScaleTap> columns(static_cast<std::size_t>(rect.width)), rows(static_cast<std::size_t>(rect.height));
  make_scale_taps(FRAME_W, rect.width, rect.factor, columns.data());
  make_scale_taps(FRAME_H, rect.height, rect.factor, rows.data());
  for (int t = 0; t < rect.height; ++t) {
    const ScaleTap& row = rows[static_cast<std::size_t>(t)];
    scale_row(&frame[static_cast<std::size_t>(row.first) * FRAME_W],
              &frame[static_cast<std::size_t>(row.second) * FRAME_W], row.weight, columns.data(), rect.width,
              &rgb[static_cast<std::size_t>(rect.y + t) * width + rect.x]);
  }
  // BT.709, limited range.
  const double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
  // One 8-bit channel of a 0x00RRGGBB pixel: shift 16 is red, 8 green, 0 blue.
  auto channel = [&](int x, int y, int shift) {
    return static_cast<double>((rgb[static_cast<std::size_t>(y) * width + x] >> shift) & 0xFFu);
  };
  YuvFrame out;
  out.width = width;
  out.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double luma = kr * channel(x, y, 16) + kg * channel(x, y, 8) + kb * channel(x, y, 0);
      // Limited range maps luma 0..255 onto 16..235: black gives 16, white 16 + 219 = 235.
      out.y.push_back(static_cast<std::uint8_t>(std::lround(16 + luma * 219 / 255)));
    }
  // One chroma sample per 2 x 2 block from the block's mean colour. Pure blue gives luma 18.41,
  // then 128 + (255 - 18.41) / 1.8556 * 224 / 255 = 128 + 112 = 240 for cb.
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2) {
      double r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          r += channel(x + dx, y + dy, 16) / 4;
          g += channel(x + dx, y + dy, 8) / 4;
          b += channel(x + dx, y + dy, 0) / 4;
        }
      double luma = kr * r + kg * g + kb * b;
      out.cb.push_back(static_cast<std::uint8_t>(std::lround(128 + (b - luma) / (2 * (1 - kb)) * 224 / 255)));
      out.cr.push_back(static_cast<std::uint8_t>(std::lround(128 + (r - luma) / (2 * (1 - kr)) * 224 / 255)));
    }
  return out;
}

double psnr(const YuvFrame& seen, const YuvFrame& wanted) {
  // Pictures of different sizes give 0 dB, below any real match.
  if (seen.width != wanted.width || seen.height != wanted.height) return 0;
  double squares = 0;
  std::size_t samples = 0;
  const std::vector<std::uint8_t>* seen_planes[] = {&seen.y, &seen.cb, &seen.cr};
  const std::vector<std::uint8_t>* wanted_planes[] = {&wanted.y, &wanted.cb, &wanted.cr};
  for (int p = 0; p < 3; ++p) {
    const std::vector<std::uint8_t>& a = *seen_planes[p];
    const std::vector<std::uint8_t>& b = *wanted_planes[p];
    for (std::size_t i = 0; i < a.size(); ++i) {
      double d = double(a[i]) - double(b[i]);
      squares += d * d;
    }
    samples += a.size();
  }
  if (squares == 0) return 99;
  // The mean squared error is over all three planes' samples together; an error of 1 per sample
  // gives 10 log10(65025), about 48.1 dB.
  return 10 * std::log10(255.0 * 255.0 / (squares / double(samples)));
}

std::vector<std::int16_t> module_sound(const std::string& path, std::size_t pairs) {
  // pairs stereo pairs need twice as many 16-bit samples.
  std::vector<std::int16_t> out(pairs * 2);
  xmp_context context = xmp_create_context();
  if (xmp_load_module(context, path.c_str()) != 0) {
    xmp_free_context(context);
    return {};
  }
  // 48 kHz with format flags 0, libxmp's signed 16-bit stereo.
  xmp_start_player(context, 48000, 0);
  // xmp_play_buffer takes the size in bytes, not samples.
  xmp_play_buffer(context, out.data(), static_cast<int>(out.size() * sizeof(std::int16_t)), 0);
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  return out;
}

double correlation(const std::vector<float>& decoded, const std::vector<std::int16_t>& given, std::size_t count) {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // 16-bit samples are scaled to 1.0 full scale so both series share units; count must not
    // exceed either vector.
    double a = decoded[i], b = given[i] / 32768.0;
    sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
  }
  double n = double(count);
  // Pearson's coefficient from running sums; if either series is constant, the denominator is
  // zero.
  return (sab - sa * sb / n) / std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
}

double loudness(const std::vector<float>& sound, std::size_t from, std::size_t count) {
  double sum = 0;
  // Stops at the end of sound but still divides by count, so missing samples count as silence.
  // Fifty samples of 1.0 where 100 are asked give sqrt(0.5), about 0.707.
  for (std::size_t i = from; i < from + count && i < sound.size(); ++i) sum += double(sound[i]) * sound[i];
  return std::sqrt(sum / double(count));
}

}  // namespace decoded
