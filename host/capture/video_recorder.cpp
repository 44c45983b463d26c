// The video recorder: FFmpeg's encoder and muxer, fed one frame per refresh, each stamped with
// its emulated time in milliseconds (Matroska's own unit; the other containers take it too).
#include "host/capture/video_recorder.h"

#include "host/capture/ffmpeg_library.h"
#include "host/capture/job_thread.h"
#include "host/capture/output_file.h"
#include "host/capture/zmbv_encoder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

namespace host {

namespace {

// FFmpeg, once the first recording has loaded it.
const FfmpegLibrary* ffmpeg = nullptr;

constexpr AVRational MILLISECONDS{1, 1000};
constexpr uint64_t NS_PER_MS = 1'000'000;
constexpr int64_t FRAME_MS = 17;  // a 60 Hz refresh, in the stream's milliseconds
// What the containers add to the coded frames, at most: the framing of each packet (a Matroska
// block header, and a cluster header where one starts), the index written at the end (an MP4's
// sample tables, Matroska's cues), per packet, and the rest of the trailer.
constexpr uint64_t PACKET_FRAMING_BYTES = 32;
constexpr uint64_t PACKET_INDEX_BYTES = 32;
constexpr uint64_t TRAILER_BYTES = 16 * 1024;

constexpr std::array video_formats = {
    VideoFormat{".mkv", "matroska"},
    VideoFormat{".webm", "webm"},
    VideoFormat{".mp4", "mp4"},
};

// An encoder that keeps every colour exactly, with the settings that make it so.
struct LosslessEncoder {
  const char* name;
  AVPixelFormat pixels;
  std::array<std::pair<const char*, const char*>, 4> options;
};

// ZMBV stores the screen as it is, colour indices and palette, each block as a moved block of
// the frame before: the lens over a still picture and the scrolling view cost little. It is
// coded by our own encoder (host/capture/zmbv_encoder.h), which keeps up with the refresh.
constexpr LosslessEncoder zmbv{"zmbv", AV_PIX_FMT_PAL8, {}};
constexpr int ZMBV_KEY_INTERVAL = 600;  // ten seconds of 60 Hz: where a player can seek to
// Level 6 against 9, measured over 20 s of the demonstration: 60 % less CPU for the recording,
// 1.4 % more bytes (levels 4 and 5 save little more time for 5 % and 3 % more bytes).
constexpr int ZMBV_ZLIB_LEVEL = 6;
// Frames waiting for the ZMBV encoder's thread; a run that gets this far ahead waits for it.
constexpr std::size_t ZMBV_QUEUE = 8;
// H.264's RGB form at quantiser 0 is lossless and predicts from earlier frames; "veryfast"
// keeps up with 60 frames a second on one core, and four threads keep few frames in flight (the
// record limit counts them). FFV1 codes every frame alone: larger, but it
// is FFmpeg's own and always there. VP9 is WebM's lossless codec.
constexpr LosslessEncoder h264_rgb{"libx264rgb", AV_PIX_FMT_BGR0, {{{"qp", "0"}, {"preset", "veryfast"}, {"threads", "4"}}}};
constexpr LosslessEncoder ffv1{"ffv1", AV_PIX_FMT_BGR0, {{{"level", "3"}, {"slicecrc", "1"}}}};
constexpr LosslessEncoder vp9{
    "libvpx-vp9", AV_PIX_FMT_GBRP, {{{"lossless", "1"}, {"deadline", "realtime"}, {"cpu-used", "8"}, {"row-mt", "1"}}}};

// The encoders to try for a container, best first.
std::vector<const LosslessEncoder*> encoders_for(const VideoFormat& format) {
  if (std::strcmp(format.muxer, "webm") == 0) return {&vp9};
  if (std::strcmp(format.muxer, "mp4") == 0) return {&h264_rgb};
  return {&zmbv, &h264_rgb, &ffv1};
}

std::string av_message(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ffmpeg->av_strerror(code, text, sizeof text);
  return text;
}

std::string lower_extension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

const VideoFormat* video_format_for(const std::string& path) {
  const std::string extension = lower_extension(path);
  for (const VideoFormat& format : video_formats) {
    if (extension == format.extension) return &format;
  }
  return nullptr;
}

std::vector<uint8_t> video_frame_indices(const ScreenImage& image) { return monitor_frame(image).pixels; }

std::vector<uint8_t> video_frame_rgb(const ScreenImage& image) {
  const std::vector<uint8_t> indices = video_frame_indices(image);
  std::vector<uint8_t> rgb(indices.size() * 3);
  uint8_t* out = rgb.data();
  for (const uint8_t index : indices) {
    const uint8_t* colour = &image.palette[index * 3u];
    *out++ = colour[0];
    *out++ = colour[1];
    *out++ = colour[2];
  }
  return rgb;
}

struct VideoRecorder::State {
  std::string path;
  OutputFile output;
  AVIOContext* io = nullptr;
  // Where FFmpeg writes in the file, and the file's length (read by the run while the encoder's
  // thread writes).
  uint64_t position = 0;
  std::atomic<uint64_t> bytes = 0;
  uint64_t frames_sent = 0, packets_written = 0;  // the difference is in the encoder's hands
  // The file's size as the packets handed to the container will make it, header and trailer
  // included. The bytes written so far are no guide: the muxer and its I/O buffer hold back a
  // cluster or more.
  uint64_t header_bytes = 0, packet_bytes = 0;
  uint64_t byte_limit = 0;
  std::atomic<bool> limit_reached = false;
  std::atomic<uint64_t> limit_reached_at_ns = 0;
  AVFormatContext* container = nullptr;
  AVCodecContext* codec = nullptr;     // FFmpeg's encoder, or
  std::unique_ptr<ZmbvEncoder> zmbv;  // our own
  std::vector<uint8_t> zmbv_packet;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::string encoder;
  std::string error;
  bool header_written = false;
  bool have_frame = false;
  uint64_t origin_ns = 0;
  int64_t last_pts = -1;
  int64_t last_pts_added = -1;  // of the frames handed to the encoder
  ScreenImage last_image;
  // Our own encoder codes on a thread of its own; what fails there is seen here.
  std::unique_ptr<JobThread> encoder_thread;
  std::atomic<bool> failed = false;

