#include "platform/web/page.h"

#include <cairo.h>
#include <glib.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/net/errors.h"
#include "platform/net/reachability.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/graphics_context.h"
#include "platform/web/page_host.h"

// The application's side of a page: WebKit runs in the web host (page_host.h). What the host
// reports is mirrored here, so that getters answer without asking; its frames are read from
// shared memory.

namespace web {
namespace {

base::Error pageGoneError() {
  return base::Error(Page::kEvaluationErrorDomain, Page::kEvaluationErrorPageGone,
                     "The web view is gone");
}

std::string base64(std::string_view bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string encoded = text;
  g_free(text);
  return encoded;
}

ui::Point pointFrom(const base::Json& pair) {
  return {pair.at(0).get<double>(), pair.at(1).get<double>()};
}

// The latest frame the host painted: two slots of shared memory, one shown.
struct Frame {
  Frame() = default;
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  ~Frame() { unmap(); }
  void unmap() {
    if (pixels) munmap(pixels, 2 * slotBytes);
    pixels = nullptr;
    slot = -1;
  }
  unsigned char* slotPixels(int index) const {
    return static_cast<unsigned char*>(pixels) + static_cast<size_t>(index) * slotBytes;
  }

  void* pixels = nullptr;
  size_t slotBytes = 0;
  int width = 0;
  int height = 0;
  int stride = 0;
  int slot = -1;
};

}  // namespace

struct Page::Impl : std::enable_shared_from_this<Impl>, PageHostClient {
  Impl(PageClient& client, std::string userAgent)
      : client(&client), userAgent(std::move(userAgent)) {}
  ~Impl() override { shutdown(); }

  // The engine starts after the first frame on screen, which it would delay by more than the
  // rest of the start-up; anything that needs it sooner than a load starts it at once.
  void ensureStarted();
  // From the first frame on, a page opens in the engine when it first loads: a screen makes its
  // web views as it slides in, and the engine's work on a new page would take the processor from
  // the slide, for a page that may load only once the slide has ended.
  void allowEngine();
  void connect();
  void shutdown();
  void send(base::Json message) {
    if (host) host->send(id, std::move(message));
  }
  // A load, reload or history step: the page counts as loading until the host has taken it.
  void sendLoad(base::Json message) {
    if (!host) return;
    ++loadsAsked;
    send(std::move(message));
  }

  // ---- Reports ----
  void deliver(std::function<void()> report);
  // Delivers one report; questions in order asked meanwhile take its place in the queue.
  void run(const std::function<void()>& report);
  void scheduleFlush();
  void flush();
  // An evaluation's answer, in its place among the reports.
  void answer(std::uint64_t number, std::function<void()> call);
  void hostSent(const base::Json& message, base::files::FileDescriptor fd) override;
  void hostDied() override;
  void applyState(const base::Json& state);
  void report(LoadReport report);
  PageClient::Decision decision(std::uint64_t number, bool topLevelNavigation);
  void showFrame(const base::Json& message, base::files::FileDescriptor fd);

  void startLoad(std::function<void()> start);

  PageClient* client;
  std::string userAgent;
  std::shared_ptr<PageHost> host;
  std::uint64_t id = 0;
  bool startAsked = false;
  bool engineAllowed = false;
  // Loads asked for before the engine started, in order.
  std::vector<std::function<void()>> awaitingEngine;
  std::uint64_t loadGeneration = 0;

  // Reports held back while a synchronous evaluation runs, or behind an evaluation in order that
  // has not been answered (its number in `awaiting`).
  struct Deferred {
    std::function<void()> report;
    std::uint64_t awaiting = 0;
  };
  int evaluationDepth = 0;
  std::deque<Deferred> deferred;
  bool flushPosted = false;
  // Reports being delivered now, and the questions in order asked during the innermost one.
  int delivering = 0;
  size_t askedDuringDelivery = 0;

  std::uint64_t evaluationCount = 0;
  std::map<std::uint64_t, EvaluationCompletion> evaluations;
  std::map<std::uint64_t, std::optional<std::string>> texts;

