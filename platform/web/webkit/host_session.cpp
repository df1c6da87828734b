#include "platform/web/webkit/host_session.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "platform/base/run_loop.h"
#include "platform/net/reachability.h"
#include "platform/web/webkit/engine.h"
#include "platform/web/webkit/engine_page.h"

namespace web::host {
namespace {

// After a change the engine may still change pixels with no signal, so frames are looked at again
// this often for a while: a second after most changes, much longer after a new zoom of pixels
// already painted, whose new pixels come seconds later on a busy machine. A zoom set before the
// first picture (a page's start) changes no pixel painted: its pages come drawn at it.
constexpr unsigned kSettleIntervalMs = 200;
constexpr int kSettleLooks = 5;
constexpr int kSettleLooksAfterZoom = 100;
// Rows every slot is reserved for at least, so that a page that grows from a small first frame
// keeps its memory.
constexpr int kReservedRows = 4096;

std::string decodedBase64(const std::string& text) {
  gsize length = 0;
  guchar* bytes = g_base64_decode(text.c_str(), &length);
  std::string decoded(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  return decoded;
}

// Shared memory for a page's frames: two slots of `slotBytes`, and the rows of each that hold
// pixels. Memory new to a process costs far more to touch than memory painted before (a whole
// page's height of it took tens of milliseconds), so it is kept while it can serve.
struct FrameMemory {
  FrameMemory() = default;
  FrameMemory(FrameMemory&& other) noexcept { *this = std::move(other); }
  FrameMemory& operator=(FrameMemory&& other) noexcept {
    if (this == &other) return *this;
    unmap();
    fd = std::move(other.fd);
    pixels = std::exchange(other.pixels, nullptr);
    slotBytes = other.slotBytes;
    stride = other.stride;
    std::copy(std::begin(other.paintedRows), std::end(other.paintedRows), paintedRows);
    return *this;
  }
  ~FrameMemory() { unmap(); }
  void unmap() {
    if (pixels) munmap(pixels, 2 * slotBytes);
    pixels = nullptr;
  }
  // Memory for pictures of `rows` rows of `rowBytes`, reserved for twice as many so that a page
  // growing to its content keeps it.
  static std::optional<FrameMemory> make(int rowBytes, int rows) {
    FrameMemory frames;
    frames.stride = rowBytes;
    frames.slotBytes = static_cast<size_t>(rowBytes) * std::max(rows * 2, kReservedRows);
    frames.fd.reset(memfd_create("qv-web-frame", MFD_CLOEXEC));
    if (!frames.fd || ftruncate(frames.fd.get(), static_cast<off_t>(2 * frames.slotBytes)) != 0)
      return std::nullopt;
    void* mapped = mmap(nullptr, 2 * frames.slotBytes, PROT_READ | PROT_WRITE, MAP_SHARED,
                        frames.fd.get(), 0);
    if (mapped == MAP_FAILED) return std::nullopt;
    frames.pixels = static_cast<unsigned char*>(mapped);
    return frames;
  }
  bool holds(int rowBytes, int rows) const {
    return pixels && rowBytes == stride &&
           static_cast<size_t>(stride) * static_cast<size_t>(rows) <= slotBytes;
  }
  unsigned char* slot(int index) const { return pixels + static_cast<size_t>(index) * slotBytes; }
  void punch(size_t offset, size_t length) const {
    fallocate(fd.get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
              static_cast<off_t>(length));
  }

  base::files::FileDescriptor fd;
  unsigned char* pixels = nullptr;
  size_t slotBytes = 0;
  int stride = 0;
  int paintedRows[2] = {0, 0};
};

}  // namespace

// The frame memory of the page closed last, kept a few seconds for the next page it can serve: a
// car detail opened again paints into the pages its last opening made.
class Session::SpareFrames {
 public:
  SpareFrames() = default;
  SpareFrames(const SpareFrames&) = delete;
  SpareFrames& operator=(const SpareFrames&) = delete;
  ~SpareFrames() { drop(); }

