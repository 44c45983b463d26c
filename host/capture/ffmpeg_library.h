// FFmpeg's libraries, loaded when the first video recording opens rather than with the program:
// they pull in some 160 shared libraries, whose loading would otherwise take most of every
// start-up, also of the runs that record no video.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <string>

namespace host {

// The functions the video recorder calls, each a member of the same name.
#define LOUPE_FFMPEG_FUNCTIONS(F)                                                                  \
  F(av_dict_free) F(av_dict_set) F(av_frame_alloc) F(av_frame_free) F(av_frame_get_buffer)        \
  F(av_frame_make_writable) F(av_free) F(av_freep) F(av_log_set_level) F(av_malloc) F(av_strerror) \
  F(av_new_packet) F(av_packet_alloc) F(av_packet_free) F(av_packet_rescale_ts) F(av_packet_unref) \
  F(avcodec_alloc_context3) F(avcodec_find_encoder_by_name) F(avcodec_free_context)                \
  F(avcodec_open2) F(avcodec_parameters_from_context) F(avcodec_receive_packet)                    \
  F(avcodec_send_frame) F(av_interleaved_write_frame) F(av_write_trailer)                          \
  F(avformat_alloc_output_context2) F(avformat_free_context) F(avformat_new_stream)                \
  F(avformat_write_header) F(avio_alloc_context) F(avio_context_free) F(avio_flush) F(av_rescale_q)

struct FfmpegLibrary {
#define LOUPE_FFMPEG_MEMBER(name) decltype(&::name) name = nullptr;
  LOUPE_FFMPEG_FUNCTIONS(LOUPE_FFMPEG_MEMBER)
#undef LOUPE_FFMPEG_MEMBER
};

// The libraries of the major versions this program was built with, loaded at the first call and
// kept for the rest of the run; null when they cannot be loaded, with the reason in `error`.
const FfmpegLibrary* ffmpeg_library(std::string& error);

// Whether this process has loaded them (for the tests of start-up).
bool ffmpeg_library_loaded();

}  // namespace host
