/*
 * Lays out a row of text buttons over one marker view and moves that marker to the chosen button.
 * setItems builds the marker and then the buttons, each tagged with 300 plus its position; later
 * calls find a button by that tag, and a tap is turned back into an index with it. A tap stores
 * the index and calls the delegate but changes no colours; restyling and the marker's slide belong
 * to selectItemAtIndex. stype_ picks the look in each step, so it has to be set before setItems.
 */
#include "app/uikit/TQSegmentedBar.h"

#include <cmath>

#include "app/core/util/StringUtil.h"
#include "app/uikit/UIKitStyle.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSegmentedBar)

namespace {

constexpr uint64_t kUnderlineLook = 0;
constexpr uint64_t kActivityLook = 1;
// Equal to the marker's width in look 1, so neighbouring segments touch: they start at 11, 91, 171
// and so on.
constexpr double kPillStep = 80;

ui::Color activityYellow() { return ui::Color::fromRGB(255, 246, 0); }
ui::Color underlineGrey() { return ui::Color::fromRGB(199, 199, 199); }

// Proportional sizes follow the application frame's height and the screen's width.
double heightRatio() { return ui::Screen::main().applicationFrame().height() / 667; }
double widthRatio() { return ui::Screen::main().bounds().width() / 375; }

}  // namespace

std::shared_ptr<TQSegmentedBar> TQSegmentedBar::create(const ui::Rect& frame) {
  auto bar = ui::makeView<TQSegmentedBar>(frame);
  bar->createHorizontalLine();
  return bar;
}

std::shared_ptr<TQSegmentedBar> TQSegmentedBar::create(const ui::Rect& frame, uint64_t stype) {
  auto bar = ui::makeView<TQSegmentedBar>(frame);
  bar->stype_ = stype;
  // Added before setItems adds the rest, so the marker and the captions lie in front of the
  // picture.
  if (stype == kActivityLook) bar->createBg();
  return bar;
}

void TQSegmentedBar::createHorizontalLine() {
  const double pixel = ui::Screen::main().hairline();
  addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, frame().height() - pixel, frame().width(), pixel}, ui::Color::fromRGB(209, 209, 209)));
}

void TQSegmentedBar::createBg() {
  auto background = ui::ImageView::create(bounds());
  background->setImage(ui::Image::named("buy_activity_tab.png"));
  background->setBackgroundColor(ui::Color::clear());
  background->setUserInteractionEnabled(true);
  addSubview(background);
}

void TQSegmentedBar::setItems(const std::vector<std::string>& items) {
  arrItems_ = items;
  // Nothing to mark or to divide the width by.
  if (arrItems_.empty()) return;
  // The marker comes first: createButton reads its frame in look 1, and views added later lie in
  // front, which keeps the captions visible over the pill. No segment looks chosen until
  // selectItemAtIndex runs.
  createSliderView();
  createButton();
}

void TQSegmentedBar::createSliderView() {
  const double w = frame().width(), h = frame().height();
  vSlider_ = ui::View::create();
  if (stype_ == kUnderlineLook) {
    // With an application frame 667 high and a screen 375 wide, a 375 wide bar of three items gets
    // a marker 2 high and 125 wide. That width lasts until a selection replaces it with the
    // caption's.
    const double thickness = std::ceil(2 * heightRatio());
    vSlider_->setFrame(
        {0, h - thickness, std::ceil(widthRatio() * w / double(arrItems_.size())), thickness});
    vSlider_->setBackgroundColor(uikit::accentBlue());
  } else if (stype_ == kActivityLook) {
    vSlider_->setFrame({11, h - 47, 80, 32});
    vSlider_->setBackgroundColor(activityYellow());
    vSlider_->layer()->setCornerRadius(4);
    vSlider_->setClipsToBounds(true);
  }
  addSubview(vSlider_);
}

