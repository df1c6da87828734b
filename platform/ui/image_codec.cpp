#include "platform/ui/image_codec.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

namespace ui {

namespace {

template <typename T>
struct GObjectUnref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

// Frames beyond this are dropped: a GIF that claims thousands of frames is not a picture we show.
constexpr int kMaxFrames = 512;

const char* sniffType(std::span<const std::uint8_t> data) {
  auto startsWith = [&](std::string_view magic) {
    return data.size() >= magic.size() && std::memcmp(data.data(), magic.data(), magic.size()) == 0;
  };
  if (startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (startsWith("\xff\xd8\xff")) return "jpeg";
  if (startsWith("GIF87a") || startsWith("GIF89a")) return "gif";
  return nullptr;
}

Bitmap bitmapFromPixbuf(const GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  auto bitmap = Bitmap::uninitialised(width, height);
  for (int y = 0; y < height; ++y) {
    const guint8* in = pixels + static_cast<std::size_t>(y) * rowstride;
    std::uint32_t* out = bitmap.row(y);
    for (int x = 0; x < width; ++x, in += channels) {
      out[x] = Bitmap::premultiply({in[0], in[1], in[2], alpha ? in[3] : std::uint8_t{255}});
    }
  }
  return bitmap;
}

// The colour of the bitmap without its alpha, for JPEG: premultiplied, so transparency is black.
GObjectPtr<GdkPixbuf> rgbPixbufFromBitmap(const Bitmap& bitmap) {
  GObjectPtr<GdkPixbuf> pixbuf(
      gdk_pixbuf_new(GDK_COLORSPACE_RGB, false, 8, bitmap.width(), bitmap.height()));
  if (!pixbuf) return nullptr;
  const int rowstride = gdk_pixbuf_get_rowstride(pixbuf.get());
  guint8* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
  for (int y = 0; y < bitmap.height(); ++y) {
    guint8* out = pixels + static_cast<std::size_t>(y) * rowstride;
    const std::uint32_t* in = bitmap.row(y);
    for (int x = 0; x < bitmap.width(); ++x, out += 3) {
      out[0] = (in[x] >> 16) & 0xff, out[1] = (in[x] >> 8) & 0xff, out[2] = in[x] & 0xff;
    }
  }
  return pixbuf;
}

// The most pixels any frame of a GIF claims, read from the file's block structure without decoding
// anything; 0 when there is no frame. The decoder sizes its buffers by each frame's own
// descriptor, which may claim far more than the canvas that the size check sees. Reading stops
// where the structure ends or breaks; the decoder then judges the rest.
std::int64_t largestGifFrame(std::span<const std::uint8_t> data) {
  constexpr std::size_t kScreenEnd = 13;  // signature and logical screen descriptor
  if (data.size() < kScreenEnd) return 0;
  auto colourTableSize = [](std::uint8_t flags) -> std::size_t {
    return flags & 0x80 ? std::size_t{3} << ((flags & 7) + 1) : 0;
  };
  std::size_t at = kScreenEnd + colourTableSize(data[10]);
  // Data and extensions are chains of sub-blocks: a length byte, that many bytes, until a 0.
  auto skipSubBlocks = [&] {
    while (at < data.size()) {
      const std::size_t length = data[at++];
      if (length == 0) return true;
      at += length;
    }
    return false;
  };
  std::int64_t largest = 0;
  while (at < data.size()) {
    const std::uint8_t kind = data[at++];
    if (kind == 0x21) {  // extension: a label, then sub-blocks
      ++at;
      if (!skipSubBlocks()) break;
    } else if (kind == 0x2c) {  // image: position, size, flags, colours, code size, sub-blocks
      constexpr std::size_t kDescriptor = 9;
      if (at + kDescriptor > data.size()) break;
      const std::int64_t width = data[at + 4] | data[at + 5] << 8;
      const std::int64_t height = data[at + 6] | data[at + 7] << 8;
      largest = std::max(largest, width * height);
      at += kDescriptor + colourTableSize(data[at + 8]) + 1;
      if (!skipSubBlocks()) break;
    } else {
      break;  // the trailer, or not a block at all
    }
  }
  return largest;
}

// Calls `visit` with the iterator on each frame in turn, at most kMaxFrames, until it answers
// false. Moving the iterator composes nothing; asking it for its pixbuf does.
template <class Visit>
void walkFrames(GdkPixbufAnimation* animation, Visit visit) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // the frame iterator still speaks GTimeVal
      GTimeVal time{0, 0};
  GObjectPtr<GdkPixbufAnimationIter> iter(gdk_pixbuf_animation_get_iter(animation, &time));
  for (int n = 0; n < kMaxFrames; ++n) {
    if (!visit(iter.get())) break;
    const int delayMs = gdk_pixbuf_animation_iter_get_delay_time(iter.get());
    if (delayMs < 0 || gdk_pixbuf_animation_iter_on_currently_loading_frame(iter.get())) break;
    g_time_val_add(&time, static_cast<glong>(std::max(delayMs, 1)) * 1000);
    gdk_pixbuf_animation_iter_advance(iter.get(), &time);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// What one canvas-sized bitmap of `width` × `height` takes: the decoder composes into one such
// buffer of its own, and each frame we keep is another.
std::int64_t canvasBytes(std::int64_t width, std::int64_t height) {
  return width * height * static_cast<std::int64_t>(sizeof(std::uint32_t));
}

// False, with nothing decoded, when the decoder's buffer and the frames together would take more
// than `maxBytes`: every frame is a bitmap of the whole canvas, so they are counted before any is
// composed.
bool readFrames(GdkPixbufAnimation* animation, std::int64_t maxBytes, DecodedImage& image) {
  const std::int64_t frameBytes = canvasBytes(gdk_pixbuf_animation_get_width(animation),
                                              gdk_pixbuf_animation_get_height(animation));
  std::int64_t bytes = frameBytes;
  walkFrames(animation, [&](GdkPixbufAnimationIter*) { return (bytes += frameBytes) <= maxBytes; });
  if (bytes > maxBytes) return false;
  walkFrames(animation, [&](GdkPixbufAnimationIter* iter) {
    GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(iter);
    if (!frame) return false;
    const int delayMs = gdk_pixbuf_animation_iter_get_delay_time(iter);
    image.frames.push_back(bitmapFromPixbuf(frame));
    image.frameDurations.push_back(delayMs > 0 ? delayMs / 1000.0 : 0.0);
    return true;
  });
  return true;
}

std::optional<Bytes> save(GdkPixbuf* pixbuf, const char* type, const char* optionKey,
                          const char* optionValue) {
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  const gboolean ok = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, &error, optionKey,
                                                optionValue, nullptr);
  std::unique_ptr<GError, ErrorFree> errorGuard(error);
  if (!ok) return std::nullopt;
  Bytes bytes(reinterpret_cast<std::uint8_t*>(buffer),
              reinterpret_cast<std::uint8_t*>(buffer) + size);
  g_free(buffer);
  return bytes;
}

// Asked by the loader once it knows the size from the header, before it allocates: a size of zero
// makes every loader stop with an error. The picture must fit the pixel limit, and its bitmap
// together with the decoder's own buffer the byte limit.
struct SizeCheck {
  std::int64_t maxPixels;
  std::int64_t maxBytes;
  bool refused = false;
};

void checkSize(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto* check = static_cast<SizeCheck*>(data);
  if (std::int64_t{width} * height <= check->maxPixels &&
      2 * canvasBytes(width, height) <= check->maxBytes) {
    return;
  }
  check->refused = true;
  gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// PNG is read with libpng straight into the bitmap's layout: an opaque picture (the launch
// picture, most of ours) then needs no pass over its pixels after decoding, and the first picture
// of a start loads no decoder module. Expanded as gdk-pixbuf's loader does: palettes and grey to
// RGB, transparency to alpha, 16 bits to 8, no gamma.
struct PngSource {
  std::span<const std::uint8_t> data;
  std::size_t at = 0;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->data.size() - source->at) png_error(png, "truncated");
  std::memcpy(out, source->data.data() + source->at, length);
  source->at += length;
}

// Fills `bitmap`; false when the file is bad or too large. libpng leaves through longjmp on a
// fault, so this frame holds nothing that needs destroying: what it fills lives in the caller's.
bool readPng(png_structp png, png_infop info, PngSource& source, std::int64_t maxPixels,
             std::int64_t maxBytes, Bitmap& bitmap, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, readPngBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (std::int64_t{width} * height > maxPixels || 2 * canvasBytes(width, height) > maxBytes)
    return false;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);  // B, G, R, A in memory: 0xAARRGGBB
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  } else {
    png_set_swap_alpha(png);  // A, R, G, B in memory
    png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  bitmap = Bitmap::uninitialised(static_cast<int>(width), static_cast<int>(height));
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(bitmap.row(static_cast<int>(y)));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

std::optional<DecodedImage> decodePng(std::span<const std::uint8_t> data, std::int64_t maxPixels,
                                      std::int64_t maxBytes) {
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr,
      [](png_structp failed, png_const_charp) { png_longjmp(failed, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  PngSource source{data};
  Bitmap bitmap;
  std::vector<png_bytep> rows;
  const bool read = info && readPng(png, info, source, maxPixels, maxBytes, bitmap, rows);
  const bool alpha = read && (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!read || bitmap.empty()) return std::nullopt;
  if (alpha) {
    std::uint32_t* pixel = bitmap.data();
    for (std::uint32_t* end = pixel + std::size_t(bitmap.width()) * bitmap.height(); pixel < end;
         ++pixel) {
      const std::uint32_t a = *pixel >> 24;
      if (a != 255)
        *pixel = Bitmap::premultiply(
            {static_cast<std::uint8_t>(*pixel >> 16), static_cast<std::uint8_t>(*pixel >> 8),
             static_cast<std::uint8_t>(*pixel), static_cast<std::uint8_t>(a)});
    }
  }
  DecodedImage image;
  image.frames.push_back(std::move(bitmap));
  image.frameDurations.push_back(0.0);
  return image;
}

// PNG is written with libpng row by row from the bitmap, each row turned to straight colour on
// the way: filtered against the row above and deflated at level 3. The pixbuf saver's adaptive
// filters at level 6 took about 95 ms for a 750x1334 screenshot against 15, for files a fifth to
// a half larger; the simulator's tours and the test galleries write hundreds of them.
void writePngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Fills `out`; false on a fault, through longjmp, so this frame too holds nothing that needs
// destroying.
bool writePng(png_structp png, png_infop info, const Bitmap& bitmap, Bytes& out,
              std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, writePngBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()),
               static_cast<png_uint_32>(bitmap.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < bitmap.height(); ++y) {
    const std::uint32_t* in = bitmap.row(y);
    png_byte* pixel = row.data();
    for (int x = 0; x < bitmap.width(); ++x, pixel += 4) {
      const Rgba c = Bitmap::unpremultiply(in[x]);
      pixel[0] = c.r, pixel[1] = c.g, pixel[2] = c.b, pixel[3] = c.a;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> data, bool allFrames,
                                        std::int64_t maxPixels, std::int64_t maxBytes) {
  // Only the three kinds we ship and download; other loaders stay out of reach of untrusted bytes.
  const char* type = sniffType(data);
  if (!type) return std::nullopt;
  if (std::strcmp(type, "png") == 0) return decodePng(data, maxPixels, maxBytes);
  if (std::strcmp(type, "gif") == 0 && largestGifFrame(data) > maxPixels) return std::nullopt;
  GError* error = nullptr;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(type, &error));
  std::unique_ptr<GError, ErrorFree> errorGuard(error);
  if (!loader) return std::nullopt;
  SizeCheck sizeCheck{maxPixels, maxBytes};
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(checkSize), &sizeCheck);
  // In pieces, so that a refused size stops the work instead of inflating the rest of the file.
  constexpr std::size_t kPiece = 64 * 1024;
  bool written = true;
  for (std::size_t at = 0; at < data.size() && written && !sizeCheck.refused; at += kPiece) {
    const std::size_t length = std::min(kPiece, data.size() - at);
    written = gdk_pixbuf_loader_write(loader.get(), data.data() + at, length, &error);
  }
  errorGuard.reset(error);
  error = nullptr;
  // Close even after a failed write so the loader does not complain of being dropped open.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &error : nullptr);
  errorGuard.reset(error);
  if (!written || !closed || sizeCheck.refused) return std::nullopt;

  DecodedImage image;
  GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader.get());
  if (allFrames && animation && !gdk_pixbuf_animation_is_static_image(animation)) {
    if (!readFrames(animation, maxBytes, image)) return std::nullopt;
  } else if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get())) {
    image.frames.push_back(bitmapFromPixbuf(pixbuf));
    image.frameDurations.push_back(0.0);
    if (const gchar* tag = gdk_pixbuf_get_option(pixbuf, "orientation")) {
      image.orientation = orientationFromExif(std::atoi(tag));
    }
  }
  if (image.frames.empty() || image.frames.front().empty()) return std::nullopt;
  return image;
}

std::optional<Bytes> encodePng(const Bitmap& bitmap) {
  if (bitmap.empty()) return std::nullopt;
  png_structp png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, nullptr,
      [](png_structp failed, png_const_charp) { png_longjmp(failed, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  Bytes out;
  std::vector<png_byte> row(static_cast<std::size_t>(bitmap.width()) * 4);
  const bool written = info && writePng(png, info, bitmap, out, row);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) return std::nullopt;
  return out;
}

std::optional<Bytes> encodeJpeg(const Bitmap& bitmap, double quality) {
  if (bitmap.empty()) return std::nullopt;
  auto pixbuf = rgbPixbufFromBitmap(bitmap);
  if (!pixbuf) return std::nullopt;
  const int percent = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  const std::string value = std::to_string(std::max(percent, 1));
  return save(pixbuf.get(), "jpeg", "quality", value.c_str());
}

}  // namespace ui
