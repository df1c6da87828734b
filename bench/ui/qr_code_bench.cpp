// The marketing screen's QR code: the shop page's address encoded and drawn into its 155-pixel
// bitmap, set against one fill of a bitmap of the same size (ratio: how many fills it costs).

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "platform/ui/color.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/qr_code.h"

namespace {

constexpr int kSide = 155;
constexpr const char* kAddress = "http://m.quorvane.example/dealershare/list/?dealerid=66001";

double secondsOf(const std::function<void()>& work, int rounds) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void QRCodeEncodeAndDraw(benchmark::State& state) {
  double qr = 0, fill = 0;
  for (auto _ : state) {
    qr += secondsOf(
        [] {
          auto matrix = ui::encodeQRCode(kAddress);
          benchmark::DoNotOptimize(ui::drawQRCode(*matrix, kSide));
        },
        20);
    fill += secondsOf(
        [] {
          ui::GraphicsContext context({double(kSide), double(kSide)}, false, 1.0);
          context.setFillColor(ui::Color::black());
          context.fillRect({0, 0, double(kSide), double(kSide)});
          benchmark::DoNotOptimize(context.takeImage());
        },
        20);
  }
  state.counters["qr_us"] = qr / double(state.iterations()) * 1e6;
  state.counters["fill_us"] = fill / double(state.iterations()) * 1e6;
  state.counters["ratio"] = fill > 0 ? qr / fill : 0;
}
BENCHMARK(QRCodeEncodeAndDraw)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
