#pragma once
// One page of the web engine: a WebKit view in an offscreen window that loads, navigates, runs
// scripts and paints. The web views of this module own one each and turn its reports into their
// delegates' questions; nothing of WebKit shows here.
//
// Reports reach the client on the main loop, in order, and never inside one another: while a
// synchronous evaluation runs the main loop, new reports (and the decisions they ask for) wait
// until it has returned and are then delivered from a fresh main-loop task. An evaluation in order
// (the asynchronous evaluateToText) holds them back the same way until it is answered, without
// running the main loop.
//
// Geometry is in points. The engine paints at the screen's scale (one device pixel per pixel of
// the snapshot); "scales to fit" zooms a page whose content is wider than the view out to the
// view's width.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/net/http.h"
#include "platform/ui/geometry.h"
#include "platform/web/web_request.h"

namespace ui {
class GraphicsContext;
}

namespace web {

// A navigation of the page or one of its frames, before it starts.
struct PageNavigation {
  Request request;
  NavigationType type = NavigationType::Other;
  bool isMainFrame = true;
  // A link or script asked for a new window ("_blank", window.open); allowed, it loads in place.
  bool opensNewWindow = false;
  // A server's redirect of a navigation already under way.
  bool isRedirect = false;
};

// The answer to a navigation, before its content is shown.
struct PageResponse {
  net::Response response;
  bool isMainFrame = true;
  bool canShowMimeType = true;
};

enum class LoadStage { Started, Redirected, Committed, Finished, Failed };

// A step of a top-level load. A load that started ends with exactly one Finished or Failed; a
// newer load that starts first ends it with Failed and the cancelled code (-999).
struct LoadReport {
  LoadStage stage = LoadStage::Started;
  // Numbers the page's top-level loads from 1; every report of one load carries its number.
  std::uint64_t navigation = 0;
  std::string url;
  // Failed only: the phone's error, and whether the document had not been committed yet.
  std::optional<base::Error> error;
  bool provisional = false;
};

class PageClient {
 public:
  // Answers a question; call it exactly once, now or later. A decision destroyed unanswered
  // refuses.
  using Decision = std::function<void(bool allow)>;

  virtual ~PageClient() = default;
  // Every navigation, of the page and of its frames.
  virtual void decideNavigation(const PageNavigation& navigation, Decision decide) = 0;
  virtual void decideResponse(const PageResponse& response, Decision decide) = 0;
  virtual void pageLoadChanged(const LoadReport& report) = 0;
  // The content size, the scroll position or the pixels changed.
  virtual void pageDidChange() = 0;
};

class Page {
 public:
  // The answer of an asynchronous evaluation: the result as JSON, or the error.
  using EvaluationCompletion =
      std::function<void(const base::Json& result, const std::optional<base::Error>& error)>;
  // Error domain and codes of asynchronous evaluation, as the phone's second web-view kind has
  // them.
  static constexpr const char* kEvaluationErrorDomain = "WKErrorDomain";
  static constexpr long kEvaluationErrorPageGone = 3;
  static constexpr long kEvaluationErrorException = 4;
  static constexpr long kEvaluationErrorUnsupportedResult = 5;

  // Starts the engine after the first frame on screen (ui::afterFirstFrame): loads asked for
  // before then wait for it, scripts, scrolling and taps start it at once. A page made after it
  // opens in the engine at its first load, script, scroll or tap. `client` must outlive
  // the page. Without a display the page stays empty: loads report nothing and evaluations answer
  // empty.
  Page(PageClient& client, std::string userAgent);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // ---- Loading (top-level) ----
  // Loads start once the engine holds the shared store's cookies, so a cookie set just before
  // goes with the request.
  void load(const net::Request& request);
  // An empty base address means "about:blank".
  void loadHTMLString(std::string_view html, std::string_view baseUrl);
  void loadData(std::string_view data, std::string_view mimeType, std::string_view encoding,
                std::string_view baseUrl);
  void stopLoading();
  void reload();
  bool canGoBack() const;
  bool canGoForward() const;
  void goBack();
  void goForward();
  bool isLoading() const;
  // Whether reports of the page are on their way to the client: held behind an evaluation in
  // order that is not answered yet, or waiting for the main loop. A load's end told to the client
  // may set off such evaluations before the client's own listeners hear of it.
  bool hasPendingReports() const;
  // The request of the top-level document last committed, with its address after redirects;
  // absent before the first commit.
  const std::optional<Request>& request() const;
  // Whether the engine has drawn the document last committed: a frame has come since its commit.
  bool hasDrawnDocument() const;
  // The document's title, and its ready state ("loading", "interactive", "complete") as it was
  // at the last top-level load's end: both known when a Finished or Failed report arrives.
  std::string title() const;
  std::string readyState() const;
  const std::string& userAgent() const;

  // ---- Scripts ----
  // Runs `script` in the page and the main loop until it answers or `timeoutSeconds` of real time
  // pass. The result as text: strings as they are, numbers and booleans in their script form,
  // anything else (and failures, time-outs) empty.
  std::string evaluateToText(std::string_view script, double timeoutSeconds);
  // Runs `script` in order: `completion` hears the same text later on the main loop, and the
  // page's reports that come after the question wait until it has run, as they wait for a
  // synchronous answer. Asked while a report is being delivered, the question takes that report's
  // place: what came after it waits. Without a host (none could start), the text is empty.
  using TextCompletion = std::function<void(const std::string& text)>;
  void evaluateToText(std::string_view script, TextCompletion completion);
  // Runs `script` and reports its result (or an error of kEvaluationErrorDomain) as a report.
  void evaluate(std::string_view script, EvaluationCompletion completion);

  // ---- Geometry ----
  // The view's size in points and the pixels per point to paint at.
  void setViewport(const ui::Size& size, double scale);
  bool scalesToFit() const;
  void setScalesToFit(bool scales);
  // The page's document size and scroll position, in points.
  ui::Size contentSize() const;
  ui::Point scrollPosition() const;
  // Scrolls the page; the change comes back through pageDidChange.
  void scrollTo(const ui::Point& position);
  // Paints what the page shows now, its top-left corner at `origin` of the current user space.
  // A page not shown asks for its latest picture here, which comes as a change.
  void draw(ui::GraphicsContext& context, const ui::Point& origin) const;
  // Whether the page is on screen. A page that is not gets no new pictures (the engine still
  // runs it) until it is shown again or drawn; it is shown until told otherwise.
  void setShown(bool shown);
  // Grows with every new picture of the page that reaches the application.
  std::uint64_t pictureGeneration() const;
  // How many pictures the engine's host has painted of the page, as last heard: an unchanged
  // page, or one not shown, costs none.
  std::uint64_t picturesPainted() const;
  // Whether, as last heard, the host still looks again at the page's pixels after a change (for
  // about a second, as the engine may change them with no signal), and so may paint more pictures
  // of an unchanged page.
  bool stillPainting() const;
  // A tap at a point of the view (points from its top-left corner): press and release.
  void tap(const ui::Point& point);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace web
