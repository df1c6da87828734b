/*
 * Serves images from a memory list, then from disk, then from the network, sharing one Fetch among
 * the loads of an address. download() answers from memory or calls join(); a new Fetch goes
 * through lookUpDisk() and, if nothing is found, waits for a slot, downloads, and is decoded and
 * stored before finish() reports to its subscribers. The tables, counters and memory list belong
 * to the main thread and have no lock; the mutex covers the hooks, the decoder, the disk limit and
 * the store. Queue results return through onMain() and count only while their fetch is still in
 * the table.
 */
#include "platform/net/image_cache.h"

#include <algorithm>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/net/connection.h"
#include "platform/net/errors.h"
#include "platform/net/image_disk_store.h"
#include "platform/net/url.h"

namespace net {
namespace {

constexpr double kDownloadTimeout = 15.0;

bool looksLikeAnImage(const std::string& data) {
  auto startsWith = [&](std::string_view prefix) {
    return data.size() >= prefix.size() && data.compare(0, prefix.size(), prefix) == 0;
  };
  // RIFF files can hold other formats too, so bytes 8 to 11 must read WEBP. Without the size test,
  // compare() would throw on data shorter than 8 bytes.
  return startsWith("\x89PNG\r\n\x1a\n") || startsWith("\xFF\xD8\xFF") || startsWith("GIF87a") ||
         startsWith("GIF89a") || startsWith("BM") ||
         (startsWith("RIFF") && data.size() >= 12 && data.compare(8, 4, "WEBP") == 0);
}

// Failures that say nothing about the address itself; such addresses are not marked as failed.
bool isTransient(const base::Error& error) {
  // A free function does not see ImageCache::kErrorDomain; inside State the same name means the
  // class's constant.
  if (error.domain != kErrorDomain) return false;
  switch (error.code) {
    case kErrorCancelled:
    case kErrorTimedOut:
    case kErrorNotConnectedToInternet:
    case kErrorCannotFindHost:
    case kErrorCannotConnectToHost:
    case kErrorNetworkConnectionLost:
      return true;
    default:
      return false;
  }
}

int priorityOf(ImageOptions options) {
  // High priority wins when both flags are set.
  if (options & kImageHighPriority) return 2;
  if (options & kImageLowPriority) return 0;
  return 1;
}

}  // namespace

// Held by shared_ptr because queue work keeps it alive through shared_from_this(), while loads,
// connection handlers and main-loop tasks hold it weakly and do nothing once it is gone.
struct ImageCache::State : std::enable_shared_from_this<State> {
  class Load final : public ImageLoad {
   public:
    Load(std::weak_ptr<State> state, std::string url)
        : state_(std::move(state)), url_(std::move(url)) {}
    void cancel() override {
      if (cancelled_ || finished_) return;
      // The flag is needed besides the removal in leave(): the data handler walks a copy of the
      // subscribers and checks it before each progress call.
      cancelled_ = true;
      if (auto state = state_.lock()) state->leave(url_, this);
    }
    bool isCancelled() const override { return cancelled_; }
    void markFinished() { finished_ = true; }

   private:
    std::weak_ptr<State> state_;
    std::string url_;
    bool cancelled_ = false;
    bool finished_ = false;
  };

  struct Subscriber {
    std::shared_ptr<Load> load;
    ImageOptions options;
    ImageProgress progress;
    ImageCompletion completion;
  };

  // One address being looked up on disk, waiting for a download slot, or downloading.
  struct Fetch {
    // A fetch moves through these from left to right, and a disk hit ends it early. Only
    // Downloading holds a download slot.
    enum class Phase { Disk, Waiting, Downloading, Storing };
    std::string url;
    Phase phase = Phase::Disk;
    std::vector<Subscriber> subscribers;
    std::uint64_t sequence = 0;
    std::shared_ptr<Connection> connection;
    std::string data;
    std::int64_t expected = -1;
    int status = 0;