  ~State() {
    encoder_thread.reset();  // finishes what it holds before the encoder goes
    ffmpeg->av_packet_free(&packet);
    ffmpeg->av_frame_free(&frame);
    ffmpeg->avcodec_free_context(&codec);
    ffmpeg->avformat_free_context(container);
    if (io) ffmpeg->av_freep(&io->buffer);
    ffmpeg->avio_context_free(&io);
    // An output never committed is discarded with `output`.
  }

  // FFmpeg's output goes through the file that is complete or absent.
  static int write_bytes(void* opaque, uint8_t* data, int size) {  // FFmpeg 5 has it without const
    auto* self = static_cast<State*>(opaque);
    std::string why;
    if (!self->output.write(std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)), why)) {
      if (self->error.empty()) self->error = "writing " + self->path + ": " + why;
      return AVERROR(EIO);
    }
    self->position += static_cast<uint64_t>(size);
    self->bytes = std::max(self->bytes.load(), self->position);
    return size;
  }
  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<State*>(opaque);
    if (whence == AVSEEK_SIZE) return static_cast<int64_t>(self->bytes);
    const off_t at = ::lseek(self->output.fd(), offset, whence & ~AVSEEK_FORCE);
    if (at < 0) return AVERROR(errno);
    self->position = static_cast<uint64_t>(at);
    return at;
  }

  bool fail(const std::string& what, int code) {
    if (error.empty()) error = what + " " + path + ": " + av_message(code);
    return false;
  }

  // Everything the encoder has finished goes into the file.
  bool drain() {
    while (true) {
      const int got = ffmpeg->avcodec_receive_packet(codec, packet);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return fail("encoding", got);
      if (!write_packet(codec->time_base)) return false;
    }
  }

  bool open_encoder(const LosslessEncoder& choice) {
    if (choice.pixels == AV_PIX_FMT_PAL8) {
      zmbv = std::make_unique<ZmbvEncoder>(VIDEO_WIDTH, VIDEO_HEIGHT, ZMBV_KEY_INTERVAL, ZMBV_ZLIB_LEVEL);
      if (!zmbv->ok()) {
        zmbv.reset();
        return false;
      }
      encoder = choice.name;
      return true;
    }
    const AVCodec* found = ffmpeg->avcodec_find_encoder_by_name(choice.name);
    if (!found) return false;
    AVCodecContext* context = ffmpeg->avcodec_alloc_context3(found);
    if (!context) return false;
    context->width = VIDEO_WIDTH;
    context->height = VIDEO_HEIGHT;
    context->pix_fmt = choice.pixels;
    context->time_base = MILLISECONDS;
    context->framerate = {60, 1};
    context->sample_aspect_ratio = {1, 1};
    if (container->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : choice.options) {
      if (key) ffmpeg->av_dict_set(&options, key, value, 0);
    }
    const int opened = ffmpeg->avcodec_open2(context, found, &options);
    ffmpeg->av_dict_free(&options);
    if (opened < 0) {
      ffmpeg->avcodec_free_context(&context);
      return false;
    }
    codec = context;
    encoder = choice.name;
    return true;
  }

  // A frame through our own encoder: its packet goes straight to the container.
  bool encode_zmbv(const ScreenImage& image, int64_t pts) {
    return encode_zmbv_frame(video_frame_indices(image), image.palette, pts);
  }
  bool encode_zmbv_frame(const std::vector<uint8_t>& indices, const std::array<uint8_t, 768>& palette, int64_t pts) {
    bool key = false;
    if (!zmbv->encode(indices.data(), palette, zmbv_packet, key)) return fail("encoding", AVERROR_EXTERNAL);
    ++frames_sent;
    last_pts = pts;
    ffmpeg->av_packet_unref(packet);
    if (ffmpeg->av_new_packet(packet, static_cast<int>(zmbv_packet.size())) < 0) return fail("encoding", AVERROR(ENOMEM));
    std::memcpy(packet->data, zmbv_packet.data(), zmbv_packet.size());
    packet->pts = packet->dts = pts;
    if (key) packet->flags |= AV_PKT_FLAG_KEY;
    return write_packet(MILLISECONDS);
  }

  uint64_t size_with(uint64_t payload) const {
    return header_bytes + packet_bytes + payload + (packets_written + 1) * (PACKET_FRAMING_BYTES + PACKET_INDEX_BYTES) +
           TRAILER_BYTES;
  }

  // A packet goes into the file only if the file stays within the limit with it; the first that
  // would pass it ends the recording, and every packet after it is left out too, so what is in
  // the file decodes (packets come in decoding order).
  bool write_packet(AVRational time_base) {
    if (limit_reached) return true;
    if (byte_limit != 0 && size_with(static_cast<uint64_t>(packet->size)) > byte_limit) {
      limit_reached = true;
      const int64_t at_ns = ffmpeg->av_rescale_q(packet->pts == AV_NOPTS_VALUE ? last_pts : packet->pts, time_base, {1, 1'000'000'000});
      limit_reached_at_ns = origin_ns + static_cast<uint64_t>(std::max<int64_t>(at_ns, 0));
      return true;
    }
    packet_bytes += static_cast<uint64_t>(packet->size);
    // A frame lasts until the next; the last one needs a length of its own, or an MP4 reader
    // drops it.
    if (packet->duration <= 0) packet->duration = FRAME_MS;
    ffmpeg->av_packet_rescale_ts(packet, time_base, stream->time_base);
    packet->stream_index = stream->index;
    const int written = ffmpeg->av_interleaved_write_frame(container, packet);
    if (written < 0) return fail("writing", written);
    ++packets_written;
    return true;
  }

  // The screen as RGB, in the encoder's order of planes and bytes.
  void put_rgb(const ScreenImage& image) {
    const std::vector<uint8_t> rgb = video_frame_rgb(image);
    const uint8_t* in = rgb.data();
    for (int y = 0; y < VIDEO_HEIGHT; ++y) {
      if (codec->pix_fmt == AV_PIX_FMT_GBRP) {
        uint8_t* g = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
        uint8_t* b = frame->data[1] + static_cast<std::ptrdiff_t>(y) * frame->linesize[1];
        uint8_t* r = frame->data[2] + static_cast<std::ptrdiff_t>(y) * frame->linesize[2];
        for (int x = 0; x < VIDEO_WIDTH; ++x, in += 3) {
          r[x] = in[0];
          g[x] = in[1];
          b[x] = in[2];
        }
      } else {
        uint8_t* out = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
        for (int x = 0; x < VIDEO_WIDTH; ++x, in += 3, out += 4) {
          out[0] = in[2];
          out[1] = in[1];
          out[2] = in[0];
          out[3] = 0;
        }
      }
    }
  }

  bool encode(const ScreenImage& image, int64_t pts) {
    if (zmbv) return encode_zmbv(image, pts);
    if (ffmpeg->av_frame_make_writable(frame) < 0) return fail("encoding", AVERROR(ENOMEM));
    put_rgb(image);
    frame->pts = pts;
    const int sent = ffmpeg->avcodec_send_frame(codec, frame);
    if (sent < 0) return fail("encoding", sent);
    ++frames_sent;
    last_pts = pts;
    return drain();
  }
};

VideoRecorder::VideoRecorder() = default;

VideoRecorder::~VideoRecorder() = default;  // an unfinished recording leaves no file

bool VideoRecorder::is_open() const { return state_ != nullptr; }

void VideoRecorder::set_byte_limit(uint64_t bytes) {
  if (state_) state_->byte_limit = bytes;
}

bool VideoRecorder::limit_reached() const { return state_ ? state_->limit_reached.load() : ended_.limit_reached; }

uint64_t VideoRecorder::limit_reached_at_ns() const {
  return state_ ? state_->limit_reached_at_ns.load() : ended_.limit_reached_at_ns;
}

uint64_t VideoRecorder::bytes_written() const { return state_ ? state_->bytes.load() : ended_.bytes; }

void VideoRecorder::abandon() { state_.reset(); }

std::string VideoRecorder::encoder() const { return state_ ? state_->encoder : std::string(); }

bool VideoRecorder::open(const std::string& path, std::string& error) {
  state_.reset();
  ended_ = {};
  const VideoFormat* format = video_format_for(path);
  if (!format) {
    error = path + " is not a .mkv, .webm or .mp4 file";
    return false;
  }
  if (!ffmpeg && !(ffmpeg = ffmpeg_library(error))) return false;
  // FFmpeg's own reports (the encoder's statistics) stay off the terminal; failures come back
  // as results and are told by the run.
  ffmpeg->av_log_set_level(AV_LOG_QUIET);
  auto state = std::make_unique<State>();
  state->path = path;
  if (!state->output.open(path, error)) return false;
  // A seek table at the end (mp4's index) needs a file that can be sought in.
  const bool seekable = ::lseek(state->output.fd(), 0, SEEK_CUR) >= 0;
  if (!seekable && std::strcmp(format->muxer, "mp4") == 0) {
    error = "an .mp4 file has its index written at the end, which a pipe or device cannot take; record a .mkv "
            "or .webm there";
    return false;
  }
  constexpr int IO_BUFFER_SIZE = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(ffmpeg->av_malloc(IO_BUFFER_SIZE));
  state->io = buffer ? ffmpeg->avio_alloc_context(buffer, IO_BUFFER_SIZE, 1, state.get(), nullptr, &State::write_bytes,
                                          seekable ? &State::seek : nullptr)
                     : nullptr;
  if (!state->io) {
    ffmpeg->av_free(buffer);
    error = "out of memory";
    return false;
  }
  int code = ffmpeg->avformat_alloc_output_context2(&state->container, nullptr, format->muxer, nullptr);
  if (code < 0 || !state->container) {
    error = av_message(code);
    return false;
  }
  state->container->pb = state->io;
  state->container->flags |= AVFMT_FLAG_CUSTOM_IO;
  for (const LosslessEncoder* choice : encoders_for(*format)) {
    if (state->open_encoder(*choice)) break;
  }
  if (!state->codec && !state->zmbv) {
    error = std::string("this FFmpeg has no lossless encoder for ") + format->extension + " files";
    return false;
  }
  state->stream = ffmpeg->avformat_new_stream(state->container, nullptr);
  state->frame = ffmpeg->av_frame_alloc();
  state->packet = ffmpeg->av_packet_alloc();
  if (!state->stream || !state->frame || !state->packet) {
    error = "out of memory";
    return false;
  }
  state->stream->time_base = MILLISECONDS;
  state->stream->sample_aspect_ratio = {1, 1};
  if (state->codec) {
    ffmpeg->avcodec_parameters_from_context(state->stream->codecpar, state->codec);
    state->frame->format = state->codec->pix_fmt;
    state->frame->width = VIDEO_WIDTH;
    state->frame->height = VIDEO_HEIGHT;
    code = ffmpeg->av_frame_get_buffer(state->frame, 0);
  } else {
    AVCodecParameters* parameters = state->stream->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_VIDEO;
    parameters->codec_id = AV_CODEC_ID_ZMBV;
    parameters->width = VIDEO_WIDTH;
    parameters->height = VIDEO_HEIGHT;
    parameters->bits_per_coded_sample = 8;
    parameters->sample_aspect_ratio = {1, 1};
    code = 0;
  }
  if (code < 0 || (code = ffmpeg->avformat_write_header(state->container, nullptr)) < 0) {
    error = state->error.empty() ? av_message(code) : state->error;
    return false;
  }
  state->header_written = true;
  ffmpeg->avio_flush(state->io);
  state->header_bytes = state->bytes;
  if (state->zmbv) state->encoder_thread = std::make_unique<JobThread>(ZMBV_QUEUE);
  state_ = std::move(state);
  return true;
}

void VideoRecorder::add_frame(const ScreenImage& image, uint64_t at_ns) {
  if (!state_ || image.width == 0 || image.height == 0) return;
  State& s = *state_;
  if (s.encoder_thread ? s.failed.load() : !s.error.empty()) return;
  if (!s.have_frame) {
    s.origin_ns = at_ns;
    s.have_frame = true;
  }
  const auto pts = static_cast<int64_t>((at_ns - std::min(at_ns, s.origin_ns) + NS_PER_MS / 2) / NS_PER_MS);
  // Two refreshes within one millisecond: the first stands. Past the limit the encoder's thread
  // leaves out every packet, so a frame that reaches it after the limit changes nothing.
  if (pts <= s.last_pts_added || s.limit_reached) return;
  s.last_image = image;
  s.last_pts_added = pts;
  if (!s.encoder_thread) {
    s.encode(image, pts);
    return;
  }
  // Our own encoder codes the frame beside the run; a full queue makes the run wait.
  auto indices = std::make_shared<const std::vector<uint8_t>>(video_frame_indices(image));
  s.encoder_thread->push([&s, indices, palette = image.palette, pts] {
    if (!s.encode_zmbv_frame(*indices, palette, pts)) s.failed = true;
  });
}

bool VideoRecorder::close(uint64_t end_ns, std::string& error) {
  if (!state_) {
    error.clear();
    return true;
  }
  State& s = *state_;
  if (s.encoder_thread) s.encoder_thread->wait_idle();  // every frame coded, here on
  if (s.error.empty()) {
    if (!s.have_frame) {
      // A run that showed nothing still leaves a valid video: one black frame.
      s.last_image.width = VIDEO_WIDTH;
      s.last_image.height = VIDEO_HEIGHT;
      s.last_image.pixels.assign(static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT, 0);
      s.encode(s.last_image, 0);
    } else if (!s.limit_reached) {
      // The last picture once more at the end, so it is shown for as long as it was.
      const auto end_pts = static_cast<int64_t>((end_ns - std::min(end_ns, s.origin_ns)) / NS_PER_MS);
      if (end_pts > s.last_pts) s.encode(s.last_image, end_pts);
    }
  }
  if (s.error.empty()) {
    if (s.codec) {
      const int flushed = ffmpeg->avcodec_send_frame(s.codec, nullptr);
      if (flushed < 0) s.fail("encoding", flushed);
      else s.drain();
    }
  }
  if (s.error.empty()) {
    const int trailer = ffmpeg->av_write_trailer(s.container);
    if (trailer < 0) s.fail("writing", trailer);
  }
  if (s.error.empty()) {
    ffmpeg->avio_flush(s.io);
    if (s.io->error < 0) s.fail("writing", s.io->error);
  }
  if (s.error.empty()) {
    std::string why;
    if (!s.output.commit(why)) s.error = "writing " + s.path + ": " + why;
  }
  error = s.error;
  ended_ = {s.limit_reached, s.limit_reached_at_ns, s.bytes};
  state_.reset();  // a temporary file left by a failure goes with it
  return error.empty();
}

}  // namespace host
