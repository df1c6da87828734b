#include "platform/ui/table_view_header_footer_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace ui {
namespace {

const Color kPlainHeaderBackground = Color::fromRGB(247, 247, 247);
const Color kGroupedTitleGrey = Color::fromRGB(109, 109, 114);

}  // namespace

QV_REGISTER_CLASS(TableViewHeaderFooterView)

std::shared_ptr<TableViewHeaderFooterView> TableViewHeaderFooterView::create(
    const std::string& title, TableViewStyle style, bool header) {
  auto view = makeView<TableViewHeaderFooterView>(Rect{});
  view->grouped_ = style == TableViewStyle::Grouped;
  view->header_ = header;
  view->textLabel_->setNumberOfLines(view->grouped_ ? 0 : 1);
  if (view->grouped_) {
    view->setBackgroundColor(std::nullopt);
    view->textLabel_->setFont(Font::systemFont(header ? 14 : 13));
    view->textLabel_->setTextColor(kGroupedTitleGrey);
  } else {
    view->textLabel_->setFont(Font::boldSystemFont(17));
  }
  view->textLabel_->setText(title);
  return view;
}

// A plain header, whole however it is made (the class registry makes it with no title).
void TableViewHeaderFooterView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(kPlainHeaderBackground);
  textLabel_ = Label::create();
  addSubview(textLabel_);
}

void TableViewHeaderFooterView::layoutSubviews() {
  Rect b = bounds();
  Rect text = b.inset({0, 15, 0, 15});
  if (grouped_) {
    // Grouped titles sit on the line next to their rows: above for headers, below for footers.
    Size size = textLabel_->sizeThatFits({text.width(), 0});
    double height = std::min(b.height(), std::ceil(size.height));
    text = header_ ? Rect(text.minX(), b.maxY() - 7 - height, text.width(), height)
                   : Rect(text.minX(), 7, text.width(), height);
  }
  textLabel_->setFrame(text);
}

}  // namespace ui