    // The most urgent subscriber decides. It is worked out anew at each comparison, so a
    // high-priority load that joins a waiting low-priority fetch lifts it from 0 to 2, and
    // cancelling that load lowers it again.
    int priority() const {
      int best = 0;
      for (const auto& subscriber : subscribers)
        best = std::max(best, priorityOf(subscriber.options));
      return best;
    }
    // One subscriber without the flag is enough to have the image written to disk.
    bool memoryOnly() const {
      return std::all_of(subscribers.begin(), subscribers.end(), [](const Subscriber& subscriber) {
        return (subscriber.options & kImageCacheMemoryOnly) != 0;
      });
    }
  };

  // Main thread.
  std::map<std::string, std::shared_ptr<Fetch>> fetches;
  std::uint64_t nextSequence = 0;
  int downloading = 0;
  int maxConcurrent = kDefaultMaxConcurrentDownloads;
  std::set<std::string> failedUrls;
  std::list<std::pair<std::string, ImagePointer>> memory;  // most recent first
  // Points into `memory`, whose iterators survive splicing and the removal of other nodes. The
  // list, this index and memoryBytes must change together.
  std::unordered_map<std::string, std::list<std::pair<std::string, ImagePointer>>::iterator>
      memoryIndex;
  std::uint64_t memoryBytes = 0;
  std::uint64_t maxMemoryBytes = kDefaultMaxMemoryBytes;
  // Work of an earlier epoch (before reset()) that comes back late is dropped.
  std::uint64_t epoch = 0;

  std::shared_ptr<base::DispatchQueue> io = base::DispatchQueue::createSerial("net.image-cache.io");

  // Shared with the queue and other threads.
  mutable std::mutex mutex;
  ImageDiskHooks hooks;
  Decoder decoder;
  std::uint64_t maxDiskBytes = kDefaultMaxDiskBytes;
  std::shared_ptr<ImageDiskStore> store;

  // The cache's own store, in the current sandbox's caches folder.
  std::shared_ptr<ImageDiskStore> diskStore() {
    // The folder is worked out on each call, so a change of sandbox leads to a new store. Work
    // already queued keeps the earlier store through its own shared_ptr.
    std::string directory = base::Sandbox::caches() + "/net.ImageCache";
    std::lock_guard lock(mutex);
    if (!store || store->directory() != directory) {
      store = std::make_shared<ImageDiskStore>(directory, maxDiskBytes);
    }
    return store;
  }

  ImageDiskHooks currentHooks() const {
    std::lock_guard lock(mutex);
    return hooks;
  }

  // Runs on any thread.
  ImagePointer decode(std::string data) const {
    Decoder current;
    {
      // The decoder is copied out so that it runs without the mutex; otherwise currentHooks() and
      // diskStore() would block on other threads for as long as decoding takes.
      std::lock_guard lock(mutex);
      current = decoder;
    }
    auto image = std::make_shared<CachedImage>();
    // An installed decoder alone decides what counts as an image; the signature check is used only
    // when there is none.
    if (current) {
      auto decoded = current(data);
      if (!decoded.picture) return nullptr;
      image->decoded = std::move(decoded.picture);
      image->decodedBytes = decoded.bytes;
    } else if (!looksLikeAnImage(data)) {
      return nullptr;
    }
    image->data = std::move(data);
    return image;
  }

  // Runs on any thread.
  std::optional<std::string> readDisk(const std::string& key, const ImageDiskHooks& hooks,
                                      const std::shared_ptr<ImageDiskStore>& store) const {
    // A false answer from `exists` ends the lookup, even if the cache's own store has the file.
    // Without a `load` hook the own store is read.
    if (hooks.exists && !hooks.exists(key)) return std::nullopt;
    if (hooks.load) return hooks.load(key);
    return store->load(key);
  }

  // 200,000 stored bytes with a decoded picture of 4,000,000 count as 4,200,000. The cost must be
  // the same when an image leaves as when it came, or memoryBytes would drift.
  static std::uint64_t memoryCost(const CachedImage& image) {
    return image.data.size() + image.decodedBytes;
  }

