// How much our connection layer costs over plain libcurl (small JSON answers over loopback, four
// exchanges at a time), and how fast the image cache answers from memory and from disk.
//
// Each throughput iteration is a batch of kBatch requests; items per second are requests per
// second. Compare LoopbackJsonConnection with LoopbackJsonPlainCurl for the ratio. The two sides'
// repetitions take turns (random interleaving is on unless the command line says otherwise), so
// a machine that gets busier or quieter during the run weighs on both alike. Thread hand-overs
// make the wall-clock figure sensitive to a busy machine, so the CPU column is the whole
// process's, every thread's included, and each also reports it per request (the in-process
// server's share is the same in both).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_sandbox.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/net/connection.h"
#include "platform/net/image_cache.h"
#include "tests/support/net/test_server.h"

namespace {

constexpr int kBatch = 64;

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void reportCpuPerRequest(benchmark::State& state, double cpuStart) {
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["process_cpu_us_per_request"] =
      (processCpuSeconds() - cpuStart) * 1e6 / static_cast<double>(state.iterations() * kBatch);
}
constexpr int kInFlight = 4;
const char* kAnswer = R"({"returncode":0,"message":"","result":{"carid":123456,"price":12.5}})";

qvtest::TestServer& server() {
  static auto* shared = [] {
    auto* created = new qvtest::TestServer();
    created->on("GET", "/api", qvtest::Reply::json(kAnswer));
    created->setRecording(false);
    return created;
  }();
  return *shared;
}

void LoopbackJsonConnection(benchmark::State& state) {
  const std::string url = server().url("/api?a=1");
  auto& loop = base::RunLoop::main();
  const double cpuStart = processCpuSeconds();
  for (auto _ : state) {
    int started = 0, finished = 0;
    size_t bytes = 0;
    std::function<void()> startOne = [&] {
      ++started;
      net::ConnectionHandlers handlers;
      handlers.data = [&](std::string_view chunk) { bytes += chunk.size(); };
      handlers.finish = [&] {
        ++finished;
        if (started < kBatch) startOne();
      };
      handlers.failure = [&](const base::Error& error) {
        state.SkipWithError(error.description.c_str());
        finished = kBatch;
      };
      net::Connection::start({url}, std::move(handlers));
    };
    for (int i = 0; i < kInFlight; ++i) startOne();
    loop.runUntil([&] { return finished >= kBatch; }, 30);
    benchmark::DoNotOptimize(bytes);
  }
  reportCpuPerRequest(state, cpuStart);
}
BENCHMARK(LoopbackJsonConnection)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(6);

size_t discard(char*, size_t size, size_t count, void* bytes) {
  *static_cast<size_t*>(bytes) += size * count;
  return size * count;
}

void LoopbackJsonPlainCurl(benchmark::State& state) {
  const std::string url = server().url("/api?a=1");
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLM* multi = curl_multi_init();
  size_t bytes = 0;
  CURL* handles[kInFlight];
  for (auto& handle : handles) {
    handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &bytes);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  }
  const double cpuStart = processCpuSeconds();
  for (auto _ : state) {
    int started = 0, finished = 0;
    for (auto& handle : handles) {
      curl_multi_add_handle(multi, handle);
      ++started;
    }
    while (finished < kBatch) {
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* done = message->easy_handle;
        curl_multi_remove_handle(multi, done);
        ++finished;
        if (started < kBatch) {
          curl_multi_add_handle(multi, done);
          ++started;
        }
      }
      if (finished < kBatch) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    benchmark::DoNotOptimize(bytes);
  }
  reportCpuPerRequest(state, cpuStart);
  for (auto& handle : handles) curl_easy_cleanup(handle);
  curl_multi_cleanup(multi);
}
BENCHMARK(LoopbackJsonPlainCurl)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(6);

std::string imageBytes() {
  return std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40 * 1024, 'x');
}

void openBenchSandbox() { static const benchsupport::ScratchSandbox sandbox("qv-bench-net"); }

void ImageCacheMemoryHit(benchmark::State& state) {
  openBenchSandbox();
  auto& cache = net::ImageCache::shared();
  const std::string url = "http://images.test/car/1.png";
  cache.storeImage(imageBytes(), cache.cacheKey(url), true);
  for (auto _ : state) {
    bool hit = false;
    cache.download(url, 0, nullptr,
                   [&](const net::ImagePointer& image, const std::optional<base::Error>&,
                       net::ImageCacheType type, bool,
                       const std::string&) { hit = image && type == net::ImageCacheType::Memory; });
    if (!hit) state.SkipWithError("not a memory hit");
  }
}
BENCHMARK(ImageCacheMemoryHit);

void ImageCacheDiskHit(benchmark::State& state) {
  openBenchSandbox();
  auto& cache = net::ImageCache::shared();
  const std::string url = "http://images.test/car/2.png";
  cache.storeImage(imageBytes(), cache.cacheKey(url));
  cache.diskBytes();  // waits for the write
  auto& loop = base::RunLoop::main();
  for (auto _ : state) {
    cache.clearMemory();
    bool done = false;
    net::ImageCacheType type = net::ImageCacheType::None;
    cache.download(url, 0, nullptr,
                   [&](const net::ImagePointer&, const std::optional<base::Error>&,
                       net::ImageCacheType cacheType, bool, const std::string&) {
                     type = cacheType;
                     done = true;
                   });
    loop.runUntil([&] { return done; }, 10);
    if (type != net::ImageCacheType::Disk) state.SkipWithError("not a disk hit");
  }
}
BENCHMARK(ImageCacheDiskHit)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  // Before the caller's own flags, which may turn it off again.
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
