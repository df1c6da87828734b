/*
 * Covers a view with a dimmed layer and a white box that explains why recommendation is
 * unavailable, and offers a phone call or a way out. showInView sizes the tip from the screen,
 * adds it to the view and then has initSubViews fill it. The box is laid out from top to bottom,
 * with each frame derived from the one above, so a longer text pushes everything below it down.
 * The call and the dismissal leave by separate paths, because each logs its own statistic.
 */
#include "app/inventory/TQRecommendMemberTipView.h"

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/bundle.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace {

// Used twice in showInView, as the tip's top and as the amount taken off its height, so that its
// lower edge stays on the screen's.
constexpr double kTipTop = 64;
constexpr double kTipButtonHeight = 30;
const ui::Color kTipText = ui::Color::fromRGB(51, 51, 51);

}  // namespace

std::shared_ptr<TQRecommendMemberTipView> TQRecommendMemberTipView::showInView(
    const std::shared_ptr<ui::View>& view) {
  // The size comes from the screen and not from `view`, so `view` is expected to fill the screen
  // from its top-left corner. On a 320 by 568 screen the tip starts at 64 and is 504 high.
  const ui::Rect screen = ui::Screen::main().bounds();
  auto tip = create({0, kTipTop, screen.width(), screen.height() - kTipTop});
  view->addSubview(tip);
  tip->initSubViews();
  return tip;
}

std::string TQRecommendMemberTipView::adviserHotline() {
  // An entry that reads as empty text counts as none, so the default number is dialled.
  const std::string configured = base::stringValue(
      base::member(base::Bundle::mainBundle().infoDictionary(), kAdviserHotlineKey));
  return configured.empty() ? kDefaultAdviserHotline : configured;
}

std::shared_ptr<ui::Label> TQRecommendMemberTipView::labelWithFontSize(double size,
                                                                       const ui::Color& colour,
                                                                       const std::string& text) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(colour);
  label->setNumberOfLines(0);
  label->setText(text);
  // The label may grow to this width, 280 on a 320-point screen, and 1e6 leaves its height
  // practically unlimited. The frame starts at zero; the caller moves the label once its size is
  // known.
  const double wrap = ui::Screen::main().bounds().width() - 40;
  label->setFrame({{0, 0}, StringUtil::sizeWithFontEX(text, label->font(), {wrap, 1e6})});
  return label;
}

// Call it once per tip: each call adds a further set of subviews and another tap recogniser.
void TQRecommendMemberTipView::initSubViews() {
  const ui::Rect screen = ui::Screen::main().bounds();
  setBackgroundColor(ui::Color::clear());
  auto dim = ui::View::create(bounds());
  dim->setBackgroundColor(ui::Color::black().withAlpha(0.6));
  addSubview(dim);

  // The top is counted in the tip, which itself starts at 64. With a height of 568 the box runs
  // from 203 to 503 in a tip 504 high, one point above the bottom.
  vContainer_ = ui::View::create({5, screen.height() - 365, screen.width() - 10, 300});
  vContainer_->setBackgroundColor(ui::Color::white());
  vContainer_->layer()->setBorderWidth(1);
  vContainer_->layer()->setBorderColor(kTipText);
  vContainer_->layer()->setCornerRadius(4);
  addSubview(vContainer_);
  auto& box = *vContainer_;

  auto sorry = labelWithFontSize(14, kTipText, "很遗憾，你无法使用此推荐功能");
  // Centres on the screen, then takes off the box's own left edge, because the origin is relative
  // to the box. A label 200 wide on a 320-point screen gets 60 - 5 = 55.
  ViewUtil::setOrigin(*sorry,
                      {(screen.width() - sorry->frame().width()) / 2 - box.frame().minX(), 40});
  box.addSubview(sorry);
  auto explain = labelWithFontSize(
      14, kTipText,
      "使用推荐功能的车会展示在Marlento车源列表的前面，优先展示给买车顾客，这将为您带来更多的卖车"
      "商机，你可更快速的将车卖出");
  ViewUtil::setOrigin(*explain, {20, sorry->frame().maxY() + 20});
  box.addSubview(explain);
  auto invite = labelWithFontSize(14, kTipText, "快去找顾问买一个试试效果吧");
  ViewUtil::setOrigin(*invite, {explain->frame().minX(), explain->frame().maxY() + 40});
  box.addSubview(invite);

  // Lines and buttons share the left edge and the width of the explaining text.
  const double left = invite->frame().minX();
  const double width = explain->frame().maxX() - left;
  auto line = ViewUtil::initLineWithFrame<ui::View>({left, invite->frame().maxY() + 20, width, 1},
                                                    kTipText);
  box.addSubview(line);
  auto contact = ui::Button::create(ui::ButtonType::Custom,
                                    {left, line->frame().maxY() + 5, width, kTipButtonHeight});
  contact->setTitle("联系顾问", ui::ControlState::Normal);
  contact->setTitleColor(ui::Color::fromRGB(11, 149, 255), ui::ControlState::Normal);
  contact->addTarget(this, &TQRecommendMemberTipView::btnContactDidClick,
                     ui::ControlEvent::TouchUpInside);
  box.addSubview(contact);
  auto second = ViewUtil::initLineWithFrame<ui::View>({left, contact->frame().maxY() + 5, width, 1},
                                                      kTipText);
  box.addSubview(second);
  auto notBuy = ui::Button::create(ui::ButtonType::Custom,
                                   {left, second->frame().maxY() + 5, width, kTipButtonHeight});
  notBuy->setTitle("暂时不买，慢慢卖车", ui::ControlState::Normal);
  notBuy->setTitleColor(kTipText, ui::ControlState::Normal);
  notBuy->addTarget(this, &TQRecommendMemberTipView::notBuyBtnDidClick,
                    ui::ControlEvent::TouchUpInside);
  box.addSubview(notBuy);

  // The recogniser belongs to the tip, so its block holds the tip weakly; a strong reference would
  // keep the two alive together.
  addGestureRecognizer(ui::TapGestureRecognizer::create([weak = weakSelf()](auto&) {
    if (auto self = weak.lock()) self->closeView();
  }));
}

void TQRecommendMemberTipView::closeView() {
  TQLogStatistics::c_app_qvn_recommendcancelwithpagename(className());
  removeFromSuperview();
}

void TQRecommendMemberTipView::btnContactDidClick() {
  TQLogStatistics::c_app_qvn_recommendphonewithpagename(className());
  auto user = UserInfoModel::loadModel();
  const std::string mobile = user ? user->responsiblePersonMobile.value_or("") : "";
  // An empty number is no number: the adviser hotline takes its place.
  OMG::callPhoneImmediatelyWithNum(mobile.empty() ? adviserHotline() : mobile, std::nullopt,
                                   std::nullopt);
  // Removes the tip directly and not through closeView, which would log the call as a cancel too.
  base::performAfterDelay(self(), kRemoveDelay, [weak = weakSelf()] {
    if (auto self = weak.lock()) self->removeFromSuperview();
  });
}