  // What the host last reported.
  bool canGoBack = false;
  bool canGoForward = false;
  bool loading = false;
  std::uint64_t loadsAsked = 0;
  std::uint64_t loadsTaken = 0;
  std::string title;
  std::string readyState;
  std::optional<Request> committedRequest;
  ui::Size contentSize;
  ui::Point scrollPosition;
  // Load numbers go on from those of an earlier host.
  std::uint64_t navigationBase = 0;
  std::uint64_t lastNavigation = 0;
  std::uint64_t currentNavigation = 0;
  std::string currentUrl;
  bool currentCommitted = false;
  bool documentDrawn = false;

  std::uint64_t picturesPainted = 0;
  bool stillPainting = false;
  std::uint64_t pictureGeneration = 0;

  ui::Size viewport;
  double pixelScale = 1;
  bool scalesToFit = false;
  bool shown = true;
  Frame frame;
};

// ---- Engine ----

void Page::Impl::ensureStarted() {
  if (startAsked || !client) return;
  startAsked = true;
  connect();
  auto keep = shared_from_this();
  for (auto& load : std::exchange(awaitingEngine, {})) load();
}

void Page::Impl::allowEngine() {
  engineAllowed = true;
  if (!awaitingEngine.empty()) return ensureStarted();
  // The host's process starts now all the same, so that the first page to load need not wait for
  // it.
  PageHost::start();
}

void Page::Impl::connect() {
  host = PageHost::start();
  if (!host) return;
  id = host->open(*this, userAgent);
  loadsAsked = 0;
  loadsTaken = 0;
  if (viewport.width > 0 || viewport.height > 0) {
    send({{"t", "viewport"}, {"size", {viewport.width, viewport.height}}, {"scale", pixelScale}});
  }
  if (scalesToFit) send({{"t", "fit"}, {"fit", true}});
  if (!shown) send({{"t", "shown"}, {"shown", false}});
}

void Page::Impl::shutdown() {
  client = nullptr;
  deferred.clear();
  if (host) host->close(id);
  host = nullptr;
  frame.unmap();
  // Unanswered evaluations hear that the page is gone, as the engine would tell them.
  for (auto& [number, completion] : std::exchange(evaluations, {})) {
    base::RunLoop::main().post(
        [completion = std::move(completion)] { completion(nullptr, pageGoneError()); });
  }
}

// ---- Reports ----

void Page::Impl::deliver(std::function<void()> report) {
  if (!client) return;
  if (evaluationDepth > 0 || !deferred.empty()) {
    deferred.push_back({std::move(report)});
    scheduleFlush();
    return;
  }
  auto keep = shared_from_this();
  run(report);
}

void Page::Impl::run(const std::function<void()>& report) {
  ++delivering;
  const size_t outer = std::exchange(askedDuringDelivery, 0);
  report();
  askedDuringDelivery = outer;
  --delivering;
}

void Page::Impl::scheduleFlush() {
  if (evaluationDepth > 0 || flushPosted || deferred.empty() || deferred.front().awaiting) return;
  flushPosted = true;
  base::RunLoop::main().post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->flush();
  });
}

void Page::Impl::flush() {
  flushPosted = false;
  auto keep = shared_from_this();
  while (!deferred.empty() && !deferred.front().awaiting && evaluationDepth == 0 && client) {
    auto next = std::move(deferred.front().report);
    deferred.pop_front();
    run(next);
  }
}

void Page::Impl::answer(std::uint64_t number, std::function<void()> call) {
  auto waiting = std::find_if(deferred.begin(), deferred.end(),
                              [number](const Deferred& entry) { return entry.awaiting == number; });
  if (waiting == deferred.end()) return deliver(std::move(call));
  *waiting = {std::move(call)};
  scheduleFlush();
}

