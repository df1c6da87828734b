#include "platform/security/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace security {
namespace {

constexpr int kGzipWindowBits = 31;  // 15-bit window with the gzip wrapper
constexpr int kMemoryLevel = 8;
// zlib counts in uInt; larger inputs are fed in pieces of this size.
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();

std::optional<Bytes> fail(base::Error* error, int code, const z_stream& stream,
                          const char* fallback) {
  if (error) *error = base::Error(kZlibErrorDomain, code, stream.msg ? stream.msg : fallback);
  return std::nullopt;
}

// zlib's next_in is not const in every version of the header.
Bytef* input(const std::uint8_t* bytes) { return const_cast<Bytef*>(bytes); }

// Hands zlib the next piece of `bytes` once it has used up the previous one.
void feed(z_stream& stream, ByteView bytes, std::size_t& fed) {
  if (stream.avail_in > 0 || fed == bytes.size()) return;
  std::size_t chunk = std::min(bytes.size() - fed, kMaxChunk);
  stream.next_in = input(bytes.data() + fed);
  stream.avail_in = static_cast<uInt>(chunk);
  fed += chunk;
}

// Points zlib at the free end of `out`, growing it when full; answers the room given.
std::size_t makeRoom(z_stream& stream, Bytes& out, std::size_t produced) {
  if (produced == out.size()) out.resize(out.size() * 2 + 64);
  stream.next_out = out.data() + produced;
  stream.avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxChunk));
  return stream.avail_out;
}

}  // namespace

std::optional<Bytes> gzipCompress(ByteView bytes, base::Error* error) {
  z_stream stream{};
  int status = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits,
                            kMemoryLevel, Z_DEFAULT_STRATEGY);
  if (status != Z_OK) return fail(error, status, stream, "deflate could not start");
  Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  std::size_t fed = 0;
  std::size_t produced = 0;
  for (;;) {
    feed(stream, bytes, fed);
    std::size_t room = makeRoom(stream, out, produced);
    bool allFed = fed == bytes.size();
    status = deflate(&stream, allFed ? Z_FINISH : Z_NO_FLUSH);
    produced += room - stream.avail_out;
    if (status == Z_STREAM_END) break;
    if (status != Z_OK && status != Z_BUF_ERROR) {
      deflateEnd(&stream);
      return fail(error, status, stream, "deflate failed");
    }
  }
  deflateEnd(&stream);
  out.resize(produced);
  return out;
}

std::optional<Bytes> gzipDecompress(ByteView gzipped, base::Error* error) {
  z_stream stream{};
  int status = inflateInit2(&stream, kGzipWindowBits);
  if (status != Z_OK) return fail(error, status, stream, "inflate could not start");
  Bytes out(std::max<std::size_t>(gzipped.size() * 4, 256));
  std::size_t fed = 0;
  std::size_t produced = 0;
  for (;;) {
    feed(stream, gzipped, fed);
    std::size_t room = makeRoom(stream, out, produced);
    status = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    if (status == Z_STREAM_END) break;
    // No progress with all input given: the data ends inside the stream.
    bool truncated = status == Z_BUF_ERROR && stream.avail_in == 0 && fed == gzipped.size();
    if (truncated || (status != Z_OK && status != Z_BUF_ERROR)) {
      inflateEnd(&stream);
      return fail(error, truncated ? Z_DATA_ERROR : status, stream,
                  truncated ? "gzip data is truncated" : "inflate failed");
    }
  }
  bool trailing = stream.avail_in > 0 || fed < gzipped.size();
  inflateEnd(&stream);
  if (trailing) {
    if (error) *error = base::Error(kZlibErrorDomain, Z_DATA_ERROR, "bytes after the gzip data");
    return std::nullopt;
  }
  out.resize(produced);
  return out;
}

}  // namespace security
