/*
 * Shows the signed-in user's own contact data as a read-only list. initView builds the head and a
 * scroll view, then createPersonalView copies the saved user record into sales_ and lays out one
 * row per value from it. The record is read once while the view is built, so later changes to it
 * do not appear here. The back button closes the view through the shared navigator.
 */
#include "app/shop/TQPersonalInfoView.h"

#include <algorithm>

#include "app/core/session/UserInfoModel.h"
#include "app/shop/TQMemberModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"

QV_REGISTER_CLASS(TQPersonalInfoView)

namespace {
constexpr double kPersonalTopBarHeight = 64;
constexpr double kPersonalInset = 15;
constexpr double kMinRowHeight = 44;
const ui::Color kPersonalLineColor = ui::Color::fromRGB(209, 209, 209);

bool numberPadFor(const std::string& title) {
  return title.starts_with("登录手机号") || title == "外显手机号" || title == "QQ号" ||
         title == "微信" || title == "400电话";
}
}  // namespace

void TQPersonalInfoView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initView();
}

// Turns the stored code into the label of the number customers see: "0" and "10" have names, and
// any other value comes back unchanged, so an empty code leaves the row empty.
std::string TQPersonalInfoView::defaultContactText(const std::string& contactstyle) {
  if (contactstyle == "0") return "外显手机号";
  if (contactstyle == "10") return "400电话";
  return contactstyle;
}

void TQPersonalInfoView::initView() {
  AnalyticsStatistics::event("mineInfoView");
  const double width = bounds().width();
  setClipsToBounds(true);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  vStatusBar_ = ui::View::create({0, 0, width, 20});
  vStatusBar_->setBackgroundColor(ui::Color::fromRGB(11, 149, 255).withAlpha(0.9));
  vStatusBar_->setHidden(true);
  addSubview(vStatusBar_);
  vHead_ = ui::View::create({0, 0, width, kPersonalTopBarHeight});
  addSubview(vHead_);
  tbTop_ = TQTopBar::create({0, 0, width, kPersonalTopBarHeight});
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQPersonalInfoView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  vHead_->addSubview(tbTop_);
  // The list starts 15 points below the bar, at 64 + 15 = 79, and takes the rest of the height.
  const double top = tbTop_->frame().maxY() + 15;
  mainView_ = ui::ScrollView::create({0, top, width, bounds().height() - top});
  mainView_->setShowsHorizontalScrollIndicator(false);
  mainView_->setShowsVerticalScrollIndicator(false);
  addSubview(mainView_);
  createPersonalView();
}

void TQPersonalInfoView::createPersonalView() {
  const double width = bounds().width();
  const double hairline = ui::Screen::main().hairline();
  aView_ = ui::View::create();
  aView_->setBackgroundColor(ui::Color::white());
  mainView_->addSubview(aView_);

  const auto user = UserInfoModel::loadModel();
  // Missing values become empty strings. That way each field of sales_ set below holds a value,
  // without which the rows could not dereference them.
  const auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
  sales_ = std::make_shared<TQMemberModel>();
  sales_->name = text(user ? user->MemberName : std::nullopt);
  sales_->contactmobile = text(user ? user->contactmobile : std::nullopt);
  sales_->contacttel = text(user ? user->contacttel : std::nullopt);
  sales_->contact400tel = text(user ? user->contact400tel : std::nullopt);
  // The style is kept as a general value in the record, so it is turned into text here; a missing
  // record, an absent value and a null all give "".
  sales_->contactstyle =
      user && !base::isAbsentOrNull(user->ContactStyle) ? base::stringValue(user->ContactStyle) : "";
  sales_->qq = text(user ? user->qq : std::nullopt);
  sales_->weixin = text(user ? user->weixin : std::nullopt);

  // The order here is the order on screen and also decides the tags, so a new or moved row shifts
  // the tags of those after it.
  const std::pair<const char*, std::string> rows[] = {
      {"姓名", *sales_->name},
      {"手机号", *sales_->contactmobile},
      {"400电话", *sales_->contact400tel},
      {"默认联系", defaultContactText(*sales_->contactstyle)},
      {"QQ号", *sales_->qq},
      {"微信号", *sales_->weixin},
  };
  double y = 0;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& [title, value] = rows[i];
    auto label = ui::Label::create();
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(ui::Color::fromRGB(51, 51, 51));
    label->setNumberOfLines(0);
    label->setText(title);
    label->sizeToFit();
    const ui::Size fitted = label->frame().size;
    // The title's height plus 20 points, but at least 44: a title 18 points high gives 38 and so
    // 44, one 30 points high gives 50.
    const double height = std::max(fitted.height + 20, kMinRowHeight);
    label->setFrame({kPersonalInset, y, fitted.width, height});
    aView_->addSubview(label);

    const double titleRight = label->frame().maxX();
    // Leaves 10 points after the title and 10 before the right edge. In a view 320 wide with a
    // title ending at 60, the field starts at 70, is 240 wide and ends at 310.
    auto field = ui::TextField::create({titleRight + 10, y, width - titleRight - 20, height});
    field->setFont(ui::Font::systemFont(15));
    field->setTextColor(ui::Color::fromRGB(141, 142, 144));
    field->setTextAlignment(ui::TextAlignment::Right);
    // The tag is the base plus the row's index, so the name has kValueTagBase and the sixth row
    // kValueTagBase + 5.
    field->setTag(kValueTagBase + int(i));
    // A disabled field takes no input; it only displays the value.
    field->setEnabled(false);
    field->setText(value);
    if (numberPadFor(title)) field->setKeyboardType(ui::KeyboardType::NumberPad);
    aView_->addSubview(field);

    const bool last = i + 1 == std::size(rows);
    // Lines between rows start at the 15-point inset, while the last one spans the full width and
    // closes the block. Each lies inside its row, one hairline above the bottom edge.
    const double lineX = last ? 0 : kPersonalInset;
    aView_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
        {lineX, y + height - hairline, width - lineX, hairline}, kPersonalLineColor));
    y += height;
  }
  // The height is known only after the loop, when `y` is the sum of the row heights. The frame has
  // to be set before the content size, which is taken from its bottom edge.
  aView_->setFrame({0, 0, width, y});
  aView_->addSubview(
      ViewUtil::initLineWithFrame<ui::View>({0, 0, width, hairline}, kPersonalLineColor));
  mainView_->setContentSize({mainView_->bounds().width(), aView_->frame().maxY() + 10});
}

void TQPersonalInfoView::onClickBackBtn() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

void TQPersonalInfoView::onClickCloseKeyboard() { endEditing(true); }
