#pragma once
// A row of page dots: the current page's dot in its own colour. A tap on the left or right half
// moves one page back or forward and sends value changed.

#include <vector>

#include "platform/ui/control.h"

namespace ui {

class PageControl : public Control {
  QV_CLASS(PageControl, Control)

 public:
  static std::shared_ptr<PageControl> create(const Rect& frame = {}) {
    return makeView<PageControl>(frame);
  }
  static constexpr double kDotDiameter = 7;
  static constexpr double kDotSpacing = 9;

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int pages);
  // Kept within 0 … numberOfPages − 1.
  int currentPage() const { return current_; }
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
  Color pageIndicatorTintColor() const { return dotColor_; }
  void setPageIndicatorTintColor(const Color& color) { dotColor_ = color; }
  Color currentPageIndicatorTintColor() const { return currentDotColor_; }
  void setCurrentPageIndicatorTintColor(const Color& color) { currentDotColor_ = color; }

  // The size the dots of `pages` pages need.
  static Size sizeForNumberOfPages(int pages);
  // Where the dots are drawn (centred in the bounds); none when hidden for a single page.
  std::vector<Rect> dotFrames() const;
  Size sizeThatFits(const Size& size) const override;

 protected:
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  int pages_ = 0;
  int current_ = 0;
  bool hidesForSinglePage_ = false;
  Color dotColor_ = Color::fromWhite(1, 0.2);
  Color currentDotColor_ = Color::white();
};

}  // namespace ui
