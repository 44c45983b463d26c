// Test helper: a GIF file decoded the way a viewer shows it, to compare with recorded screens.
#pragma once

#include <gif_lib.h>

#include <optional>
#include <string>
#include <vector>

#include "host/screen/screen_image.h"

namespace gif_test {

// The file decoded the way a viewer shows it: every frame composed onto the canvas, each
// frame's disposal applied before the next. Cleared canvas pixels read as "none".
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::vector<int>> canvases;  // after each frame: 0xRRGGBB, or -1 where cleared
  std::vector<int> delays;                 // hundredths of a second
  std::vector<int> disposals;
  std::vector<GifImageDesc> descriptors;
  bool loops = false;
};

inline std::optional<Decoded> decode(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return std::nullopt;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return std::nullopt;
  }
  Decoded d;
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  std::vector<int> canvas(static_cast<std::size_t>(d.width) * d.height, -1);
  // The looping extension comes before the first frame, so giflib files it with that frame.
  if (gif->ImageCount > 0) {
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i < first.ExtensionBlockCount; ++i) {
      const ExtensionBlock& block = first.ExtensionBlocks[i];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
        d.loops = true;
      }
    }
  }
  for (int f = 0; f < gif->ImageCount; ++f) {
    const SavedImage& frame = gif->SavedImages[f];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, f, &control);
    if (f > 0 && d.disposals.back() == DISPOSE_BACKGROUND) {
      const GifImageDesc& last = d.descriptors.back();
      for (int y = last.Top; y < last.Top + last.Height; ++y) {
        for (int x = last.Left; x < last.Left + last.Width; ++x) canvas[static_cast<std::size_t>(y) * d.width + x] = -1;
      }
    }
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    for (int y = 0; y < frame.ImageDesc.Height; ++y) {
      for (int x = 0; x < frame.ImageDesc.Width; ++x) {
        const GifColorType c = map->Colors[frame.RasterBits[y * frame.ImageDesc.Width + x]];
        const int cx = frame.ImageDesc.Left + x, cy = frame.ImageDesc.Top + y;
        canvas[static_cast<std::size_t>(cy) * d.width + cx] = c.Red << 16 | c.Green << 8 | c.Blue;
      }
    }
    d.canvases.push_back(canvas);
    d.delays.push_back(control.DelayTime);
    d.disposals.push_back(control.DisposalMode);
    d.descriptors.push_back(frame.ImageDesc);
  }
  DGifCloseFile(gif, &error);
  return d;
}

// A recorded picture as the canvas shows it: its colours at the top left, cleared elsewhere.
inline std::vector<int> as_canvas(const host::ScreenImage& image, int width, int height) {
  std::vector<int> canvas(static_cast<std::size_t>(width) * height, -1);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t index = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      canvas[static_cast<std::size_t>(y) * width + x] =
          image.palette[index * 3] << 16 | image.palette[index * 3 + 1] << 8 | image.palette[index * 3 + 2];
    }
  }
  return canvas;
}

}  // namespace gif_test
