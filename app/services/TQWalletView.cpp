/*
 * Lays out the wallet from top to bottom, each block placed under the one before, and makes no
 * request itself. reloadWallet is the one way amounts enter the view. A row tap travels from the
 * info bar through infoBarViewOnClickInfoBarBtn to the delegate, while back is offered to the
 * delegate first and falls to the base class if it is not handled.
 */
#include "app/services/TQWalletView.h"

#include <algorithm>

#include "app/services/TQWalletModel.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQWalletView)

namespace {

constexpr double kWalletTopBarHeight = 64;
constexpr double kPanelGap = 15;
constexpr double kPanelHeight = 120;
constexpr double kAmountsHeight = 60;
constexpr double kDividerTop = 10;
constexpr double kDividerHeight = 40;
constexpr double kTopUpInset = 15;
constexpr double kTopUpHeight = 40;
constexpr double kNoticeGap = 5;
constexpr double kNoticeInset = 10;
constexpr double kNoticeMaxHeight = 200;
constexpr const char* kNotice =
    "APP在线充值功能正在开发中，你可前往Veltrano电脑端在线自助充值";
const ui::Color kWalletBackground = ui::Color::fromRGB(236, 238, 240);
const ui::Color kCaptionGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kBalanceColor = ui::Color::fromRGB(30, 151, 252);
const ui::Color kFrozenColor = ui::Color::fromRGB(51, 51, 51);
const ui::Color kTopUpColor = ui::Color::fromRGB(197, 198, 202);
const ui::Color kHairlineColor = ui::Color::fromRGB(220, 220, 220);

std::shared_ptr<ui::Label> amountLabel(const ui::Rect& frame) {
  auto label = ui::Label::create(frame);
  // One line for the amount and one for its caption, which showAmount joins with a newline.
  label->setNumberOfLines(2);
  label->setTextAlignment(ui::TextAlignment::Center);
  return label;
}

// "%@\n%@": the amount over its caption.
void showAmount(ui::Label& label, const base::Json& value, const char* caption,
                const ui::Color& color) {
  // The newline is added even when amountText gives nothing, so the caption stays on the second
  // line.
  ui::AttributedString text(TQWalletModel::amountText(value) + "\n",
                            {.font = ui::Font::systemFont(20), .foregroundColor = color});
  text.append(ui::AttributedString(
      caption, {.font = ui::Font::systemFont(15), .foregroundColor = kCaptionGrey}));
  label.setAttributedText(std::move(text));
}

}  // namespace

void TQWalletView::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  setBackgroundColor(kWalletBackground);
  const double width = frame.width();
  const double hairline = ui::Screen::main().hairline();

  // The panel starts at 64 + 15 = 79 and, being 120 high, ends at 199.
  vTop_ = ui::View::create({0, kWalletTopBarHeight + kPanelGap, width, kPanelHeight});
  vTop_->setBackgroundColor(ui::Color::white());
  labPriceAvail_ = amountLabel({0, 0, width / 2, kAmountsHeight});
  labPriceUnAvail_ = amountLabel({width / 2, 0, width / 2, kAmountsHeight});
  vTop_->addSubview(labPriceAvail_);
  vTop_->addSubview(labPriceUnAvail_);
  auto divider = ui::View::create({width / 2, kDividerTop, hairline, kDividerHeight});
  divider->setBackgroundColor(kHairlineColor);
  vTop_->addSubview(divider);
  // The button's top is 120 - 15 - 40 = 65, which leaves 5 points under the 60-point amounts.
  topUp_ = ui::Button::create({kTopUpInset, kPanelHeight - kTopUpInset - kTopUpHeight,
                               width - 2 * kTopUpInset, kTopUpHeight});
  topUp_->setBackgroundColor(kTopUpColor);
  topUp_->layer()->setCornerRadius(3);
  topUp_->titleLabel()->setFont(ui::Font::systemFont(17));
  topUp_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  topUp_->setTitle("我要充值（即将上线）", ui::ControlState::Normal);
  vTop_->addSubview(topUp_);
  addSubview(vTop_);

  // Starts at 199 + 5 = 204 with no height, because the height depends on the text and is measured
  // below.
  auto notice = ui::Label::create(
      {kNoticeInset, vTop_->frame().maxY() + kNoticeGap, width - 2 * kNoticeInset, 0});
  notice->setFont(ui::Font::systemFont(15));
  notice->setTextColor(kCaptionGrey);
  notice->setNumberOfLines(0);
  notice->setText(kNotice);
  // Measured at the label's own width and capped at 200. The info bar is placed from this label's
  // bottom edge, so the final frame must be set before the bar is created.
  const double noticeHeight =
      std::min(kNoticeMaxHeight, notice->sizeThatFits({notice->frame().width(), kNoticeMaxHeight}).height);
  notice->setFrame({notice->frame().origin, {notice->frame().width(), noticeHeight}});
  addSubview(notice);

  // Room for two rows and the hairline between them; the second row therefore starts at kRowHeight
  // + hairline.
  vInfobar_ = InfoBarView::create(
      {0, notice->frame().maxY() + kNoticeGap, width, 2 * InfoBarView::kRowHeight + hairline});
  vInfobar_->setBackgroundColor(ui::Color::white());
  // The tag is all that identifies a row to the delegate, which picks the page by comparing it, so
  // the two tags must stay distinct.
  vInfobar_->creatBarButtonWithFrame({0, 0, width, InfoBarView::kRowHeight}, "已购产品包消耗",
                                     "wallet_buy", InfoBarView::kValueStyle, kConsumptionRowTag);
  auto line = ui::View::create({15, InfoBarView::kRowHeight, width - 15, hairline});
  line->setBackgroundColor(kHairlineColor);
  vInfobar_->addSubview(line);
  vInfobar_->creatBarButtonWithFrame({0, InfoBarView::kRowHeight + hairline, width,
                                      InfoBarView::kRowHeight},
                                     "账户收支明细", "wallet_detail", InfoBarView::kValueStyle,
                                     kPaymentsRowTag);
  vInfobar_->setDelegate(std::static_pointer_cast<TQWalletView>(self()));
  addSubview(vInfobar_);
  // Runs after both labels are made, since it writes to them; with no model it leaves the captions
  // under empty amounts.
  reloadWallet(nullptr);
}

void TQWalletView::reloadWallet(const std::shared_ptr<TQWalletModel>& wallet) {
  const base::Json none;
  showAmount(*labPriceAvail_, wallet ? wallet->balance : none, "可用余额（元）", kBalanceColor);
  showAmount(*labPriceUnAvail_, wallet ? wallet->totalfreezeamount : none, "冻结资金（元）",
             kFrozenColor);
}

void TQWalletView::infoBarViewOnClickInfoBarBtn(InfoBarView&, ui::Button& button) {
  if (auto listener = delegate())
    listener->walletViewDidSelectRowWithInfoBarButtonTag(*this, unsigned(button.tag()));
}

void TQWalletView::onClickBackBtn() {
  // The shared pointer keeps the delegate alive through the call, even if closing the screen
  // releases its other owners.
  auto listener = delegate();
  if (listener && listener->walletViewDidCancle(*this)) return;
  TQTabPageView::onClickBackBtn();
}