  void remember(const std::string& key, ImagePointer image) {
    // An earlier image of this key has to go first, or its list node would stay counted with no
    // index entry pointing to it.
    forget(key);
    memoryBytes += memoryCost(*image);
    memory.emplace_front(key, std::move(image));
    memoryIndex[key] = memory.begin();
    // Evicts from the back. With a bound of 100, an older image of 60 and a new one of 50 make
    // 110, so the older one goes and 50 remains.
    while (memoryBytes > maxMemoryBytes && !memory.empty()) {
      memoryBytes -= memoryCost(*memory.back().second);
      memoryIndex.erase(memory.back().first);
      memory.pop_back();
    }
  }

  void forget(const std::string& key) {
    auto it = memoryIndex.find(key);
    if (it == memoryIndex.end()) return;
    memoryBytes -= memoryCost(*it->second->second);
    memory.erase(it->second);
    memoryIndex.erase(it);
  }

  ImagePointer recall(const std::string& key) {
    auto it = memoryIndex.find(key);
    if (it == memoryIndex.end()) return nullptr;
    // Splicing moves the node to the front without copying it, so the iterator in memoryIndex
    // stays valid.
    memory.splice(memory.begin(), memory, it->second);
    return it->second->second;
  }

  // Runs `task` on the main loop unless reset() came in between.
  void onMain(std::function<void(State&)> task) {
    // The epoch is read when the task is posted, not when the queue work began. That is why
    // reset() drains the queue before it raises the number.
    base::RunLoop::main().post([weak = weak_from_this(), epoch = epoch, task = std::move(task)] {
      auto state = weak.lock();
      if (state && state->epoch == epoch) task(*state);
    });
  }

  void join(const std::string& url, Subscriber subscriber) {
    // For a new address operator[] leaves a null pointer, which tells the first load from one that
    // joins.
    auto& fetch = fetches[url];
    if (fetch) {
      fetch->subscribers.push_back(std::move(subscriber));
      return;
    }
    fetch = std::make_shared<Fetch>();
    fetch->url = url;
    // Set by the first load only, so later ones do not change the fetch's place among those of
    // equal priority.
    fetch->sequence = ++nextSequence;
    fetch->subscribers.push_back(std::move(subscriber));
    lookUpDisk(fetch);
  }

  // Takes no download slot, so an image on disk is delivered even while all slots are busy. Data
  // that is read but does not decode counts as missing, and the address is downloaded.
  void lookUpDisk(const std::shared_ptr<Fetch>& fetch) {
    auto hooks = currentHooks();
    auto store = diskStore();
    std::weak_ptr<Fetch> weakFetch = fetch;
    io->async([self = shared_from_this(), weakFetch, key = fetch->url, hooks, store] {
      ImagePointer image;
      if (auto data = self->readDisk(key, hooks, store)) image = self->decode(std::move(*data));
      self->onMain([weakFetch, image](State& state) {
        auto fetch = weakFetch.lock();
        if (!fetch || !state.isCurrent(fetch)) return;
        if (image) {
          state.remember(fetch->url, image);
          state.finish(fetch, image, std::nullopt, ImageCacheType::Disk);
        } else {
          fetch->phase = Fetch::Phase::Waiting;
          state.startWaiting();
        }
      });
    });
  }

  // Takes the highest priority, then the lowest sequence: among priority/sequence pairs 1/4, 2/7
  // and 2/5, the last starts first. It has to be called whenever a slot comes free, a fetch begins
  // to wait or the limit changes, because nothing else starts waiting downloads.
  void startWaiting() {
    while (downloading < maxConcurrent) {
      std::shared_ptr<Fetch> next;
      for (const auto& [url, fetch] : fetches) {
        if (fetch->phase != Fetch::Phase::Waiting) continue;
        if (!next || fetch->priority() > next->priority() ||
            (fetch->priority() == next->priority() && fetch->sequence < next->sequence)) {
          next = fetch;
        }
      }
      if (!next) return;
      startDownload(next);
    }
  }

