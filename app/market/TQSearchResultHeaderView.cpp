/*
 * Builds a strip of fixed height with a search icon, a title at the left and a result count at the
 * right. The labels start with provisional frames; setTitleStr() and setResultCount() each store
 * their value, fit their own label to its text and place it again, so they can be called in either
 * order.
 */
#include "app/market/TQSearchResultHeaderView.h"

#include "app/uikit/ImageUtil.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSearchResultHeaderView)

namespace {

constexpr double kHeaderIconX = 10;
constexpr double kHeaderLabelY = 2.5;
constexpr double kHeaderLabelHeight = 15;

ui::Color headerLineGrey() { return ui::Color::fromRGB(209, 209, 209); }

// Shared look of both labels; text wider than its label is cut at the end with an ellipsis.
std::shared_ptr<ui::Label> makeHeaderLabel(const ui::Rect& frame, ui::TextAlignment alignment) {
  auto label = ui::Label::create(frame);
  label->setTextColor(ui::Color::fromRGB(141, 142, 144));
  label->setBackgroundColor(ui::Color::clear());
  label->setTextAlignment(alignment);
  label->setFont(ui::Font::systemFont(11));
  label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  return label;
}

}  // namespace

// The height of the given frame is ignored: kHeight replaces it here and again in initWithFrame(),
// so the strip has the same height whichever way it is set up.
std::shared_ptr<TQSearchResultHeaderView> TQSearchResultHeaderView::create(const ui::Rect& frame) {
  return ui::makeView<TQSearchResultHeaderView>(
      ui::Rect{frame.minX(), frame.minY(), frame.width(), kHeight});
}

void TQSearchResultHeaderView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame({frame.minX(), frame.minY(), frame.width(), kHeight});
  setBackgroundColor(headerLineGrey());

  iconView_ = ui::ImageView::create(ImageUtil::imageAutoNamed("searchIcon_gray"));
  iconView_->setFrame({kHeaderIconX, 0, kHeight, kHeight});
  iconView_->setContentMode(ui::ContentMode::Center);
  addSubview(iconView_);

  titleLabel_ =
      makeHeaderLabel({iconView_->frame().maxX() + 5, kHeaderLabelY, 180, kHeaderLabelHeight},
                      ui::TextAlignment::Left);
  addSubview(titleLabel_);
  // Placed beside the title's provisional frame. A later title does not move it; setResultCount()
  // places it from the right edge instead.
  countLabel_ =
      makeHeaderLabel({titleLabel_->frame().maxX(), kHeaderLabelY, 90, kHeaderLabelHeight},
                      ui::TextAlignment::Right);
  addSubview(countLabel_);

  const double hairline = ui::Screen::main().hairline();
  addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, kHeight - hairline, bounds().width(), hairline}, headerLineGrey()));
}

void TQSearchResultHeaderView::setTitleStr(const std::string& title) {
  titleStr_ = title;
  titleLabel_->setText(title);
  // Fitting must follow setText() and precede reading the frame, whose size then gives the
  // vertical centring. The fitted width replaces the initial 180.
  titleLabel_->sizeToFit();
  const ui::Size size = titleLabel_->frame().size;
  titleLabel_->setFrame({iconView_->frame().maxX() + 5, (bounds().height() - size.height) / 2,
                         size.width, size.height});
}

void TQSearchResultHeaderView::setResultCount(int64_t count) {
  resultCount_ = count;
  countLabel_->setText("共" + std::to_string(count) + "条");
  countLabel_->sizeToFit();
  const ui::Size size = countLabel_->frame().size;
  // Anchors the right edge 10 points inside the strip, so a longer number grows to the left: in a
  // strip 320 wide, a text 60 wide starts at 320 - 10 - 60 = 250.
  countLabel_->setFrame({bounds().width() - 10 - size.width, (bounds().height() - size.height) / 2,
                         size.width, size.height});
}
