/*
 * Decodes a GIF held in memory into full-canvas RGBA frames. giflib pulls its bytes through Read,
 * and the record loop keeps the latest graphics control block for the image that follows it. Each
 * image is drawn over one lasting canvas, the canvas is copied out as a frame, and disposal then
 * prepares it for the next. Sizes over the limits throw, while data that breaks off ends the loop
 * and keeps the frames already finished.
 */
#include "engine/image/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include <fmt/format.h>

namespace engine {
namespace {

struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

int Read(GifFileType* gif, GifByteType* out, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  // Near the end this gives fewer bytes than asked, then 0, which giflib takes as a failed read.
  const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), r->bytes.size() - r->at);
  std::memcpy(out, r->bytes.data() + r->at, take);
  r->at += take;
  return static_cast<int>(take);
}

struct Closer {
  void operator()(GifFileType* g) const {
    int error = 0;
    DGifCloseFile(g, &error);
  }
};

}  // namespace

GifAnimation DecodeGif(std::span<const std::uint8_t> bytes, const std::string& name) {
  // Declared before `gif` so that it outlives it; the handle holds a pointer to this object.
  Reader reader{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&reader, Read, &error));
  if (!gif) throw ImageError(fmt::format("'{}' is not a GIF image: {}", name, GifErrorString(error)));
  const int w = gif->SWidth, h = gif->SHeight;
  if (w <= 0 || h <= 0 || w > kMaxGifSide || h > kMaxGifSide)
    throw ImageError(fmt::format("'{}' is {}x{}; at most {} a side", name, w, h, kMaxGifSide));
  // Record by record, so a frame's size is checked before anything is allocated for it.
  GifAnimation out;
  Image canvas = Image::Filled(w, h, {0, 0, 0, 0});
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  std::vector<GifPixelType> raster;
  for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) break;  // a cut-off file keeps its whole frames
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif.get(), &code, &ext) != GIF_OK) break;
      // ext[0] is the block's length and its data starts at ext + 1; a control block needs four
      // bytes.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) DGifExtensionToGCB(ext[0], ext + 1, &gcb);
      // The remaining sub-blocks must be read through, or the next record type would be taken from
      // the middle of this extension.
      while (ext && DGifGetExtensionNext(gif.get(), &ext) == GIF_OK) {
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) break;
    const GifImageDesc& d = gif->Image;
    if (d.Width <= 0 || d.Height <= 0 || d.Width > w || d.Height > h)
      throw ImageError(fmt::format("'{}' has a frame larger than the picture", name));
    if (static_cast<int>(out.frames.size()) >= kMaxGifFrames)
      throw ImageError(fmt::format("'{}' has more than {} frames", name, kMaxGifFrames));
    // Counts the frame about to be added: at 500x500 a frame is 1,000,000 bytes, so 67 fit in
    // 67,108,864 and the 68th throws.
    if ((out.frames.size() + 1) * canvas.pixels.size() > kMaxDecodedBytes)
      throw ImageError(fmt::format("'{}' has more than {} MB of frames ({} of {}x{})", name, kMaxDecodedBytes >> 20,
                                   out.frames.size() + 1, w, h));
    raster.assign(static_cast<std::size_t>(d.Width) * d.Height, 0);
    bool whole = true;
    if (d.Interlace) {
      // Rows arrive in four passes. With 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3,
      // 5, 7, 9.
      static const int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4 && whole; ++pass)
        for (int y = offsets[pass]; y < d.Height && whole; y += steps[pass])
          whole = DGifGetLine(gif.get(), &raster[static_cast<std::size_t>(y) * d.Width], d.Width) == GIF_OK;
    } else {
      for (int y = 0; y < d.Height && whole; ++y)
        whole = DGifGetLine(gif.get(), &raster[static_cast<std::size_t>(y) * d.Width], d.Width) == GIF_OK;
    }
    // A frame missing any row is dropped before it touches the canvas.
    if (!whole) break;
    // A frame's own colour table wins over the shared one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map) throw ImageError(fmt::format("'{}' frame {} has no colours", name, out.frames.size()));
    std::optional<Image> before;
    // Must be copied before drawing, and only this mode pays for the copy.
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int cx = d.Left + x, cy = d.Top + y;
        const int index = raster[static_cast<std::size_t>(y) * d.Width + x];
        // Skipped pixels keep what earlier frames left on the canvas.
        if (cx >= w || cy >= h || index == gcb.TransparentColor || index >= map->ColorCount) continue;
        const GifColorType c = map->Colors[index];
        canvas.SetPixel(cx, cy, {c.Red, c.Green, c.Blue, 255});
      }
    // Stored before disposal, which only affects what the next frame is drawn on.
    out.frames.push_back(canvas);
    out.delays.push_back(gcb.DelayTime > 1 ? gcb.DelayTime / 100.0f : 0.1f);  // as browsers: 0 and 1 mean 0.1 s
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      // The frame's area becomes transparent; the file's background colour is not used.
      for (int y = d.Top; y < std::min(h, d.Top + d.Height); ++y)
        for (int x = d.Left; x < std::min(w, d.Left + d.Width); ++x) canvas.SetPixel(x, y, {0, 0, 0, 0});
    } else if (before) {
      canvas = std::move(*before);
    }
    // A control block covers one image only, so the next must not inherit its delay, disposal or
    // transparency.
    gcb = GraphicsControlBlock{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  }
  if (out.frames.empty()) throw ImageError(fmt::format("'{}' holds no whole frame", name));
  return out;
}

}  // namespace engine