void Page::Impl::applyState(const base::Json& state) {
  if (!state.is_object()) return;
  canGoBack = state.value("back", false);
  canGoForward = state.value("forward", false);
  loading = state.value("loading", false);
  loadsTaken = state.value("loadsTaken", loadsTaken);
  title = state.value("title", "");
  readyState = state.value("readyState", "");
  if (state.contains("request")) {
    Request request(wire::requestFromJson(state["request"]));
    request.mainDocumentUrl = request.url;
    committedRequest = std::move(request);
  }
  if (state.contains("content")) {
    const auto size = pointFrom(state["content"]);
    contentSize = {size.x, size.y};
  }
  if (state.contains("scroll")) scrollPosition = pointFrom(state["scroll"]);
  picturesPainted = state.value("paints", picturesPainted);
  stillPainting = state.value("settling", false);
}

void Page::Impl::report(LoadReport report) {
  // The load under way, to end if the host dies.
  lastNavigation = std::max(lastNavigation, report.navigation);
  const bool ended = report.stage == LoadStage::Finished || report.stage == LoadStage::Failed;
  if (report.stage == LoadStage::Started) currentCommitted = false;
  if (report.stage == LoadStage::Committed) {
    currentCommitted = true;
    documentDrawn = false;
  }
  // A page that fails for a reason of its own (not a newer load, not the phone being offline) is
  // worth a line: the screen shows only that it failed.
  if (report.stage == LoadStage::Failed && report.error &&
      report.error->code != net::kErrorCancelled &&
      net::Reachability::forcedStatus() != net::NetworkStatus::NotReachable) {
    std::fprintf(stderr, "web: the load of %s failed: %s %ld %s\n", report.url.c_str(),
                 report.error->domain.c_str(), report.error->code,
                 report.error->description.c_str());
  }
  if (ended && report.navigation == currentNavigation) {
    currentNavigation = 0;
  } else if (!ended) {
    currentNavigation = report.navigation;
    currentUrl = report.url;
  }
  if (client) client->pageLoadChanged(report);
}

// Answers the host once; dropped unanswered, it refuses.
PageClient::Decision Page::Impl::decision(std::uint64_t number, bool topLevelNavigation) {
  struct Answer {
    std::weak_ptr<Impl> impl;
    std::weak_ptr<PageHost> host;
    std::uint64_t page = 0;
    std::uint64_t number = 0;
    bool topLevelNavigation = false;
    bool answered = false;
    void send(bool allow) {
      if (std::exchange(answered, true)) return;
      // A refused top-level navigation with no load under way leaves the page idle; the host
      // reports nothing more of it.
      auto self = impl.lock();
      if (self && !allow && topLevelNavigation && !self->currentNavigation) self->loading = false;
      const bool offline = net::Reachability::forcedStatus() == net::NetworkStatus::NotReachable;
      if (auto running = host.lock()) {
        running->send(
            page, {{"t", "decide"}, {"decision", number}, {"allow", allow}, {"offline", offline}});
      }
    }
    ~Answer() { send(false); }
  };
  auto answer = std::make_shared<Answer>();
  answer->impl = weak_from_this();
  answer->topLevelNavigation = topLevelNavigation;
  answer->host = host;
  answer->page = id;
  answer->number = number;
  return [answer](bool allow) { answer->send(allow); };
}

void Page::Impl::hostSent(const base::Json& message, base::files::FileDescriptor fd) {
  const std::string kind = message.value("t", "");
  if (kind == "text") {
    auto waiting = texts.find(message.value("evaluation", std::uint64_t{0}));
    if (waiting != texts.end()) waiting->second = message.value("text", "");
    return;
  }
  if (kind == "frame") {
    showFrame(message, std::move(fd));
    return;
  }
  const base::Json state = message.value("state", base::Json::object());
  if (kind == "navigation" || kind == "response") {
    const auto number = message.value("decision", std::uint64_t{0});
    if (kind == "navigation") {
      auto navigation = wire::navigationFromJson(message["navigation"]);
      auto decide = decision(number, navigation.isMainFrame);
      deliver([this, state, decide, navigation = std::move(navigation)] {
        applyState(state);
        if (client) client->decideNavigation(navigation, decide);
      });
    } else {
      deliver([this, state, decide = decision(number, false),
               response = wire::pageResponseFromJson(message["response"])] {
        applyState(state);
        if (client) client->decideResponse(response, decide);
      });
    }
  } else if (kind == "load") {
    auto load = wire::loadReportFromJson(message["report"]);
    load.navigation += navigationBase;
    deliver([this, state, load = std::move(load)] {
      applyState(state);
      report(load);
    });
  } else if (kind == "state") {
    deliver([this, state] { applyState(state); });
  } else if (kind == "changed") {
    deliver([this, state] {
      applyState(state);
      if (client) client->pageDidChange();
    });
  } else if (kind == "evaluated") {
    const auto number = message.value("evaluation", std::uint64_t{0});
    auto found = evaluations.find(number);
    if (found == evaluations.end()) return;
    auto completion = std::move(found->second);
    evaluations.erase(found);
    std::optional<base::Error> error;
    if (message.contains("error")) error = wire::errorFromJson(message["error"]);
    answer(number, [this, state, completion = std::move(completion),
                          result = message.value("result", base::Json()), error = std::move(error)] {
      applyState(state);
      completion(result, error);
    });
  }
}

