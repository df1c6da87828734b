#pragma once
// The image download cache: images by address, from memory, from disk or downloaded, with one
// download per address however many ask for it at once. Downloads use net::Connection; disk work
// and decoding run on the cache's own serial queue; progress and completions run on the main
// loop. Call on the main thread unless a function says otherwise.
//
// The cache keeps the image's bytes as downloaded and, when a decoder is installed (the UI layer
// installs one that makes its image objects), the decoded picture beside them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/error.h"

namespace net {

class ImageDiskStore;

// Options of one load; combine with |.
using ImageOptions = unsigned;
// An address that failed before is tried again (otherwise it fails at once).
inline constexpr ImageOptions kImageRetryFailed = 1u << 0;
// Starts after the waiting loads of normal and high priority.
inline constexpr ImageOptions kImageLowPriority = 1u << 1;
// The downloaded image is kept in memory only.
inline constexpr ImageOptions kImageCacheMemoryOnly = 1u << 2;
// Starts before the waiting loads of normal and low priority.
inline constexpr ImageOptions kImageHighPriority = 1u << 8;
// For image views: show the placeholder only if the load fails. The cache itself ignores it.
inline constexpr ImageOptions kImageDelayPlaceholder = 1u << 9;

// Where a completed image came from.
enum class ImageCacheType { None, Disk, Memory };

struct CachedImage {
  std::string data;  // the bytes as downloaded or stored
  // What the installed decoder made of the bytes (absent without a decoder).
  std::shared_ptr<const void> decoded;
  // What the decoded picture takes in memory, as its decoder reported.
  std::uint64_t decodedBytes = 0;
};
using ImagePointer = std::shared_ptr<const CachedImage>;

// Bytes received so far and expected in all (-1 when unknown).
using ImageProgress = std::function<void(std::int64_t received, std::int64_t expected)>;
// The image (absent on failure), the error, where the image came from (None when downloaded),
// whether the load is finished, and the address.
using ImageCompletion =
    std::function<void(const ImagePointer& image, const std::optional<base::Error>& error,
                       ImageCacheType cacheType, bool finished, const std::string& url)>;

// One load, returned so that its caller can cancel it.
class ImageLoad {
 public:
  virtual ~ImageLoad() = default;
  // Nothing is reported after cancel(); the download stops when no other load waits for it.
  virtual void cancel() = 0;
  virtual bool isCancelled() const = 0;
};

// Hooks through which the application supplies the disk store. Each may be left empty to keep
// the cache's own behaviour for that step. `store` and `load` run on the cache's queue; `exists`
// runs on the thread that asks.
struct ImageDiskHooks {
  std::function<void(const std::string& key, const std::string& data)> store;
  std::function<bool(const std::string& key)> exists;
  std::function<std::optional<std::string>(const std::string& key)> load;
};

class ImageCache {
 public:
  static constexpr const char* kErrorDomain = "ImageCacheErrorDomain";
  // The image views' own error for a load without an address.
  static constexpr long kErrorNilUrl = -1;
  // The bytes of a completed download are not an image the decoder accepts.
  static constexpr long kErrorNotAnImage = -2;
  static constexpr std::uint64_t kDefaultMaxDiskBytes = 100'000'000;
  static constexpr std::uint64_t kDefaultMaxMemoryBytes = 50'000'000;
  static constexpr int kDefaultMaxConcurrentDownloads = 6;

  // A decoder's picture (nullptr when the bytes are not one) and the bytes it takes in memory.
  struct Decoded {
    std::shared_ptr<const void> picture;
    std::uint64_t bytes = 0;
  };
  // Turns downloaded bytes into a picture. Runs on the cache's queue.
  using Decoder = std::function<Decoded(const std::string& data)>;

  static ImageCache& shared();
  ~ImageCache();

  // Loads the image at `url`: from memory (the completion runs before download() returns),
  // from disk, or by downloading it (progress, then the completion, on the main loop).
  std::shared_ptr<ImageLoad> download(const std::string& url, ImageOptions options,
                                      ImageProgress progress, ImageCompletion completion);

  // The key under which the image of `url` is cached: the address itself.
  std::string cacheKey(const std::string& url) const;
  // Whether the disk holds the image of `key` (through the existence hook when set). Any thread.
  bool diskImageExists(const std::string& key) const;
  ImagePointer imageFromMemoryCache(const std::string& key) const;
  // The image of `key` from memory, else read from disk now (and then kept in memory).
  ImagePointer imageFromDiskCache(const std::string& key);
  // Puts `data` under `key` in memory and, unless `memoryOnly`, on disk.
  void storeImage(const std::string& data, const std::string& key, bool memoryOnly = false);
  void removeImage(const std::string& key);
  void clearMemory();
  // Empties the cache's own disk store (not a store supplied through the hooks).
  void clearDisk();

  // Limit of the cache's own disk store, kept by evicting the least recently used images.
  std::uint64_t maxDiskBytes() const;
  void setMaxDiskBytes(std::uint64_t bytes);
  std::uint64_t diskBytes() const;
  // Bound of the images kept in memory, their bytes and decoded pictures together, kept by letting
  // the least recently used go; an image larger than the bound alone is handed out but not kept.
  void setMaxMemoryBytes(std::uint64_t bytes);
  // What the images kept in memory take, as counted against that bound.
  std::uint64_t memoryBytes() const;
  void setMaxConcurrentDownloads(int count);

  void setDiskHooks(ImageDiskHooks hooks);
  void setDecoder(Decoder decoder);

  // Addresses being loaded (looked up on disk, waiting, downloading or being stored).
  size_t downloadCount() const;
  // Downloads waiting for a free slot.
  size_t waitingDownloadCount() const;

  // Cancels every load and returns to the defaults: empty memory, no failed addresses, no
  // hooks, no decoder, default limits. Tests start from here.
  void reset();

 private:
  struct State;
  ImageCache();
  std::shared_ptr<State> state_;
};

}  // namespace net