void TQSegmentedBar::createButton() {
  const double w = frame().width(), h = frame().height();
  const double n = double(arrItems_.size());
  // A strong pointer in the handler would let the bar's own buttons keep it alive.
  std::weak_ptr<TQSegmentedBar> weak = weakSelf();
  std::shared_ptr<ui::Button> last;
  for (size_t i = 0; i < arrItems_.size(); ++i) {
    auto segment = ui::Button::create();
    segment->setTitle(arrItems_[i], ui::ControlState::Normal);
    segment->setBackgroundColor(ui::Color::clear());
    segment->setTag(kSegmentTagBase + static_cast<int>(i));
    segment->addTarget(
        this,
        [weak](ui::Control& sender, const ui::Event*) {
          if (auto bar = weak.lock()) bar->onClickOptionBar(static_cast<ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(segment);
    if (stype_ == kActivityLook) {
      segment->setTitleColor(activityYellow(), ui::ControlState::Normal);
      segment->titleLabel()->setFont(ui::Font::systemFont(12));
      const ui::Rect pill = vSlider_->frame();
      segment->setFrame(
          {pill.minX() + kPillStep * double(i), pill.minY(), pill.width(), pill.height()});
    } else if (stype_ == kUnderlineLook) {
      segment->setTitleColor(underlineGrey(), ui::ControlState::Normal);
      segment->titleLabel()->setFont(ui::Font::systemFont(14));
      segment->setFrame({w / n * double(i), 0, w / n, h});
    }
    last = segment;
  }
  addSubview(createIcon(*last));
}

// The mark is made once, hidden, and reused; each call moves it to the end of the given segment's
// caption.
std::shared_ptr<ui::ImageView> TQSegmentedBar::createIcon(ui::Button& segment) {
  if (!ivIcon_) {
    const double a = heightRatio(), b = widthRatio();
    ivIcon_ = ui::ImageView::create(
        ui::Rect{0, std::ceil(5 * a), std::ceil(22 * b), std::ceil(12.5 * a)});
    ivIcon_->setImage(ui::Image::named("NEW"));
    ivIcon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    ivIcon_->setHidden(true);
    ivIcon_->setBackgroundColor(ui::Color::clear());
  }
  // The mark starts where the centred caption ends.
  const ui::Rect s = segment.frame();
  // For a segment from 250 to 375 with a caption 42 wide, the caption ends at 333.5; adding a mark
  // width of 22 gives the right edge, 355.5.
  ViewUtil::setMaxX(*ivIcon_,
                    s.minX() + (s.width() + captionWidth(segment)) / 2 + ivIcon_->frame().width());
  return ivIcon_;
}

double TQSegmentedBar::captionWidth(ui::Button& segment) {
  const auto title = segment.currentTitle().value_or("");
  return title.empty() ? 0 : StringUtil::sizeWithFontEX(title, segment.titleLabel()->font()).width;
}

void TQSegmentedBar::isShowIcon(bool show) {
  if (ivIcon_) ivIcon_->setHidden(!show);
}

void TQSegmentedBar::selectItemAtIndex(uint64_t index) {
  // In look 1 this already stores the index, so the tap handled below returns before it reaches
  // the delegate; in look 0 the delegate is told.
  updateSegmentedItemAtIndex(index);
  if (auto segment = std::dynamic_pointer_cast<ui::Button>(
          viewWithTag(kSegmentTagBase + static_cast<int>(index)))) {
    onClickOptionBar(*segment);
  }
}

void TQSegmentedBar::updateSegmentedItemAtIndex(uint64_t index) {
  auto chosen =
      std::dynamic_pointer_cast<ui::Button>(viewWithTag(kSegmentTagBase + static_cast<int>(index)));
  // All segments go back to the unchosen style first, so the previous choice need not be known. An
  // index without a segment leaves them like that and the marker where it is.
  for (size_t j = 0; j < arrItems_.size(); ++j) {
    auto segment =
        std::dynamic_pointer_cast<ui::Button>(viewWithTag(kSegmentTagBase + static_cast<int>(j)));
    if (!segment) continue;
    if (stype_ == kActivityLook) {
      segment->setTitleColor(activityYellow(), ui::ControlState::Normal);
      segment->titleLabel()->setFont(ui::Font::systemFont(12));
    } else if (stype_ == kUnderlineLook) {
      segment->setTitleColor(underlineGrey(), ui::ControlState::Normal);
      segment->titleLabel()->setFont(ui::Font::systemFont(14));
    }
  }
  if (stype_ == kUnderlineLook && chosen && vSlider_) {
    // Measured with the 14 point font just restored. The width changes at once; only the position
    // is animated below.
    ViewUtil::setWidth(*vSlider_, captionWidth(*chosen));
  } else if (stype_ == kActivityLook) {
    currentIndex_ = static_cast<int64_t>(index);
  }
  if (!chosen || !vSlider_) return;
  if (stype_ == kActivityLook) {
    chosen->setTitleColor(ui::Color::fromRGB(239, 49, 21), ui::ControlState::Normal);
    chosen->titleLabel()->setFont(ui::Font::systemFont(12));
  } else if (stype_ == kUnderlineLook) {
    chosen->setTitleColor(uikit::accentBlue(), ui::ControlState::Normal);
    chosen->titleLabel()->setFont(ui::Font::systemFont(15));
  }
  auto slider = vSlider_;
  const double x = chosen->center().x;
  ui::View::animate(kMoveDuration, [slider, x] { ViewUtil::setKz_centerX(*slider, x); });
}

void TQSegmentedBar::onClickOptionBar(ui::Button& segment) {
  const int64_t index = segment.tag() - kSegmentTagBase;
  // Look 1 ignores a repeat of the current index; look 0 reports it again.
  if (stype_ == kActivityLook && index == currentIndex_) return;
  // Stored before the call, so a delegate that asks for currentIndex gets the new one.
  currentIndex_ = index;
  auto delegate = this->delegate();
  if (!delegate || !delegate->respondsToDidSelectAtIndex()) return;
  // Holds the bar until the call returns, even if the delegate drops the last other reference to
  // it.
  auto keep = self();
  delegate->segmentedBarDidSelectAtIndex(*this, index);
}
