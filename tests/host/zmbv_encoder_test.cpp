// The ZMBV encoder, checked with FFmpeg's decoder: every frame decodes to exactly the pixels and
// palette it was given, a scrolled picture costs only the strip that scrolled in, and a palette
// change only the palette.
#include "host/capture/zmbv_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Palette = std::array<uint8_t, 768>;

Palette ramp(int seed) {
  Palette palette{};
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 7 + seed);
  return palette;
}

// A field of noise larger than any frame: frames are windows into it, so a scroll is a move of
// the window and the new strip is noise that nothing can predict.
struct NoiseField {
  static constexpr int SIZE = 1024;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(SIZE * SIZE);
  NoiseField() {
    uint32_t state = 12345;
    for (uint8_t& p : pixels) {
      state = state * 1664525u + 1013904223u;
      p = static_cast<uint8_t>(state >> 24);
    }
  }
  std::vector<uint8_t> window(int left, int top, int width, int height) const {
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) out[y * width + x] = pixels[(top + y) * SIZE + left + x];
    }
    return out;
  }
};

class ZmbvDecoder {
 public:
  ZmbvDecoder(int width, int height) {
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_ZMBV);
    context_ = avcodec_alloc_context3(decoder);
    context_->width = width;
    context_->height = height;
    ok_ = decoder && avcodec_open2(context_, decoder, nullptr) >= 0;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
  }
  ~ZmbvDecoder() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
  }
  ZmbvDecoder(const ZmbvDecoder&) = delete;
  ZmbvDecoder& operator=(const ZmbvDecoder&) = delete;

  // The packet decoded into indices and palette; false when FFmpeg rejects it.
  bool decode(const std::vector<uint8_t>& data, std::vector<uint8_t>& pixels, Palette& palette) {
    if (!ok_ || av_new_packet(packet_, static_cast<int>(data.size())) < 0) return false;
    std::copy(data.begin(), data.end(), packet_->data);
    const bool sent = avcodec_send_packet(context_, packet_) >= 0;
    av_packet_unref(packet_);
    if (!sent || avcodec_receive_frame(context_, frame_) < 0 || frame_->format != AV_PIX_FMT_PAL8) return false;
    pixels.resize(static_cast<std::size_t>(frame_->width) * frame_->height);
    for (int y = 0; y < frame_->height; ++y) {
      std::copy_n(frame_->data[0] + y * frame_->linesize[0], frame_->width, pixels.begin() + y * frame_->width);
    }
    const auto* entries = reinterpret_cast<const uint32_t*>(frame_->data[1]);
    for (int i = 0; i < 256; ++i) {
      palette[i * 3] = static_cast<uint8_t>(entries[i] >> 16);
      palette[i * 3 + 1] = static_cast<uint8_t>(entries[i] >> 8);
      palette[i * 3 + 2] = static_cast<uint8_t>(entries[i]);
    }
    return true;
  }

 private:
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool ok_ = false;
};

struct Scroll {
  int dx, dy;
  bool predictable;  // within the encoder's search
};

TEST(ZmbvEncoder, ScrolledNoiseDecodesExactlyAndCostsOnlyTheNewStrip) {
  // The demonstration scrolls by 20 pixels a frame; the others move each way, diagonally, to the
  // search's edge, and beyond it.
  const Scroll scrolls[] = {{20, 0, true},   {-20, 0, true}, {0, 20, true}, {-7, 13, true},
                            {32, -32, true}, {1, 1, true},   {45, 0, false}};
  const NoiseField field;
  for (const Scroll& scroll : scrolls) {
    SCOPED_TRACE(::testing::Message() << "scroll " << scroll.dx << ", " << scroll.dy);
    constexpr int W = 640, H = 480;
    host::ZmbvEncoder encoder(W, H, 100, 6);
    ZmbvDecoder decoder(W, H);
    ASSERT_TRUE(encoder.ok());
    int left = 150, top = 150;
    std::size_t key_size = 0;
    for (int frame = 0; frame < 4; ++frame, left += scroll.dx, top += scroll.dy) {
      const std::vector<uint8_t> pixels = field.window(left, top, W, H);
      std::vector<uint8_t> packet, decoded;
      bool key = false;
      Palette palette{};
      ASSERT_TRUE(encoder.encode(pixels.data(), ramp(0), packet, key));
      EXPECT_EQ(key, frame == 0);
      ASSERT_TRUE(decoder.decode(packet, decoded, palette)) << "frame " << frame;
      ASSERT_EQ(decoded, pixels) << "frame " << frame;
      EXPECT_EQ(palette, ramp(0));
      if (frame == 0) {
        key_size = packet.size();
        continue;
      }
      // The strip that scrolled in, as a share of the screen, and a little for the block table.
      const double strip = 1.0 - (1.0 - std::abs(scroll.dx) / double(W)) * (1.0 - std::abs(scroll.dy) / double(H));
      if (scroll.predictable) {
        EXPECT_LT(static_cast<double>(packet.size()), static_cast<double>(key_size) * (strip + 0.05) + 4096)
            << "frame " << frame;
      } else {
        EXPECT_GT(packet.size(), key_size / 2) << "frame " << frame << ": nothing to copy from";
      }
    }
  }
}

TEST(ZmbvEncoder, PaletteChangesKeyFramesAndOddSizesDecodeExactly) {
  // 100 x 50: the last column and row of blocks are cut short.
  constexpr int W = 100, H = 50;
  const NoiseField field;
  host::ZmbvEncoder encoder(W, H, 3, 6);
  ZmbvDecoder decoder(W, H);
  const std::vector<uint8_t> still = field.window(0, 0, W, H);
  std::size_t first_size = 0;
  for (int frame = 0; frame < 7; ++frame) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    // Frames 2 and 5 change only the palette (a fade); frame 4 scrolls the picture by 3 pixels.
    const Palette palette = ramp(frame >= 5 ? 2 : frame >= 2 ? 1 : 0);
    const std::vector<uint8_t> pixels = frame >= 4 ? field.window(3, 0, W, H) : still;
    std::vector<uint8_t> packet, decoded;
    Palette decoded_palette{};
    bool key = false;
    ASSERT_TRUE(encoder.encode(pixels.data(), palette, packet, key));
    EXPECT_EQ(key, frame % 3 == 0);
    ASSERT_TRUE(decoder.decode(packet, decoded, decoded_palette));
    EXPECT_EQ(decoded, pixels);
    EXPECT_EQ(decoded_palette, palette);
    if (frame == 0) first_size = packet.size();
    if (frame == 2 || frame == 5) {
      EXPECT_LT(packet.size(), first_size / 4) << "only the palette changed";
    }
  }
}

}  // namespace
