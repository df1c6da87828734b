#pragma once
// The scroll view of a web view. Its content is the page: the content size is the document's,
// moving the content offset scrolls the page, and the page scrolling by itself (anchors, scripts)
// moves the offset. It draws what the page shows, and a tap on it (not a drag) is a tap on the
// page.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/ui/scroll_view.h"

namespace web {

class Page;

class WebScrollView : public ui::ScrollView {
  QV_CLASS(WebScrollView, ui::ScrollView)

 public:
  static std::shared_ptr<WebScrollView> create(std::weak_ptr<Page> page);
  explicit WebScrollView(std::weak_ptr<Page> page) : page_(std::move(page)) {}

  // The page's size, scroll position or pixels changed.
  void pageDidChange();
  // Where the page's picture lies in the content, and where a tap is taken to land: the page's
  // scroll position as last heard, which trails an offset just set until the page gets there.
  ui::Point pagePosition() const;
  // Its pictures lie in memory shared with the engine's host; each new one marks it for display.
  bool drawsLiveContent() const override { return true; }

 protected:
  void contentOffsetDidChange() override;
  void drawRect(const ui::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  bool isMoving() const;
  // The touch is further from where the first finger landed than a tap may wander.
  bool wandered(const ui::Touch& touch) const;

  std::weak_ptr<Page> page_;
  // Set while the offset follows the page, so that the change is not sent back to it.
  bool followingPage_ = false;
  // The page's scroll position when it last reported, and its picture then.
  ui::Point lastPagePosition_;
  // The places sent to the page that it has not yet reported, oldest first.
  static constexpr std::size_t kSentPositionsKept = 1024;
  std::deque<ui::Point> sentPositions_;
  std::uint64_t shownPicture_ = 0;
  // Where the first finger landed (window points), and whether the touches since then dragged
  // the content or wandered off: their lift is no tap. A drag is over by the time the lift
  // reaches the view.
  ui::Point touchStart_;
  bool dragged_ = false;
};

}  // namespace web
