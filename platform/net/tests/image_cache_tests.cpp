/*
 * Drives the shared image cache against a local test server and records in a LoadLog what each
 * load reports. An image can come from memory, disk or the network, and the tests tell these apart
 * by the reported type and by the requests the server saw. Completions that are not immediate
 * arrive through the main loop, so a test has to run the loop until its condition holds. Gates
 * hold a reply back while other loads join, wait or cancel. The eviction test works mainly on a
 * disk store of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/net/errors.h"
#include "platform/net/image_cache.h"
#include "platform/net/image_disk_store.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace {

using net::ImageCache;
using net::ImageCacheType;
using qvtest::Reply;
using qvtest::TestServer;

// Just the eight signature bytes are real PNG and the rest is filler, which is enough while no
// decoder is set. The size must be at least 8, because size - 8 is unsigned and would wrap.
// Different fills show whose bytes came back.
std::string png(char fill, size_t size = 64) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + std::string(size - 8, fill);
}

// What one load reported.
struct LoadLog {
  // A count rather than a flag, so a test can assert that a load reported exactly once or not at
  // all.
  int completions = 0;
  net::ImagePointer image;
  std::optional<base::Error> error;
  ImageCacheType type = ImageCacheType::None;
  bool finished = false;
  std::string url;
  std::vector<std::int64_t> progress;

  // The returned block points at this log, so the log must stay where it is and live for as long
  // as the load can still report.
  net::ImageProgress progressBlock() {
    return [this](std::int64_t received, std::int64_t) {
      EXPECT_TRUE(base::RunLoop::main().isMainThread());
      progress.push_back(received);
    };
  }
  // Each report overwrites the fields of the one before; the count alone adds up.
  net::ImageCompletion completion() {
    return [this](const net::ImagePointer& loaded, const std::optional<base::Error>& failure,
                  ImageCacheType cacheType, bool done, const std::string& address) {
      EXPECT_TRUE(base::RunLoop::main().isMainThread());
      ++completions;
      image = loaded;
      error = failure;
      type = cacheType;
      finished = done;
      url = address;
    };
  }
  // Runs the main loop until the first report and returns at once if there already was one. Assert
  // the result before reading error or image, which stay empty when nothing arrived.
  bool waitForCompletion() {
    return qvtest::runUntil([this] { return completions > 0; });
  }
};

class ImageCacheTest : public qvtest::NetTest {
 protected:
  // The returned handle is needed only to cancel; a load whose handle is dropped still completes.
  std::shared_ptr<net::ImageLoad> load(const std::string& url, LoadLog& log,
                                       net::ImageOptions options = 0) {
    return cache.download(url, options, log.progressBlock(), log.completion());
  }

  // One more image load to the end: whatever an earlier load could still report is on the main
  // loop before it.
  void flush() {
    // This adds a request to the server, so tests that flush count requests by path and not in
    // total.
    server.on("GET", "/flush.png", Reply::bytes(png('f'), "image/png"));
    LoadLog log;
    // The retry option keeps an earlier failure of this address from ending the load without a
    // download.
    load(server.url("/flush.png"), log, net::kImageRetryFailed);
    ASSERT_TRUE(log.waitForCompletion());
    // Without this the next flush would be answered from memory at once and would not wait for the
    // main loop.
    cache.removeImage(server.url("/flush.png"));
  }

  // One cache serves all the tests, so a decoder, disk hooks or a limit set on it apply to the
  // whole cache and not to a single load.
  ImageCache& cache = ImageCache::shared();
  TestServer server;
};

TEST_F(ImageCacheTest, DownloadsOnceThenAnswersFromMemoryThenFromDisk) {
  const std::string bytes = png('a', 5000);
  server.on("GET", "/car.png", Reply::bytes(bytes, "image/png"));
  const std::string url = server.url("/car.png");
  EXPECT_EQ(cache.cacheKey(url), url);
  EXPECT_FALSE(cache.diskImageExists(url));

  LoadLog downloaded;
  load(url, downloaded);
  ASSERT_TRUE(downloaded.waitForCompletion());
  ASSERT_TRUE(downloaded.image);
  EXPECT_EQ(downloaded.image->data, bytes);
  EXPECT_FALSE(downloaded.error);
  EXPECT_EQ(downloaded.type, ImageCacheType::None);
  EXPECT_TRUE(downloaded.finished);
  EXPECT_EQ(downloaded.url, url);
  ASSERT_FALSE(downloaded.progress.empty());
  // How many progress steps arrive is left open; the last one must equal the full 5000 bytes.
  EXPECT_EQ(downloaded.progress.back(), 5000);

  LoadLog fromMemory;
  load(url, fromMemory);
  EXPECT_EQ(fromMemory.completions, 1);  // before download() returned
  EXPECT_EQ(fromMemory.type, ImageCacheType::Memory);
  // The same pointer, not an equal copy: memory hands out the image that the download produced.
  EXPECT_EQ(fromMemory.image, downloaded.image);

  EXPECT_TRUE(cache.diskImageExists(url));
  // Leaves the files on disk, so the next load has to take the disk path.
  cache.clearMemory();
  LoadLog fromDisk;
  load(url, fromDisk);
  // Unlike a memory hit, a disk hit reports later through the main loop, so nothing has arrived
  // yet.
  EXPECT_EQ(fromDisk.completions, 0);
  ASSERT_TRUE(fromDisk.waitForCompletion());
  EXPECT_EQ(fromDisk.type, ImageCacheType::Disk);
  EXPECT_EQ(fromDisk.image->data, bytes);
  // The memory and disk loads sent nothing, so the one request is from the first load.
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.lastRequest().header("Accept"), "image/*;q=0.8");
}

TEST_F(ImageCacheTest, SameAddressRequestedTwiceAtOnceIsOneDownload) {
  Reply held = Reply::bytes(png('b'), "image/png");
  // The server holds this reply until the gate named here is opened, which keeps the download
  // running while more loads join it.
  held.gate = "open";
  server.on("GET", "/b.png", held);
  const std::string url = server.url("/b.png");
  LoadLog first, second, cancelled;
  load(url, first);
  load(url, second, net::kImageLowPriority);
  auto third = load(url, cancelled);
  // Counts downloads and not loads: three loads of one address share one, even with different
  // priorities.
  EXPECT_EQ(cache.downloadCount(), 1u);
  // Waits until the request has reached the server, so the cancel below hits a download that is
  // under way.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("open") == 1; }));
  third->cancel();
  server.openGate("open");

  ASSERT_TRUE(qvtest::runUntil([&] { return first.completions && second.completions; }));
  EXPECT_EQ(first.image, second.image);
  EXPECT_EQ(first.type, ImageCacheType::None);
  EXPECT_EQ(second.type, ImageCacheType::None);
  // A late report to the cancelled load would be on the main loop before the flush ends, so the
  // zero below means silence and not just an early look.
  flush();
  EXPECT_EQ(cancelled.completions, 0);
  EXPECT_TRUE(third->isCancelled());
  EXPECT_EQ(server.requestsFor("/b.png").size(), 1u);
  EXPECT_EQ(cache.downloadCount(), 0u);
}

TEST_F(ImageCacheTest, CancellingEveryLoadStopsTheDownloadSilently) {
  Reply held = Reply::bytes(png('c'), "image/png");
  held.gate = "open";
  server.on("GET", "/c.png", held);
  LoadLog a, b;
  auto loadA = load(server.url("/c.png"), a);
  auto loadB = load(server.url("/c.png"), b);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("open") == 1; }));
  loadA->cancel();
  loadB->cancel();
  // The count drops as soon as the last load is cancelled, although the server is still holding
  // the reply.
  EXPECT_EQ(cache.downloadCount(), 0u);
  // Lets the reply go after the cancel, so the checks below would notice if it were still
  // delivered or cached.
  server.openGate("open");
  flush();
  EXPECT_EQ(a.completions + b.completions, 0);
  EXPECT_FALSE(cache.imageFromMemoryCache(server.url("/c.png")));
}

TEST_F(ImageCacheTest, FailedAddressesFailAtOnceUnlessRetryIsAsked) {
  server.on("GET", "/missing.png", Reply::withStatus(404, "no"));
  server.on("GET", "/text.png", Reply::text("not an image"));
  const std::string missing = server.url("/missing.png");

  LoadLog notFound;
  load(missing, notFound);
  ASSERT_TRUE(notFound.waitForCompletion());
  EXPECT_FALSE(notFound.image);
  EXPECT_EQ(notFound.error->code, net::kErrorBadServerResponse);

  // The failure is remembered: this load gets a different error code and the server still counts
  // one request.
  LoadLog remembered;
  load(missing, remembered);
  ASSERT_TRUE(remembered.waitForCompletion());
  EXPECT_EQ(remembered.error->code, net::kErrorFileDoesNotExist);
  EXPECT_EQ(server.requestsFor("/missing.png").size(), 1u);

  LoadLog retried;
  // The retry option passes over the remembered failure, so the server's own error returns and the
  // count rises to two.
  load(missing, retried, net::kImageRetryFailed);
  ASSERT_TRUE(retried.waitForCompletion());
  EXPECT_EQ(retried.error->code, net::kErrorBadServerResponse);
  EXPECT_EQ(server.requestsFor("/missing.png").size(), 2u);

  LoadLog text;
  load(server.url("/text.png"), text);
  ASSERT_TRUE(text.waitForCompletion());
  // The reply arrived but its bytes are not an image, so the error comes from the cache's own
  // domain and nothing is written to disk.
  EXPECT_EQ(text.error->domain, ImageCache::kErrorDomain);
  EXPECT_EQ(text.error->code, ImageCache::kErrorNotAnImage);
  EXPECT_FALSE(cache.diskImageExists(server.url("/text.png")));

  LoadLog badAddress;
  load("not an address", badAddress);
  // Even an address that cannot be used is reported through the main loop, never from inside the
  // call.
  EXPECT_EQ(badAddress.completions, 0);
  ASSERT_TRUE(badAddress.waitForCompletion());
  EXPECT_EQ(badAddress.error->code, net::kErrorBadUrl);
}

TEST_F(ImageCacheTest, UnreachableServersAreNotMarkedAsFailed) {
  int closedPort;
  {
    // Destroyed at the end of this block, which leaves a port number that nothing listens on.
    TestServer gone;
    closedPort = gone.port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/a.png";
  // A remembered failure would give kErrorFileDoesNotExist the second time, as the 404 test shows,
  // so the same code twice means a second attempt.
  for (int attempt = 0; attempt < 2; ++attempt) {
    LoadLog log;
    load(url, log);
    ASSERT_TRUE(log.waitForCompletion());
    EXPECT_EQ(log.error->code, net::kErrorCannotConnectToHost);  // tried again, not remembered
  }
}

TEST_F(ImageCacheTest, StartsWaitingDownloadsByPriority) {
  // With a single slot, the held first download forces the other three to queue.
  cache.setMaxConcurrentDownloads(1);
  Reply held = Reply::bytes(png('h'), "image/png");
  held.gate = "first";
  server.on("GET", "/first.png", held);
  for (const char* path : {"/low.png", "/normal.png", "/high.png"}) {
    server.on("GET", path, Reply::bytes(png('p'), "image/png"));
  }
  LoadLog first, low, normal, high;
  load(server.url("/first.png"), first);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("first") == 1; }));
  // Queued from lowest to highest priority, so starting them in order of arrival would give the
  // wrong result.
  load(server.url("/low.png"), low, net::kImageLowPriority);
  load(server.url("/normal.png"), normal);
  load(server.url("/high.png"), high, net::kImageHighPriority);
  ASSERT_TRUE(qvtest::runUntil([&] { return cache.waitingDownloadCount() == 3; }));
  EXPECT_EQ(server.requestCount(), 1u);  // one at a time

  server.openGate("first");
  // The low priority load is expected last, so once it completes the server has seen all four
  // requests.
  ASSERT_TRUE(qvtest::runUntil([&] { return low.completions > 0; }));
  std::vector<std::string> order;
  for (const auto& request : server.requests()) order.push_back(request.path);
  EXPECT_EQ(order,
            (std::vector<std::string>{"/first.png", "/high.png", "/normal.png", "/low.png"}));
}

TEST_F(ImageCacheTest, DecoderDecidesWhatIsAnImage) {
  server.on("GET", "/a.png", Reply::bytes(png('a'), "image/png"));
  server.on("GET", "/b.png", Reply::bytes(png('b'), "image/png"));
  cache.setDecoder([](const std::string& data) -> ImageCache::Decoded {
    EXPECT_FALSE(base::RunLoop::main().isMainThread());
    // Both replies carry the same signature and type, so the empty result alone makes the cache
    // refuse b.png.
    if (data.back() == 'b') return {};
    return {std::make_shared<const std::string>("decoded " + std::to_string(data.size())), 1};
  });
  LoadLog accepted, refused;
  load(server.url("/a.png"), accepted);
  load(server.url("/b.png"), refused);
  ASSERT_TRUE(qvtest::runUntil([&] { return accepted.completions && refused.completions; }));
  ASSERT_TRUE(accepted.image);
  // The decoded value has no static type, so the cast must name the very type the decoder created.
  EXPECT_EQ(*std::static_pointer_cast<const std::string>(accepted.image->decoded), "decoded 64");
  EXPECT_EQ(refused.error->code, ImageCache::kErrorNotAnImage);
}

TEST_F(ImageCacheTest, DiskHooksStandInForTheCachesOwnStore) {
  // The hooks run on more than one thread, so this guards both files and storedOffMain. They hold
  // references to these locals and must not be called once the test has returned.
  std::mutex mutex;
  std::map<std::string, std::string> files;
  bool storedOffMain = false;
  net::ImageDiskHooks hooks;
  hooks.store = [&](const std::string& key, const std::string& data) {
    std::lock_guard lock(mutex);
    storedOffMain = !base::RunLoop::main().isMainThread();
    files[key] = data;
  };
  hooks.exists = [&](const std::string& key) {
    std::lock_guard lock(mutex);
    return files.count(key) > 0;
  };
  hooks.load = [&](const std::string& key) -> std::optional<std::string> {
    std::lock_guard lock(mutex);
    auto it = files.find(key);
    return it == files.end() ? std::nullopt : std::optional(it->second);
  };
  cache.setDiskHooks(hooks);
  server.on("GET", "/car.png", Reply::bytes(png('k'), "image/png"));
  const std::string url = server.url("/car.png");

  LoadLog downloaded;
  load(url, downloaded);
  ASSERT_TRUE(downloaded.waitForCompletion());
  // The file may be stored after the completion is reported, so the test waits for it before
  // reading storedOffMain.
  ASSERT_TRUE(qvtest::runUntil([&] { return cache.diskImageExists(url); }));
  EXPECT_TRUE(storedOffMain);
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(files[url], png('k'));
    // A photo saved under its address by the application counts as cached.
    files["http://photos.test/local.jpg"] = png('l');
  }
  // With hooks set, the cache's own folder is not even created.
  EXPECT_FALSE(std::filesystem::exists(base::Sandbox::caches() + "/net.ImageCache"));

  // Without this, car.png would come from memory and the load hook would not be tested.
  cache.clearMemory();
  LoadLog fromHook, local;
  load(url, fromHook);
  load("http://photos.test/local.jpg", local);
  ASSERT_TRUE(qvtest::runUntil([&] { return fromHook.completions && local.completions; }));
  EXPECT_EQ(fromHook.type, ImageCacheType::Disk);
  EXPECT_EQ(local.type, ImageCacheType::Disk);
  EXPECT_EQ(local.image->data, png('l'));
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ImageCacheTest, MemoryOnlyLoadsLeaveTheDiskAlone) {
  server.on("GET", "/m.png", Reply::bytes(png('m'), "image/png"));
  LoadLog log;
  load(server.url("/m.png"), log, net::kImageCacheMemoryOnly);
  ASSERT_TRUE(log.waitForCompletion());
  EXPECT_TRUE(cache.imageFromMemoryCache(server.url("/m.png")));
  // Zero bytes in total shows that the image was not stored under some other key either.
  EXPECT_EQ(cache.diskBytes(), 0u);
  EXPECT_FALSE(cache.diskImageExists(server.url("/m.png")));
}

TEST_F(ImageCacheTest, DiskLimitEvictsTheLeastRecentlyUsedImages) {
  cache.setMaxDiskBytes(30'000'000);
  EXPECT_EQ(cache.maxDiskBytes(), 30'000'000u);

  // Three files of 100 bytes fill the limit of 300 exactly, and nothing is evicted until the total
  // goes above it.
  net::ImageDiskStore store(qvtest::sandboxRoot() + "/store", 300);
  store.store("a", std::string(100, 'a'));
  store.store("b", std::string(100, 'b'));
  store.store("c", std::string(100, 'c'));
  EXPECT_TRUE(store.load("a"));  // a is now the most recently used
  // The total would be 400, so the least recently used file goes. That is b, because loading a
  // moved it ahead of b and c.
  store.store("d", std::string(100, 'd'));
  EXPECT_TRUE(store.contains("a"));
  EXPECT_FALSE(store.contains("b"));
  EXPECT_TRUE(store.contains("c"));
  EXPECT_TRUE(store.contains("d"));
  EXPECT_EQ(store.sizeBytes(), 300u);

  // The total becomes 100 + 100 + 250 = 450, so a and then d are evicted, leaving the 250 bytes of
  // c, now the most recently used.
  store.store("c", std::string(250, 'C'));  // replacing counts the new size only
  EXPECT_EQ(store.sizeBytes(), 250u);
  EXPECT_EQ(store.load("c"), std::string(250, 'C'));

  // A store opened later on the same folder finds the files and their sizes.
  net::ImageDiskStore reopened(qvtest::sandboxRoot() + "/store", 300);
  EXPECT_EQ(reopened.sizeBytes(), 250u);
  // Lowering the limit evicts at once, and a single file larger than the new limit is not spared:
  // 250 is over 100, so the store ends up empty.
  reopened.setLimitBytes(100);
  EXPECT_EQ(reopened.sizeBytes(), 0u);
}

}  // namespace