  void startDownload(const std::shared_ptr<Fetch>& fetch) {
    fetch->phase = Fetch::Phase::Downloading;
    ++downloading;
    Request request;
    request.url = fetch->url;
    request.timeoutInterval = kDownloadTimeout;
    request.shouldHandleCookies = false;
    request.headers.set("Accept", "image/*;q=0.8");
    // The fetch owns the connection that is given these handlers, so strong pointers in them could
    // form a cycle.
    std::weak_ptr<Fetch> weakFetch = fetch;
    std::weak_ptr<State> weakState = weak_from_this();
    ConnectionHandlers handlers;
    handlers.response = [weakFetch](const Response& response) {
      if (auto fetch = weakFetch.lock()) {
        fetch->status = response.statusCode;
        fetch->expected = response.expectedContentLength;
      }
    };
    handlers.data = [weakFetch](std::string_view chunk) {
      auto fetch = weakFetch.lock();
      if (!fetch) return;
      fetch->data.append(chunk);
      const auto received = static_cast<std::int64_t>(fetch->data.size());
      auto subscribers = fetch->subscribers;  // a progress block may cancel its load
      for (const auto& subscriber : subscribers) {
        if (subscriber.progress && !subscriber.load->isCancelled()) {
          subscriber.progress(received, fetch->expected);
        }
      }
    };
    handlers.finish = [weakState, weakFetch] {
      auto state = weakState.lock();
      auto fetch = weakFetch.lock();
      if (state && fetch) state->downloaded(fetch);
    };
    handlers.failure = [weakState, weakFetch](const base::Error& error) {
      auto state = weakState.lock();
      auto fetch = weakFetch.lock();
      if (state && fetch) state->downloadFailed(fetch, error);
    };
    fetch->connection = Connection::start(std::move(request), std::move(handlers));
  }

  // Frees the download slot of `fetch`.
  void endDownload(const std::shared_ptr<Fetch>& fetch) {
    // The phase test makes a second call do nothing. downloaded() ends the download and may then
    // pass the fetch to downloadFailed(), which calls this again; without the test one slot would
    // be given back twice.
    if (fetch->phase != Fetch::Phase::Downloading) return;
    fetch->phase = Fetch::Phase::Storing;
    fetch->connection.reset();
    --downloading;
  }

  bool isCurrent(const std::shared_ptr<Fetch>& fetch) const {
    auto it = fetches.find(fetch->url);
    // Pointers are compared because, after the last load was cancelled, a new load may have put
    // another fetch under the same address.
    return it != fetches.end() && it->second == fetch;
  }

  void downloaded(const std::shared_ptr<Fetch>& fetch) {
    endDownload(fetch);
    // A status outside 200 to 299 fails, as does the initial 0 if no response was reported.
    // isTransient() does not list this error, so a 404 also marks the address as failed.
    if (fetch->status < 200 || fetch->status >= 300) {
      base::Error error = makeError(kErrorBadServerResponse);
      error.description = "The image server answered with status " + std::to_string(fetch->status);
      downloadFailed(fetch, error);
      return;
    }
    // The fetch stays in the table while it is decoded and stored, so that new loads of the
    // address join it instead of downloading again.
    auto hooks = currentHooks();
    auto store = diskStore();
    // Worked out here because the subscribers belong to the main thread and may change while the
    // queue works.
    bool toDisk = !fetch->memoryOnly();
    // Holds the fetch strongly, unlike lookUpDisk(), since its bytes are still needed. If every
    // load is cancelled meanwhile, an image is still written to disk, but isCurrent() keeps it out
    // of memory.
    io->async([self = shared_from_this(), fetch, hooks, store, toDisk] {
      std::string data = fetch->data;
      ImagePointer image = self->decode(data);
      if (image && toDisk) {
        if (hooks.store) {
          hooks.store(fetch->url, data);
        } else {
          store->store(fetch->url, data);
        }
      }
      self->onMain([fetch, image](State& state) {
        if (!state.isCurrent(fetch)) return;
        if (!image) {
          state.failedUrls.insert(fetch->url);
          state.finish(
              fetch, nullptr,
              base::Error(kErrorDomain, kErrorNotAnImage, "Downloaded data is not an image"),
              ImageCacheType::None);
          return;
        }
        state.failedUrls.erase(fetch->url);
        state.remember(fetch->url, image);
        state.finish(fetch, image, std::nullopt, ImageCacheType::None);
      });
    });
    // The slot is already free, so the next download need not wait for this image to be decoded
    // and written.
    startWaiting();
  }