void Page::Impl::showFrame(const base::Json& message, base::files::FileDescriptor fd) {
  if (fd) {
    frame.unmap();
    frame.slotBytes = message.value("slotBytes", size_t{0});
    void* mapped = mmap(nullptr, 2 * frame.slotBytes, PROT_READ, MAP_SHARED, fd.get(), 0);
    if (mapped == MAP_FAILED) return;
    frame.pixels = mapped;
  }
  if (!frame.pixels) return;
  // A page that grew or shrank may keep its memory: the size comes with every frame.
  const int width = message.value("width", 0);
  const int height = message.value("height", 0);
  const int stride = message.value("stride", 0);
  if (static_cast<size_t>(stride) * height > frame.slotBytes) return;
  const int slot = message.value("slot", 0) == 0 ? 0 : 1;
  if (frame.slot >= 0 && frame.slot != slot) {
    // The slot no longer shown stays the host's: its pages leave this process's resident memory.
    madvise(frame.slotPixels(frame.slot), static_cast<size_t>(frame.stride) * frame.height,
            MADV_DONTNEED);
  }
  frame.width = width;
  frame.height = height;
  frame.stride = stride;
  frame.slot = slot;
  ++pictureGeneration;
  if (currentCommitted) documentDrawn = true;
  // From now on this slot is the one read; the host may paint the other.
  send({{"t", "frameTaken"}});
  deliver([this] {
    if (client) client->pageDidChange();
  });
}

void Page::Impl::hostDied() {
  auto keep = shared_from_this();
  host = nullptr;
  frame.unmap();
  ++pictureGeneration;
  loading = false;
  loadsAsked = 0;
  loadsTaken = 0;
  canGoBack = false;
  canGoForward = false;
  navigationBase = lastNavigation;
  if (currentNavigation) {
    deliver([this, failed = LoadReport{LoadStage::Failed, currentNavigation, currentUrl,
                                       net::makeError(net::kErrorNetworkConnectionLost),
                                       !currentCommitted}] { report(failed); });
  }
  for (auto& [number, completion] : std::exchange(evaluations, {})) {
    answer(number, [completion = std::move(completion)] { completion(nullptr, pageGoneError()); });
  }
  deliver([this] {
    if (client) client->pageDidChange();
  });
}

// ---- Loading ----

void Page::Impl::startLoad(std::function<void()> start) {
  const auto generation = ++loadGeneration;
  auto load = [weak = weak_from_this(), generation, start = std::move(start)] {
    auto self = weak.lock();
    if (!self || !self->client || self->loadGeneration != generation) return;
    if (!self->host) self->connect();
    if (!self->host) return;
    // The host's WebKit holds the store's cookies before the load starts there.
    self->host->sendCookies();
    start();
  };
  if (startAsked) {
    load();
  } else {
    awaitingEngine.push_back(std::move(load));
    if (engineAllowed) ensureStarted();
  }
}

// ---- Page ----

Page::Page(PageClient& client, std::string userAgent)
    : impl_(std::make_shared<Impl>(client, std::move(userAgent))) {
  ui::afterFirstFrame([weak = std::weak_ptr<Impl>(impl_)] {
    if (auto impl = weak.lock()) impl->allowEngine();
  });
}