  void keep(FrameMemory frames) {
    if (!frames.pixels) return;
    drop();
    spare_ = std::move(frames);
    timer_ = g_timeout_add_seconds(
        kSpareSeconds,
        +[](gpointer data) -> gboolean {
          auto* self = static_cast<SpareFrames*>(data);
          self->timer_ = 0;
          self->drop();
          return G_SOURCE_REMOVE;
        },
        this);
  }
  std::optional<FrameMemory> take(int rowBytes, int rows) {
    if (!spare_ || !spare_->holds(rowBytes, rows)) return std::nullopt;
    auto taken = std::move(spare_);
    drop();
    return taken;
  }

 private:
  static constexpr unsigned kSpareSeconds = 5;
  void drop() {
    if (timer_) g_source_remove(std::exchange(timer_, 0));
    spare_.reset();
  }
  std::optional<FrameMemory> spare_;
  unsigned timer_ = 0;
};

// One page: forwards its reports with the state the application mirrors, and keeps two frame
// slots in shared memory. A frame goes out only once the application has taken the last one, into
// the slot it is not reading. While the application does not show the page, it is painted only
// when asked, and once it is shown again.
struct Session::HostedPage final : PageClient {
  HostedPage(wire::Channel& channel, SpareFrames& spare, std::uint64_t id, std::string userAgent)
      : channel(channel), spare(spare), id(id), page(*this, std::move(userAgent)) {}
  ~HostedPage() override {
    if (settleTimer) g_source_remove(settleTimer);
    if (retakePosted) g_source_remove(retakePosted);
    spare.keep(std::move(frames));
  }

  void decideNavigation(const PageNavigation& navigation, Decision decide) override {
    const auto number = ++decisionCount;
    decisions.emplace(number, std::move(decide));
    send({{"t", "navigation"}, {"decision", number}, {"navigation", wire::toJson(navigation)}});
  }
  void decideResponse(const PageResponse& response, Decision decide) override {
    const auto number = ++decisionCount;
    decisions.emplace(number, std::move(decide));
    send({{"t", "response"}, {"decision", number}, {"response", wire::toJson(response)}});
  }
  void pageLoadChanged(const LoadReport& report) override {
    if (report.stage == LoadStage::Committed) documentUnseen = documentCommitted = true;
    send({{"t", "load"}, {"report", wire::toJson(report)}});
  }
  void pageDidChange() override {
    // The geometry goes out when it changed; new pixels go out as a frame.
    if (state() != lastState) send({{"t", "changed"}});
    if (!shown) {
      changedUnseen = true;
      return;
    }
    retakeSoon();
    settle();
  }
  void setShown(bool isShown) {
    shown = isShown;
    if (shown && std::exchange(changedUnseen, false)) {
      retakeSoon();
      settle();
    }
  }

  base::Json state() const {
    base::Json json = {{"back", page.canGoBack()},
                       {"forward", page.canGoForward()},
                       {"loading", page.isLoading()},
                       {"loadsTaken", loadsTaken},
                       {"title", page.title()},
                       {"readyState", page.readyState()},
                       {"content", {page.contentSize().width, page.contentSize().height}},
                       {"scroll", {page.scrollPosition().x, page.scrollPosition().y}}};
    if (const auto& request = page.request()) {
      json["request"] = wire::toJson(static_cast<const net::Request&>(*request));
    }
    return json;
  }
  void send(base::Json message) {
    lastState = state();
    message["page"] = id;
    message["state"] = lastState;
    message["state"]["paints"] = paints;
    message["state"]["settling"] = settleTimer != 0 || retakePosted != 0;
    channel.send(message);
  }

  void answer(std::uint64_t number, bool allow) {
    auto found = decisions.find(number);
    if (found == decisions.end()) return;
    auto decide = std::move(found->second);
    decisions.erase(found);
    decide(allow);
  }

