/*
 * A centred column of labels is laid along the right edge, and touches on it become title indexes
 * for the data source. Titles appear only after reloadData, since setting the data source does not
 * ask for them. That method rebuilds titles_ and labels_ together, so one index serves both.
 * Layout and hit testing share columnTop and lineHeight, which keeps the touched title the one
 * drawn there.
 */
#include "platform/ui/index_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"
#include "platform/ui/touch.h"

namespace ui {

QV_REGISTER_CLASS(IndexBar)

void IndexBar::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setOpaque(false);
  setBackgroundColor(Color::clear());
}

void IndexBar::setDataSource(std::shared_ptr<IndexBarDataSource> dataSource) {
  checkDelegateHeld(dataSource, "IndexBar::setDataSource");
  dataSource_ = dataSource;
}

void IndexBar::reloadData() {
  auto source = dataSource();
  // Without a living data source the list becomes empty, and pointInside then refuses every point.
  titles_ = source ? source->indexBarTitles(*this) : std::vector<std::string>{};
  for (auto& label : labels_) label->removeFromSuperview();
  labels_.clear();
  for (auto& title : titles_) {
    auto label = Label::create();
    label->setText(title);
    label->setFont(font_);
    label->setTextColor(fontColor_);
    label->setTextAlignment(TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    addSubview(label);
    labels_.push_back(label);
  }
  setNeedsLayout();
}

void IndexBar::setFont(const Font& font) {
  font_ = font;
  for (auto& label : labels_) label->setFont(font);
  setNeedsLayout();
}

void IndexBar::setFontColor(const Color& color) {
  fontColor_ = color;
  for (auto& label : labels_) label->setTextColor(color);
}

Rect IndexBar::stripFrame() const {
  Rect b = bounds();
  double width = std::min(kStripWidth, b.width());
  return {b.maxX() - width, b.minY(), width, b.height()};
}

double IndexBar::lineHeight() const { return std::ceil(font_.lineHeight()) + 2; }

// A column taller than the bar starts at the top and runs over the bottom. In a bar of 400, 26
// lines of 14 take 364 and start at 18.
double IndexBar::columnTop() const {
  // The titles sit together in the middle of the strip, one line each.
  return std::max(0.0, (bounds().height() - lineHeight() * double(labels_.size())) / 2);
}

void IndexBar::layoutSubviews() {
  Rect strip = stripFrame();
  double line = lineHeight(), top = columnTop();
  for (size_t i = 0; i < labels_.size(); ++i) {
    labels_[i]->setFrame({strip.minX(), top + line * double(i), strip.width(), line});
  }
}

int IndexBar::indexAtPoint(const Point& point) const {
  if (titles_.empty()) return -1;
  // With a top of 18 and lines of 14, y = 50 gives 32 / 14 and index 2; y = 5 gives -1, clamped to
  // 0.
  int index = int(std::floor((point.y - columnTop()) / lineHeight()));
  return std::clamp(index, 0, int(titles_.size()) - 1);
}

bool IndexBar::pointInside(const Point& point, const Event*) const {
  return !titles_.empty() && stripFrame().contains(point);
}

void IndexBar::touched(const TouchSet& touches) {
  if (touches.empty()) return;
  int index = indexAtPoint(touches.front()->locationInView(this));
  // A finger moving within one title is reported once; sliding away and back reports it again.
  if (index < 0 || index == lastIndex_) return;
  lastIndex_ = index;
  // The data source may reload the bar while it hears of the touch.
  std::string title = titles_[size_t(index)];
  if (auto source = dataSource()) source->indexBarDidTouchTitle(*this, title, index);
}

void IndexBar::touchesBegan(const TouchSet& touches, const Event&) {
  // Forgetting the last title lets a second tap on the same one be reported.
  lastIndex_ = -1;
  touched(touches);
}

void IndexBar::touchesMoved(const TouchSet& touches, const Event&) { touched(touches); }

}  // namespace ui
