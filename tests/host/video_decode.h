// Test helper: a video file decoded with FFmpeg's libraries into RGB frames and their times, to
// compare recordings with the screens they were made from.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace loupe_test {

// Decodes a file's video stream by feeding its packets to FFmpeg and turning each frame that comes
// out into tightly packed RGB with a time in milliseconds. The decoder is emptied after every
// packet and once more after the end of the file. On failure decode_video returns false with a
// message, and frames decoded up to then stay in the vector.
struct DecodedFrame {
  int64_t ms = 0;            // presentation time in milliseconds from the start
  std::vector<uint8_t> rgb;  // red, green, blue of every pixel, row-major
};

// The codec is the decoder's name; the size comes from the stream's parameters, not from a decoded
// frame.
struct VideoFile {
  std::string codec;
  int width = 0, height = 0;
};

// Every frame of the file's video stream, in presentation order; the pixels only of the frames
// whose time `wanted` accepts (all when it is empty), the others with their time alone.
inline bool decode_video(const std::string& path, std::vector<DecodedFrame>& frames, std::string& error,
                         VideoFile* file = nullptr, const std::function<bool(int64_t)>& wanted = {}) {
  frames.clear();
  AVFormatContext* container = nullptr;
  if (avformat_open_input(&container, path.c_str(), nullptr, nullptr) < 0) {
    error = "cannot open " + path;
    return false;
  }
  // Frees everything on each return path. It is created only after the open succeeded, since a
  // failed open leaves nothing to close, and FFmpeg's free functions accept the null codec of an
  // early return.
  struct Closer {
    AVFormatContext*& container;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    ~Closer() {
      av_packet_free(&packet);
      av_frame_free(&frame);
      avcodec_free_context(&codec);
      avformat_close_input(&container);
    }
  } closer{container};
  if (avformat_find_stream_info(container, nullptr) < 0) {
    error = "no stream information in " + path;
    return false;
  }
  const int index = av_find_best_stream(container, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    error = "no video stream in " + path;
    return false;
  }
  const AVStream* stream = container->streams[index];
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  closer.codec = avcodec_alloc_context3(decoder);
  // The order matters: a null decoder or context ends the test before either is used.
  if (!decoder || !closer.codec || avcodec_parameters_to_context(closer.codec, stream->codecpar) < 0 ||
      avcodec_open2(closer.codec, decoder, nullptr) < 0) {
    error = "no decoder for " + path;
    return false;
  }
  if (file) *file = {decoder->name, stream->codecpar->width, stream->codecpar->height};

  // Takes all frames the decoder has ready, which may be none after a packet. It returns false
  // only for a pixel format it cannot convert.
  const auto take = [&]() {
    while (avcodec_receive_frame(closer.codec, closer.frame) >= 0) {
      const AVFrame* f = closer.frame;
      DecodedFrame out;
      const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
      // Counts from the stream's start and rounds to the nearest millisecond: one tick of a 1/60
      // time base becomes 17.
      out.ms = av_rescale_q(pts - (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0), stream->time_base,
                            AVRational{1, 1000});
      // The frame has been decoded by now, as later ones may build on it; only the conversion and
      // its memory are saved.
      if (wanted && !wanted(out.ms)) {
        frames.push_back(std::move(out));
        continue;
      }
      out.rgb.resize(static_cast<std::size_t>(f->width) * f->height * 3);
      uint8_t* o = out.rgb.data();
      for (int y = 0; y < f->height; ++y) {
        for (int x = 0; x < f->width; ++x, o += 3) {
          // Planes are stored green, blue, red. Rows are found by linesize, here and below,
          // because FFmpeg may pad them beyond the width.
          if (f->format == AV_PIX_FMT_GBRP) {
            o[0] = f->data[2][y * f->linesize[2] + x];
            o[1] = f->data[0][y * f->linesize[0] + x];
            o[2] = f->data[1][y * f->linesize[1] + x];
          } else if (f->format == AV_PIX_FMT_BGR0 || f->format == AV_PIX_FMT_BGRA) {
            const uint8_t* p = f->data[0] + y * f->linesize[0] + x * 4;
            o[0] = p[2];
            o[1] = p[1];
            o[2] = p[0];
          } else if (f->format == AV_PIX_FMT_PAL8) {
            // Plane 0 holds indices and plane 1 the palette, as native 32-bit words with red in
            // bits 16 to 23, so shifts work on any byte order.
            const uint32_t colour = reinterpret_cast<const uint32_t*>(f->data[1])[f->data[0][y * f->linesize[0] + x]];
            o[0] = static_cast<uint8_t>(colour >> 16);
            o[1] = static_cast<uint8_t>(colour >> 8);
            o[2] = static_cast<uint8_t>(colour);
          } else if (f->format == AV_PIX_FMT_RGB24) {
            const uint8_t* p = f->data[0] + y * f->linesize[0] + x * 3;
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
          } else {
            return false;
          }
        }
      }
      frames.push_back(std::move(out));
    }
    return true;
  };
  while (av_read_frame(container, closer.packet) >= 0) {
    // Noted before the unref below, which resets the packet's fields.
    const bool ours = closer.packet->stream_index == index;
    if (ours && avcodec_send_packet(closer.codec, closer.packet) < 0) {
      av_packet_unref(closer.packet);
      error = "a packet of " + path + " does not decode";
      return false;
    }
    av_packet_unref(closer.packet);
    if (ours && !take()) {
      error = "an unexpected pixel format in " + path;
      return false;
    }
  }
  // A null packet marks the end of input, so the decoder releases frames it still holds; without
  // it the last ones could be missing.
  avcodec_send_packet(closer.codec, nullptr);
  if (!take()) {
    error = "an unexpected pixel format in " + path;
    return false;
  }
  return true;
}

}  // namespace loupe_test
