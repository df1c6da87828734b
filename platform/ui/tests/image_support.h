#pragma once
// Small images made in code for the image tests: gradients, a JPEG with a camera orientation, and
// an animated GIF written by hand (the GIF writer here only needs to serve these tests).

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ui/image_bitmap.h"

namespace ui::testimages {

using Bytes = std::vector<std::uint8_t>;

// Opaque, with red growing to the right and green growing downwards.
inline Bitmap gradient(int width, int height) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.setRgba(x, y,
                {static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1)),
                 static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1)), 80, 255});
  return b;
}

// A copy of `jpeg` with an EXIF block carrying the orientation tag right after the start marker.
inline Bytes withExifOrientation(const Bytes& jpeg, int tag) {
  const Bytes tiff = {'I',
                      'I',
                      42,
                      0,
                      8,
                      0,
                      0,
                      0,  // little endian, IFD at 8
                      1,
                      0,  // one entry
                      0x12,
                      0x01,
                      3,
                      0,
                      1,
                      0,
                      0,
                      0,  // orientation, SHORT, 1
                      static_cast<std::uint8_t>(tag),
                      0,
                      0,
                      0,  // value
                      0,
                      0,
                      0,
                      0};  // no next IFD
  Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  const std::size_t length = app1.size() + 2;
  Bytes out = {0xff,
               0xd8,
               0xff,
               0xe1,
               static_cast<std::uint8_t>(length >> 8),
               static_cast<std::uint8_t>(length & 0xff)};
  out.insert(out.end(), app1.begin(), app1.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// A GIF of a `width` × `height` canvas showing, one after the other, a 2 × 2 patch in its corner
// of each palette index (0 red, 1 blue, 2 green, 3 white) for its delay in hundredths of a
// second. A few bytes a frame, whatever the canvas.
inline Bytes gifOfFrames(std::uint16_t width, std::uint16_t height,
                         const std::vector<std::pair<std::uint8_t, std::uint8_t>>& frames) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  for (std::uint16_t size : {width, height}) {
    out.push_back(static_cast<std::uint8_t>(size & 0xff));
    out.push_back(static_cast<std::uint8_t>(size >> 8));
  }
  const Bytes palette = {0x81, 0, 0,   255, 0,   0,   0,  0,
                         255,  0, 255, 0,   255, 255, 255};  // red, blue, green, white
  out.insert(out.end(), palette.begin(), palette.end());
  const Bytes loop = {0x21, 0xff, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                      'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
  out.insert(out.end(), loop.begin(), loop.end());
  for (const auto& [index, delayCs] : frames) {
    const Bytes control = {0x21, 0xf9, 4, 0x04, delayCs, 0, 0, 0};
    out.insert(out.end(), control.begin(), control.end());
    const Bytes descriptor = {0x2c, 0, 0, 0, 0, 2, 0, 2, 0, 0};
    out.insert(out.end(), descriptor.begin(), descriptor.end());
    // LZW with 2-bit colours: 3-bit codes, a clear code before every two pixels so the code table
    // never grows; clear = 4, end = 5.
    const std::vector<int> codes = {4, index, index, 4, index, index, 5};
    Bytes packed;
    unsigned buffer = 0;
    int bits = 0;
    for (int code : codes) {
      buffer |= static_cast<unsigned>(code) << bits;
      bits += 3;
      while (bits >= 8) packed.push_back(buffer & 0xff), buffer >>= 8, bits -= 8;
    }
    if (bits > 0) packed.push_back(buffer & 0xff);
    out.push_back(2);  // minimum code size
    out.push_back(static_cast<std::uint8_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    out.push_back(0);
  }
  out.push_back(0x3b);
  return out;
}

// A 2 × 2 GIF of two frames, red for 0.1 s then blue for 0.2 s.
inline Bytes twoFrameGif() { return gifOfFrames(2, 2, {{0, 10}, {1, 20}}); }

}  // namespace ui::testimages