Page::~Page() { impl_->shutdown(); }

void Page::load(const net::Request& request) {
  impl_->startLoad([impl = impl_.get(), request] {
    impl->sendLoad({{"t", "load"}, {"request", wire::toJson(request)}});
  });
}

void Page::loadHTMLString(std::string_view html, std::string_view baseUrl) {
  impl_->startLoad([impl = impl_.get(), html = std::string(html), base = std::string(baseUrl)] {
    impl->sendLoad({{"t", "loadHTML"}, {"html", html}, {"base", base}});
  });
}

void Page::loadData(std::string_view data, std::string_view mimeType, std::string_view encoding,
                    std::string_view baseUrl) {
  impl_->startLoad([impl = impl_.get(), data = base64(data), mime = std::string(mimeType),
                    encoding = std::string(encoding), base = std::string(baseUrl)] {
    impl->sendLoad({{"t", "loadData"},
                    {"data", data},
                    {"mime", mime},
                    {"encoding", encoding},
                    {"base", base}});
  });
}

void Page::stopLoading() {
  ++impl_->loadGeneration;
  impl_->send({{"t", "stop"}});
}

void Page::reload() {
  impl_->ensureStarted();
  impl_->sendLoad({{"t", "reload"}});
}

bool Page::canGoBack() const { return impl_->host && impl_->canGoBack; }

bool Page::canGoForward() const { return impl_->host && impl_->canGoForward; }

void Page::goBack() {
  if (canGoBack()) impl_->sendLoad({{"t", "back"}});
}

void Page::goForward() {
  if (canGoForward()) impl_->sendLoad({{"t", "forward"}});
}

bool Page::isLoading() const {
  return impl_->host && (impl_->loading || impl_->loadsAsked > impl_->loadsTaken);
}

bool Page::hasPendingReports() const { return !impl_->deferred.empty(); }

const std::optional<Request>& Page::request() const { return impl_->committedRequest; }

bool Page::hasDrawnDocument() const { return impl_->host && impl_->documentDrawn; }

std::string Page::title() const { return impl_->title; }

std::string Page::readyState() const { return impl_->readyState; }

const std::string& Page::userAgent() const { return impl_->userAgent; }

std::string Page::evaluateToText(std::string_view script, double timeoutSeconds) {
  impl_->ensureStarted();
  if (!impl_->host) return {};
  auto impl = impl_;
  const auto number = ++impl->evaluationCount;
  impl->texts[number];
  ++impl->evaluationDepth;
  impl->send({{"t", "evaluateToText"},
              {"evaluation", number},
              {"script", std::string(script)},
              {"timeout", timeoutSeconds}});
  base::RunLoop::main().runUntil([&] { return impl->texts[number] || !impl->host; },
                                 timeoutSeconds);
  --impl->evaluationDepth;
  auto answer = std::move(impl->texts[number]);
  impl->texts.erase(number);
  impl->scheduleFlush();
  return answer.value_or(std::string());
}

void Page::evaluateToText(std::string_view script, TextCompletion completion) {
  impl_->ensureStarted();
  if (!impl_->host) {
    base::RunLoop::main().post([completion = std::move(completion)] {
      if (completion) completion(std::string());
    });
    return;
  }
  const auto number = ++impl_->evaluationCount;
  impl_->evaluations[number] = [completion = std::move(completion)](
                                   const base::Json& text, const std::optional<base::Error>&) {
    if (completion) completion(text.is_string() ? text.get<std::string>() : std::string());
  };
  auto& deferred = impl_->deferred;
  if (impl_->delivering > 0) {
    const size_t place = std::min(impl_->askedDuringDelivery++, deferred.size());
    deferred.insert(deferred.begin() + static_cast<std::ptrdiff_t>(place), {nullptr, number});
  } else {
    deferred.push_back({nullptr, number});
  }
  impl_->send(
      {{"t", "evaluate"}, {"evaluation", number}, {"script", std::string(script)}, {"text", true}});
}

