/*
 * Draws a half-transparent black pill with centred white text, and resizes it around its parent's
 * middle whenever the title changes.
 */
#include "app/market/TQPageBannerView.h"

#include "platform/ui/label.h"
#include "platform/ui/text_layout.h"

QV_REGISTER_CLASS(TQPageBannerView)

namespace pagebanner {
constexpr double kFontSize = 12;
constexpr double kOpacity = 0.55;
}  // namespace pagebanner

void TQPageBannerView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  labTitle_ = ui::Label::create({0, 0, frame.width(), frame.height()});
  // Half the height gives fully round ends; setTitle() keeps the height, so the radius still fits
  // afterwards.
  labTitle_->layer()->setCornerRadius(frame.height() / 2);
  labTitle_->setClipsToBounds(true);
  labTitle_->setBackgroundColor(ui::Color::black());
  labTitle_->setTextColor(ui::Color::white());
  labTitle_->setAlpha(pagebanner::kOpacity);
  labTitle_->setTextAlignment(ui::TextAlignment::Center);
  labTitle_->setFont(ui::Font::systemFont(pagebanner::kFontSize));
  addSubview(labTitle_);
}

void TQPageBannerView::setTitle(std::optional<std::string> title) {
  // A repeated null title is not skipped: it empties the text and leaves a pill kPadding wide.
  if (title == title_ && title_) return;
  title_ = std::move(title);
  const std::string text = title_.value_or("");
  labTitle_->setText(text);
  const double textWidth = text.empty() ? 0 : ui::sizeOfText(text, labTitle_->font()).width;
  const auto parent = superview();
  // Without a parent the width counts as 0, so add the view to its parent before setting a title.
  const double parentWidth = parent ? parent->bounds().width() : 0;
  auto box = frame();
  setFrame({(parentWidth - textWidth) / 2, box.minY(), textWidth + kPadding, box.height()});
  labTitle_->setFrame({labTitle_->frame().origin, frame().size});
}