  // ---- Frames ----
  void retakeSoon() {
    if (retakePosted) return;
    retakePosted = g_idle_add(
        +[](gpointer data) -> gboolean {
          auto* self = static_cast<HostedPage*>(data);
          self->retakePosted = 0;
          self->retake();
          return G_SOURCE_REMOVE;
        },
        this);
  }
  void settle() {
    const double zoom = page.zoomLevel();
    const int looks = zoom != lastZoom && frames.pixels ? kSettleLooksAfterZoom : kSettleLooks;
    lastZoom = zoom;
    settleLooks = std::max(settleLooks, looks);
    if (settleTimer) return;
    settleTimer = g_timeout_add(
        kSettleIntervalMs,
        +[](gpointer data) -> gboolean {
          auto* self = static_cast<HostedPage*>(data);
          if (!self->shown) {
            // Looked at again once shown.
            self->changedUnseen = true;
          } else {
            self->retake();
            if (--self->settleLooks > 0) return G_SOURCE_CONTINUE;
          }
          self->settleTimer = 0;
          self->releaseIdleSlot();
          return G_SOURCE_REMOVE;
        },
        this);
  }
  bool remap(int newWidth, int rowBytes, int newHeight) {
    auto made = spare.take(rowBytes, newHeight);
    if (!made) made = FrameMemory::make(rowBytes, newHeight);
    if (!made) return false;
    frames = std::move(*made);
    width = newWidth;
    height = newHeight;
    latestSlot = -1;
    return true;
  }
  // Rows of a slot below the picture now painted into it, left from a taller one, go back.
  void trim(int slot, int rows) {
    const size_t keep = static_cast<size_t>(frames.stride) * rows;
    const size_t painted = static_cast<size_t>(frames.stride) * frames.paintedRows[slot];
    if (painted > keep) frames.punch(slot * frames.slotBytes + keep, painted - keep);
    frames.paintedRows[slot] = rows;
  }
  void retake() {
    // A change's picture already on its way when the application stopped showing the page waits
    // until it is shown again, as later changes do; a picture it asks for is painted.
    if (!shown && !paintAsked) {
      changedUnseen = true;
      return;
    }
    // Before its first document commits, the page is the engine's empty one: nothing to show.
    if (!documentCommitted && !paintAsked) return;
    if (frameInFlight) {
      retakeWanted = true;
      return;
    }
    paintAsked = false;
    const int w = page.pixelWidth();
    const int h = page.pixelHeight();
    if (w <= 1 || h <= 1) return;
    const int rowBytes = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    const bool resized = w != width || h != height || !frames.pixels;
    const bool fresh = !frames.holds(rowBytes, h);
    if (fresh && !remap(w, rowBytes, h)) return;
    const size_t pictureBytes = static_cast<size_t>(frames.stride) * h;
    const int slot = latestSlot == 0 ? 1 : 0;
    unsigned char* target = frames.slot(slot);
    // The pages are made in one call rather than one fault each as the picture reaches them.
    madvise(target, pictureBytes, MADV_POPULATE_WRITE);
    trim(slot, h);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(target, CAIRO_FORMAT_ARGB32, w, h, frames.stride);
    cairo_t* cr = cairo_create(surface);
    const bool drawn = page.drawPixels(cr);
    if (drawn) ++paints;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) return;
    height = h;
    int sent = slot;
    if (!resized && latestSlot >= 0 &&
        std::memcmp(target, frames.slot(latestSlot), pictureBytes) == 0) {
      // The same picture: nothing to send, unless it is the first of a document committed since
      // (a reload that looks as before), which the application then counts as drawn.
      if (!documentUnseen) return;
      sent = latestSlot;
    }
    documentUnseen = false;
    latestSlot = sent;
    frameInFlight = true;
    base::Json message = {{"t", "frame"},   {"page", id},       {"slot", sent},
                          {"width", width}, {"height", height}, {"stride", frames.stride},
                          {"slotBytes", frames.slotBytes}};
    channel.send(message, fresh ? frames.fd.get() : -1);
  }
  void frameTaken() {
    frameInFlight = false;
    if (std::exchange(retakeWanted, false)) {
      retake();
    } else {
      releaseIdleSlot();
    }
  }
  // Once the page has settled and the application reads the latest frame, the other slot gives
  // its pages back: a still page, or one left under another screen, holds one frame, not two. The
  // next frame paints the whole slot afresh.
  void releaseIdleSlot() {
    if (!frames.pixels || latestSlot < 0 || frameInFlight || settleTimer || retakePosted) return;
    const int idle = latestSlot == 0 ? 1 : 0;
    frames.punch(idle * frames.slotBytes, frames.slotBytes);
    frames.paintedRows[idle] = 0;
  }