void Page::evaluate(std::string_view script, EvaluationCompletion completion) {
  // A script run for its effect alone has no completion, as the phone allows.
  if (!completion) completion = [](const base::Json&, const std::optional<base::Error>&) {};
  impl_->ensureStarted();
  if (!impl_->host) {
    base::RunLoop::main().post(
        [completion = std::move(completion)] { completion(nullptr, pageGoneError()); });
    return;
  }
  const auto number = ++impl_->evaluationCount;
  impl_->evaluations[number] = std::move(completion);
  impl_->send({{"t", "evaluate"}, {"evaluation", number}, {"script", std::string(script)}});
}

void Page::setViewport(const ui::Size& size, double scale) {
  scale = scale > 0 ? scale : 1;
  if (size == impl_->viewport && scale == impl_->pixelScale) return;
  impl_->viewport = size;
  impl_->pixelScale = scale;
  impl_->send(
      {{"t", "viewport"}, {"size", {size.width, size.height}}, {"scale", impl_->pixelScale}});
}

bool Page::scalesToFit() const { return impl_->scalesToFit; }

void Page::setScalesToFit(bool scales) {
  impl_->scalesToFit = scales;
  impl_->send({{"t", "fit"}, {"fit", scales}});
}

ui::Size Page::contentSize() const { return impl_->contentSize; }

ui::Point Page::scrollPosition() const { return impl_->scrollPosition; }

void Page::scrollTo(const ui::Point& position) {
  impl_->ensureStarted();
  impl_->send({{"t", "scroll"}, {"to", {position.x, position.y}}});
}

void Page::setShown(bool shown) {
  if (shown == impl_->shown) return;
  impl_->shown = shown;
  impl_->send({{"t", "shown"}, {"shown", shown}});
}

std::uint64_t Page::picturesPainted() const { return impl_->picturesPainted; }

bool Page::stillPainting() const { return impl_->stillPainting; }

std::uint64_t Page::pictureGeneration() const { return impl_->pictureGeneration; }

void Page::draw(ui::GraphicsContext& context, const ui::Point& origin) const {
  if (!impl_->shown) impl_->send({{"t", "paint"}});
  const Frame& frame = impl_->frame;
  if (!frame.pixels || frame.slot < 0) return;
  auto* pixels = frame.slotPixels(frame.slot);
  // Laid over what lies below: transparent parts of the page show the views behind it.
  cairo_surface_t* picture = cairo_image_surface_create_for_data(
      pixels, CAIRO_FORMAT_ARGB32, frame.width, frame.height, frame.stride);
  auto* cr = static_cast<cairo_t*>(context.cairoHandle());
  cairo_save(cr);
  cairo_translate(cr, origin.x, origin.y);
  if (context.isInMotion()) {
    // Moving (a screen sliding over the page), the picture goes to the whole pixel nearest its
    // place: copied rather than resampled at a fraction of a pixel, which costs six times as much.
    cairo_matrix_t placed;
    cairo_get_matrix(cr, &placed);
    if (placed.xx == 1 && placed.yy == 1 && placed.xy == 0 && placed.yx == 0) {
      const double scale = context.scale();
      placed.x0 = std::round(placed.x0 * scale) / scale;
      placed.y0 = std::round(placed.y0 * scale) / scale;
      cairo_set_matrix(cr, &placed);
    }
  }
  cairo_rectangle(cr, 0, 0, impl_->viewport.width, impl_->viewport.height);
  cairo_clip(cr);
  cairo_scale(cr, 1 / impl_->pixelScale, 1 / impl_->pixelScale);
  cairo_set_source_surface(cr, picture, 0, 0);
  // Drawn at fewer pixels than its own (a snapshot to blur is made at a quarter of them), the
  // picture is sampled between neighbours: cairo's own filter would weigh every pixel it covers,
  // 4 ms for a screenful on the main thread, for a picture then blurred.
  if (context.scale() < impl_->pixelScale)
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(picture);
}

void Page::tap(const ui::Point& point) {
  impl_->ensureStarted();
  impl_->send({{"t", "tap"}, {"at", {point.x, point.y}}});
}

}  // namespace web
