#pragma once
// A page of WebKit in the web host: what web::Page (platform/web/page.h) promises the application,
// kept here on WebKit's side of the wire. Its reports reach the client as web::Page's do; the
// engine starts with the first page (the application holds it back until its first frame).

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/page.h"

namespace web {

class EnginePage {
 public:
  EnginePage(PageClient& client, std::string userAgent);
  ~EnginePage();
  EnginePage(const EnginePage&) = delete;
  EnginePage& operator=(const EnginePage&) = delete;

  void load(const net::Request& request);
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
  const std::optional<Request>& request() const;
  // The document's title, and its ready state as read at the last load's end.
  std::string title() const;
  std::string readyState() const;

  std::string evaluateToText(std::string_view script, double timeoutSeconds);
  // The same text, answered among the page's reports.
  void evaluateToText(std::string_view script, std::function<void(const std::string&)> completion);
  void evaluate(std::string_view script, Page::EvaluationCompletion completion);

  void setViewport(const ui::Size& size, double scale);
  bool scalesToFit() const;
  void setScalesToFit(bool scales);
  ui::Size contentSize() const;
  ui::Point scrollPosition() const;
  void scrollTo(const ui::Point& position);
  // The page's pixels as they are now, one per device pixel, onto `cr` (cleared first). False
  // when the page has none to give (no display, no size yet).
  bool drawPixels(cairo_t* cr) const;
  // The size in device pixels drawPixels paints.
  int pixelWidth() const;
  int pixelHeight() const;
  // WebKit's zoom: pixels per CSS pixel.
  double zoomLevel() const;
  void tap(const ui::Point& point);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace web