  void downloadFailed(const std::shared_ptr<Fetch>& fetch, const base::Error& error) {
    endDownload(fetch);
    // After a time-out, for example, the address stays unmarked and a later download() tries it
    // again without kImageRetryFailed.
    if (!isTransient(error)) failedUrls.insert(fetch->url);
    finish(fetch, nullptr, error, ImageCacheType::None);
    startWaiting();
  }

  void finish(const std::shared_ptr<Fetch>& fetch, const ImagePointer& image,
              const std::optional<base::Error>& error, ImageCacheType type) {
    // The fetch leaves the table before the completions run. A completion that loads the address
    // again then does not join this finished fetch, and one that cancels another load cannot
    // change the list being walked here.
    fetches.erase(fetch->url);
    for (const auto& subscriber : fetch->subscribers) {
      if (subscriber.load->isCancelled()) continue;
      subscriber.load->markFinished();
      if (subscriber.completion) subscriber.completion(image, error, type, true, fetch->url);
    }
  }

  // A load was cancelled: the fetch goes on for the others, or stops when none is left.
  void leave(const std::string& url, const Load* load) {
    auto it = fetches.find(url);
    if (it == fetches.end()) return;
    auto fetch = it->second;
    auto& subscribers = fetch->subscribers;
    subscribers.erase(std::remove_if(subscribers.begin(), subscribers.end(),
                                     [load](const Subscriber& s) { return s.load.get() == load; }),
                      subscribers.end());
    if (!subscribers.empty()) return;
    if (fetch->connection) fetch->connection->cancel();
    // Gives the slot back only if the fetch was downloading, so cancelling during the disk lookup
    // or while storing leaves the count alone.
    endDownload(fetch);
    fetches.erase(it);
    startWaiting();
  }
};

ImageCache& ImageCache::shared() {
  // Not deleted, so no destructor runs at exit while other static objects might still use the
  // cache.
  static auto* cache = new ImageCache();
  return *cache;
}

ImageCache::ImageCache() : state_(std::make_shared<State>()) {}

ImageCache::~ImageCache() = default;

std::shared_ptr<ImageLoad> ImageCache::download(const std::string& url, ImageOptions options,
                                                ImageProgress progress,
                                                ImageCompletion completion) {
  auto load = std::make_shared<State::Load>(state_, url);
  auto fail = [&](base::Error error) {
    load->markFinished();
    state_->onMain([completion, error, url](State&) {
      if (completion) completion(nullptr, error, ImageCacheType::None, true, url);
    });
    return load;
  };
  if (!parseUrl(url)) return fail(makeError(kErrorBadUrl));
  if (state_->failedUrls.count(url) && !(options & kImageRetryFailed)) {
    return fail(makeError(kErrorFileDoesNotExist));
  }
  const std::string key = cacheKey(url);
  if (auto image = state_->recall(key)) {
    load->markFinished();
    if (completion) completion(image, std::nullopt, ImageCacheType::Memory, true, url);
    return load;
  }
  state_->join(url, {load, options, std::move(progress), std::move(completion)});
  return load;
}

// The fetches use their address directly as the memory and disk key, so a different mapping here
// would have to be applied there as well.
std::string ImageCache::cacheKey(const std::string& url) const { return url; }

bool ImageCache::diskImageExists(const std::string& key) const {
  auto hooks = state_->currentHooks();
  if (hooks.exists) return hooks.exists(key);
  return state_->diskStore()->contains(key);
}

ImagePointer ImageCache::imageFromMemoryCache(const std::string& key) const {
  return state_->recall(key);
}

ImagePointer ImageCache::imageFromDiskCache(const std::string& key) {
  if (auto image = state_->recall(key)) return image;
  // Reads and decodes on the calling thread, without waiting for writes that are still queued.
  auto data = state_->readDisk(key, state_->currentHooks(), state_->diskStore());
  if (!data) return nullptr;
  auto image = state_->decode(std::move(*data));
  if (image) state_->remember(key, image);
  return image;
}

void ImageCache::storeImage(const std::string& data, const std::string& key, bool memoryOnly) {
  // Bytes that do not decode reach neither memory nor disk.
  auto image = state_->decode(data);
  if (!image) return;
  state_->remember(key, image);
  if (memoryOnly) return;
  auto hooks = state_->currentHooks();
  state_->io->async([hooks, store = state_->diskStore(), key, data] {
    if (hooks.store) {
      hooks.store(key, data);
    } else {
      store->store(key, data);
    }
  });
}

void ImageCache::removeImage(const std::string& key) {
  state_->forget(key);
  // Queued behind earlier writes, so a pending store of the same key cannot bring the file back
  // afterwards.
  state_->io->async([store = state_->diskStore(), key] { store->remove(key); });
}

void ImageCache::clearMemory() {
  state_->memory.clear();
  state_->memoryIndex.clear();
  state_->memoryBytes = 0;
}

void ImageCache::clearDisk() {
  auto store = state_->diskStore();
  state_->io->sync([store] { store->clear(); });
}

std::uint64_t ImageCache::maxDiskBytes() const {
  std::lock_guard lock(state_->mutex);
  return state_->maxDiskBytes;
}

void ImageCache::setMaxDiskBytes(std::uint64_t bytes) {
  {
    // The lock ends before diskStore() is called, which takes the same non-recursive mutex. A
    // store created there already has the new limit; an existing one gets it on the queue.
    std::lock_guard lock(state_->mutex);
    state_->maxDiskBytes = bytes;
  }
  auto store = state_->diskStore();
  state_->io->async([store, bytes] { store->setLimitBytes(bytes); });
}

std::uint64_t ImageCache::diskBytes() const {
  auto store = state_->diskStore();
  std::uint64_t bytes = 0;
  // After the writes queued before this call.
  state_->io->sync([&] { bytes = store->sizeBytes(); });
  return bytes;
}

void ImageCache::setMaxMemoryBytes(std::uint64_t bytes) { state_->maxMemoryBytes = bytes; }

std::uint64_t ImageCache::memoryBytes() const { return state_->memoryBytes; }

void ImageCache::setMaxConcurrentDownloads(int count) {
  // With 0, startWaiting() would start nothing. A lower count stops no running download; new ones
  // wait until `downloading` falls below it.
  state_->maxConcurrent = std::max(1, count);
  state_->startWaiting();
}

void ImageCache::setDiskHooks(ImageDiskHooks hooks) {
  std::lock_guard lock(state_->mutex);
  state_->hooks = std::move(hooks);
}

void ImageCache::setDecoder(Decoder decoder) {
  std::lock_guard lock(state_->mutex);
  state_->decoder = std::move(decoder);
}

size_t ImageCache::downloadCount() const { return state_->fetches.size(); }

size_t ImageCache::waitingDownloadCount() const {
  return static_cast<size_t>(std::count_if(
      state_->fetches.begin(), state_->fetches.end(),
      [](const auto& entry) { return entry.second->phase == State::Fetch::Phase::Waiting; }));
}

void ImageCache::reset() {
  auto fetches = std::move(state_->fetches);
  state_->fetches.clear();
  for (const auto& [url, fetch] : fetches) {
    if (fetch->connection) fetch->connection->cancel();
  }
  // Whatever the queue still has to do belongs to the earlier epoch; let it finish first.
  state_->io->sync([] {});
  ++state_->epoch;
  // Set directly, because the fetches dropped above do not pass through endDownload().
  state_->downloading = 0;
  state_->maxConcurrent = kDefaultMaxConcurrentDownloads;
  state_->failedUrls.clear();
  clearMemory();
  state_->maxMemoryBytes = kDefaultMaxMemoryBytes;
  std::lock_guard lock(state_->mutex);
  state_->hooks = {};
  state_->decoder = nullptr;
  state_->maxDiskBytes = kDefaultMaxDiskBytes;
  // The next diskStore() call creates a store with the default limit; the files on disk stay.
  state_->store.reset();
}

}  // namespace net
