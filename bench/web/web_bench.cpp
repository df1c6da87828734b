// What the bridge and the renderer pay per use of a web view: a synchronous evaluation's round
// trip to the web process, a should-start question raised by a page's hidden frame, and drawing
// the page's snapshot at the screen's scale. Run under a display (xvfb-run).
// Wall time: the work happens in the web process as much as in ours.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/base/run_loop.h"
#include "platform/ui/graphics_context.h"
#include "platform/web/web_view.h"

namespace {

class CountingDelegate : public web::WebViewDelegate {
 public:
  std::optional<bool> webViewShouldStartLoadWithRequest(web::WebView&, const web::Request& request,
                                                        web::NavigationType) override {
    if (request.url.rfind("kzjb:", 0) != 0) return true;
    ++questions;
    return false;
  }
  void webViewDidFinishLoad(web::WebView&) override { finished = true; }

  int questions = 0;
  bool finished = false;
};

constexpr const char* kPage = R"(<html><head><title>Bench</title></head><body>
  <p>Some text to paint.</p><div style="height: 2000px; background: #eef"></div>
  <script>
    window.queue = '[]';
    function send() {
      var frame = document.createElement('iframe');
      frame.style.display = 'none';
      frame.src = 'kzjb://_PLENAVIA_JAVASCRIPT_BRIDGE_';
      document.body.appendChild(frame);
      document.body.removeChild(frame);
    }
  </script></body></html>)";

// A loaded web view of the phone's size, kept for the whole run (a web process start is not what
// is measured).
struct Fixture {
  Fixture() {
    base::RunLoop::main();
    delegate = std::make_shared<CountingDelegate>();
    view = web::WebView::create({0, 0, 375, 667});
    view->setDelegate(delegate);
    view->loadHTMLString(kPage, "http://bench.local/");
    base::RunLoop::main().runUntil([&] { return delegate->finished; }, 30);
  }
  std::shared_ptr<CountingDelegate> delegate;
  std::shared_ptr<web::WebView> view;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_SynchronousEvaluation(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.view->stringByEvaluatingJavaScriptFromString("window.queue"));
  }
}
BENCHMARK(BM_SynchronousEvaluation)->Unit(benchmark::kMicrosecond)->UseRealTime();

// From the page setting a hidden frame's address to the delegate's answer.
void BM_HiddenFrameQuestion(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    const int before = f.delegate->questions;
    f.view->stringByEvaluatingJavaScriptFromString("send(); 1");
    base::RunLoop::main().runUntil([&] { return f.delegate->questions > before; }, 10);
  }
}
BENCHMARK(BM_HiddenFrameQuestion)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawPageSnapshot(benchmark::State& state) {
  auto& f = fixture();
  ui::GraphicsContext context({375, 667}, true, 2);
  ui::GraphicsContext::CurrentScope scope(context);
  for (auto _ : state) {
    f.view->scrollView()->draw(f.view->scrollView()->bounds());
  }
}
BENCHMARK(BM_DrawPageSnapshot)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
