/*
 * Draws the platform rows and reports taps on them. A host calls loadPlatforms, gives the rows to
 * initWithPlatforms or reloadPlatforms, and buildRows makes one bar per model. Bars, buttons and
 * state labels carry tags made of a base plus the row's index, which is how a redraw finds its
 * label and a tap finds its model. The models are shared with the host, so a change to one shows
 * after reloadPlatform.
 */
#include "app/distribution/TQSaleCarAssistantView.h"

#include "app/distribution/AccountToasts.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSaleCarAssistantView)

namespace {
const ui::Color kLineGrey = ui::Color::fromRGB(211, 211, 211);
}

std::shared_ptr<TQSaleCarAssistantView> TQSaleCarAssistantView::initWithPlatforms(
    const ui::Rect& frame, Platforms platforms) {
  auto view = ui::makeView<TQSaleCarAssistantView>(frame);
  view->reloadPlatforms(std::move(platforms));
  return view;
}

TQBaseModel::Request TQSaleCarAssistantView::loadPlatforms(std::function<void(Platforms)> shown) {
  // The overlay goes up before the request is sent, so whatever the answer does to it comes
  // afterwards.
  account_toasts::showLoading("正在加载中...", false);
  return TQThirdPlatformListModel::getThirdPlatformListSuccess(
      [shown = std::move(shown)](const auto&, const TQResponseModel& envelope, const auto&) {
        auto platforms = TQSaleCarAssistantModel::platformsOf(envelope);
        // A refused request and an empty list both arrive here as no rows, so `shown` is not
        // called for either.
        if (platforms.empty()) return account_toasts::showErrorOr(envelope.message.value_or(""));
        account_toasts::hide();
        shown(std::move(platforms));
      },
      [](const auto&, const base::Error& error) { account_toasts::showFailure(error); });
}

void TQSaleCarAssistantView::reloadPlatforms(Platforms platforms) {
  arrPlatforms_ = std::move(platforms);
  buildRows();
}

void TQSaleCarAssistantView::buildRows() {
  const double width = bounds().width();
  const ui::Rect area{0, 0, width, kRowHeight * static_cast<double>(arrPlatforms_.size())};
  // The container is made once and resized for each new list; only the bars inside it are
  // replaced.
  if (!vContent_) {
    vContent_ = ui::View::create(area);
    vContent_->setBackgroundColor(ui::Color::white());
    addSubview(vContent_);
  }
  vContent_->setFrame(area);
  // Walks a copy of the subviews, because removing a row changes the list that is being walked.
  for (const auto& row : std::vector(vContent_->subviews())) row->removeFromSuperview();
  const double hairline = ui::Screen::main().hairline();
  for (std::size_t i = 0; i < arrPlatforms_.size(); ++i) {
    const auto& platform = arrPlatforms_[i];
    const int index = static_cast<int>(i);
    auto bar = InfoBarView::create({0, kRowHeight * static_cast<double>(i), width, kRowHeight});
    // Row 2, for example, has bar tag 33002 and button tag 102, and its state label is looked up
    // under 302.
    bar->setTag(kRowTagBase + index);
    bar->setDelegate(self());
    const auto& site = platform->mPlatform;
    bar->creatBarButtonWithFrame({0, 0, width, kRowHeight},
                                 site ? site->nameCn.value_or("") : "", platform->img.value_or(""),
                                 InfoBarView::kValueStyle, kButtonTagBase + index);
    vContent_->addSubview(bar);
    if (i == 0) {
      auto top = ui::View::create({0, 0, width, hairline});
      top->setBackgroundColor(kLineGrey);
      bar->addSubview(top);
    }
    // The last row's line spans the full width and the others start 15 points in: of three rows,
    // the first two are inset and the third is not.
    const double inset = i + 1 == arrPlatforms_.size() ? 0 : 15;
    auto bottom = ui::View::create({inset, kRowHeight - hairline, width - inset, hairline});
    bottom->setBackgroundColor(kLineGrey);
    bar->addSubview(bottom);
    // Needs the bar to be in vContent_ already, since the state label is searched for from there.
    reloadPlatformAtIndex(i);
  }
}

void TQSaleCarAssistantView::reloadPlatform(const TQSaleCarAssistantModel& platform) {
  if (!platform.mPlatform) return;
  for (std::size_t i = 0; i < arrPlatforms_.size(); ++i) {
    const auto& site = arrPlatforms_[i]->mPlatform;
    // The argument only supplies the site id; the state drawn is that of the list's own model, so
    // changes made to a separate copy would not show.
    if (site && site->siteId() == platform.mPlatform->siteId()) return reloadPlatformAtIndex(i);
  }
}

void TQSaleCarAssistantView::reloadPlatformAtIndex(std::size_t index) {
  if (index >= arrPlatforms_.size() || !vContent_) return;
  auto label = std::dynamic_pointer_cast<ui::Label>(
      vContent_->viewWithTag(kValueTagBase + static_cast<int>(index)));
  if (!label) return;
  const auto& platform = arrPlatforms_[index];
  label->setText(platform->statediscribe.value_or(""));
  // Colour follows the binding alone while the text may say maintenance, so a bound site under
  // maintenance reads 网站维护中 in blue.
  const bool bound = platform->mPlatform && platform->mPlatform->isBound();
  label->setTextColor(bound ? kBoundBlue : kUnboundRed);
}

void TQSaleCarAssistantView::infoBarViewOnClickInfoBarBtn(InfoBarView&, ui::Button& button) {
  // Takes the base off again: tag 102 gives row 2. A tag outside the list is ignored.
  const int index = button.tag() - kButtonTagBase;
  if (index < 0 || static_cast<std::size_t>(index) >= arrPlatforms_.size()) return;
  // The delegate is held weakly, so a tap after its owner has gone does nothing. The model itself
  // is passed, not a copy, which lets the receiver change the row's state in place.
  if (auto delegate = delegate_.lock()) delegate->saleCarAssistantView(*this, arrPlatforms_[index]);
}
