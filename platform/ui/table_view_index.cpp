/*
 * Shows a table's index titles as a column of labels and turns a touch on them into a scroll. The
 * table's updateIndexBar creates or drops the bar and hands it titles, colours and a frame. A
 * touch becomes an index in indexAtPoint, and touched climbs the superviews to the table, whose
 * indexTitleTouched asks the data source for a section and scrolls there. Layout and hit testing
 * compute the same line height and top separately, so the two must change together.
 */
#include "platform/ui/table_view_index.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace ui {

QV_REGISTER_CLASS(TableViewIndex)

void TableViewIndex::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setOpaque(false);
}

void TableViewIndex::setTitles(std::vector<std::string> titles, const Color& color) {
  // The labels share one colour, so the front one answers for the rest; equal titles and colour
  // keep the labels as they are.
  if (titles == titles_ && (labels_.empty() || labels_.front()->textColor() == color)) return;
  titles_ = std::move(titles);
  for (auto& label : labels_) label->removeFromSuperview();
  labels_.clear();
  for (auto& title : titles_) {
    auto label = Label::create();
    label->setText(title);
    label->setFont(Font::boldSystemFont(11));
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Center);
    addSubview(label);
    labels_.push_back(label);
  }
  setNeedsLayout();
}

void TableViewIndex::layoutSubviews() {
  Rect b = bounds();
  if (labels_.empty()) return;
  // The titles sit together in the middle of the bar, one line each.
  double line = 14;
  double top = std::max(0.0, (b.height() - line * double(labels_.size())) / 2);
  for (size_t i = 0; i < labels_.size(); ++i) {
    labels_[i]->setFrame({0, top + line * double(i), b.width(), line});
  }
}

int TableViewIndex::indexAtPoint(const Point& point) const {
  if (labels_.empty()) return -1;
  // Ten titles in a bar 400 high start at (400 - 140) / 2 = 130, so y = 165 gives floor(35 / 14) =
  // 2. Points above or below the titles clamp to the first or last one.
  double line = 14;
  double top = std::max(0.0, (bounds().height() - line * double(labels_.size())) / 2);
  int index = int(std::floor((point.y - top) / line));
  return std::clamp(index, 0, int(labels_.size()) - 1);
}

void TableViewIndex::touched(const TouchSet& touches) {
  if (touches.empty()) return;
  int index = indexAtPoint(touches.front()->locationInView(this));
  if (index == lastIndex_) return;
  lastIndex_ = index;
  for (auto view = superview(); view; view = view->superview()) {
    if (auto table = std::dynamic_pointer_cast<TableView>(view)) {
      table->indexTitleTouched(index);
      return;
    }
  }
}

void TableViewIndex::touchesBegan(const TouchSet& touches, const Event&) {
  // -1 matches no title, so touching the title used last scrolls again, while a slide within one
  // title scrolls once.
  lastIndex_ = -1;
  touched(touches);
}

void TableViewIndex::touchesMoved(const TouchSet& touches, const Event&) { touched(touches); }

// ---- The table's side of the bar ----

void TableView::updateIndexBar() {
  if (indexTitles_.empty()) {
    if (indexBar_) indexBar_->removeFromSuperview();
    indexBar_.reset();
    return;
  }
  if (!indexBar_) {
    indexBar_ = TableViewIndex::create();
    addSubview(indexBar_);
  }
  indexBar_->setTitles(indexTitles_, sectionIndexColor_);
  indexBar_->setBackgroundColor(sectionIndexBackground_);
  Rect b = bounds();
  EdgeInsets inset = contentInset();
  indexBar_->setFrame({b.maxX() - TableViewIndex::kWidth, b.minY() + inset.top,
                       TableViewIndex::kWidth,
                       std::max(0.0, b.height() - inset.top - inset.bottom)});
  bringSubviewToFront(indexBar_.get());
}

void TableView::indexTitleTouched(int index) {
  if (index < 0 || index >= int(indexTitles_.size())) return;
  auto source = dataSource();
  int section = index;
  if (source) {
    section =
        source->tableViewSectionForSectionIndexTitle(*this, indexTitles_[size_t(index)], index)
            .value_or(index);
  }
  Rect rect = rectForSection(section);
  if (rect.isNull()) return;
  // A section starting at 600 under a top inset of 64 asks for offset 536, which puts its top just
  // below the inset.
  setContentOffset(clampedContentOffset({contentOffset().x, rect.minY() - contentInset().top}));
}

}  // namespace ui