  wire::Channel& channel;
  SpareFrames& spare;
  const std::uint64_t id;
  std::uint64_t decisionCount = 0;
  // Loads, reloads and history steps the application asked for that have reached the page.
  std::uint64_t loadsTaken = 0;
  std::map<std::uint64_t, Decision> decisions;
  base::Json lastState;
  FrameMemory frames;
  int width = 0;
  int height = 0;
  int latestSlot = -1;
  bool frameInFlight = false;
  bool retakeWanted = false;
  unsigned retakePosted = 0;
  unsigned settleTimer = 0;
  int settleLooks = 0;
  double lastZoom = 0;
  // Whether the application shows the page, whether it changed while it did not, and whether it
  // asked for a picture of it all the same (to draw it where it is not shown).
  bool shown = true;
  bool changedUnseen = false;
  bool paintAsked = false;
  // A document committed whose picture has not gone out yet.
  bool documentUnseen = false;
  // Whether a document has committed at all.
  bool documentCommitted = false;
  // The pictures painted into a slot, the same as the last one or not.
  std::uint64_t paints = 0;
  // Last: gone first, while what its reports reach is still there.
  EnginePage page;
};

Session::Session(base::files::FileDescriptor socket)
    : channel_(
          std::move(socket),
          [this](const base::Json& message, base::files::FileDescriptor fd) {
            received(message, std::move(fd));
          },
          [] { base::RunLoop::main().quit(); }),
      cookies_([this](const std::vector<net::Cookie>& cookies) {
        channel_.send({{"t", "cookies"}, {"cookies", wire::toJson(cookies)}});
      }),
      spareFrames_(std::make_unique<SpareFrames>()) {}

Session::~Session() = default;

void Session::received(const base::Json& message, base::files::FileDescriptor) {
  const std::string kind = message.value("t", "");
  if (kind == "cookies") {
    cookies_.receive(wire::cookiesFromJson(message.value("cookies", base::Json::array())));
  } else if (kind == "proxy") {
    // The engine starts here rather than with the first page, so the setting is in place before
    // any page connects.
    if (!engine::start()) return;
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(engine::context());
    const std::string url = message.value("url", "");
    if (url.empty()) {
      webkit_website_data_manager_set_network_proxy_settings(
          data, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
      return;
    }
    const auto direct = message.value("direct", std::vector<std::string>());
    std::vector<const char*> ignore;
    for (const auto& host : direct) ignore.push_back(host.c_str());
    ignore.push_back(nullptr);
    WebKitNetworkProxySettings* settings =
        webkit_network_proxy_settings_new(url.c_str(), ignore.data());
    webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
                                                           settings);
    webkit_network_proxy_settings_free(settings);
  } else if (kind == "clearCache") {
    // The memory cache is per web process; clearing the context's cache reaches every one.
    if (engine::context()) webkit_web_context_clear_cache(engine::context());
  } else if (kind == "open") {
    const auto id = message.value("page", std::uint64_t{0});
    pages_[id] =
        std::make_shared<HostedPage>(channel_, *spareFrames_, id, message.value("userAgent", ""));
  } else if (kind == "close") {
    pages_.erase(message.value("page", std::uint64_t{0}));
  } else {
    receivedForPage(kind, message);
  }
}

void Session::receivedForPage(const std::string& kind, const base::Json& message) {
  const auto found = pages_.find(message.value("page", std::uint64_t{0}));
  if (found == pages_.end()) return;
  // Held here: a synchronous evaluation runs the main loop, which may close the page meanwhile.
  const std::shared_ptr<HostedPage> hosted = found->second;
  EnginePage& page = hosted->page;
  const auto point = [&](const char* name) {
    const auto& xy = message.at(name);
    return ui::Point{xy[0].get<double>(), xy[1].get<double>()};
  };
  static const std::set<std::string> kLoads = {"load",   "loadHTML", "loadData",
                                               "reload", "back",     "forward"};
  if (kLoads.count(kind)) {
    ++hosted->loadsTaken;
    if (kind == "load") {
      page.load(wire::requestFromJson(message.at("request")));
    } else if (kind == "loadHTML") {
      page.loadHTMLString(message.value("html", ""), message.value("base", ""));
    } else if (kind == "loadData") {
      page.loadData(decodedBase64(message.value("data", "")), message.value("mime", ""),
                    message.value("encoding", ""), message.value("base", ""));
    } else if (kind == "reload") {
      page.reload();
    } else if (kind == "back") {
      page.goBack();
    } else {
      page.goForward();
    }
    // The application counts the page as loading until it hears the load taken.
    hosted->send({{"t", "state"}});
  } else if (kind == "stop") {
    page.stopLoading();
  } else if (kind == "decide") {
    // The application's network state decides whether an allowed load fails as offline.
    if (message.value("offline", false)) {
      net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
    } else {
      net::Reachability::clearForcedStatus();
    }
    hosted->answer(message.value("decision", std::uint64_t{0}), message.value("allow", false));
  } else if (kind == "evaluate") {
    const auto number = message.value("evaluation", std::uint64_t{0});
    auto answer = [weak = std::weak_ptr<HostedPage>(hosted), number](
                      const base::Json& result, const std::optional<base::Error>& error) {
      auto self = weak.lock();
      if (!self) return;
      base::Json answer = {{"t", "evaluated"}, {"evaluation", number}};
      if (error) {
        answer["error"] = wire::toJson(*error);
      } else {
        answer["result"] = result;
      }
      self->send(std::move(answer));
    };
    const std::string script = message.value("script", "");
    if (message.value("text", false)) {
      page.evaluateToText(script, [answer](const std::string& text) { answer(text, std::nullopt); });
    } else {
      page.evaluate(script, answer);
    }
  } else if (kind == "evaluateToText") {
    const auto number = message.value("evaluation", std::uint64_t{0});
    std::string text =
        page.evaluateToText(message.value("script", ""), message.value("timeout", 0.0));
    // Straight out, not as a report: the application waits for it with its reports held.
    channel_.send({{"t", "text"}, {"page", hosted->id}, {"evaluation", number}, {"text", text}});
  } else if (kind == "viewport") {
    const auto size = point("size");
    page.setViewport({size.x, size.y}, message.value("scale", 1.0));
    hosted->settle();
  } else if (kind == "fit") {
    page.setScalesToFit(message.value("fit", false));
    hosted->settle();
  } else if (kind == "shown") {
    hosted->setShown(message.value("shown", true));
  } else if (kind == "paint") {
    hosted->paintAsked = true;
    hosted->retakeSoon();
  } else if (kind == "scroll") {
    page.scrollTo(point("to"));
  } else if (kind == "tap") {
    page.tap(point("at"));
  } else if (kind == "frameTaken") {
    hosted->frameTaken();
  }
}

}  // namespace web::host
