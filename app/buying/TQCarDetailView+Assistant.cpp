// The purchase assistant of the car detail: the local market of the car's model in the dealer's
// city, asked once per screen and shown in the bottom sheet.

#include <cstdio>

#include "app/buying/BuyingViews.h"
#include "app/buying/TQCarDetailView.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/session/UserInfoModel.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQBlurView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace {

using namespace buying_views;

// `text` with the UTF-16 range [from, from + length) in orange.
std::shared_ptr<ui::Label> highlighted(double size, const ui::Color& colour,
                                       const std::string& text, std::size_t from,
                                       std::size_t length) {
  auto label = sizedLabel("", size, colour);
  ui::TextAttributes base;
  base.font = ui::Font::systemFont(size);
  base.foregroundColor = colour;
  ui::AttributedString attributed(text, base);
  ui::TextAttributes orange;
  orange.foregroundColor = kOrange;
  attributed.addAttributes(orange, {from, length});
  label->setAttributedText(attributed);
  // The label was made with an empty text, so it has to be sized again here; callers place it by
  // its frame width.
  label->sizeToFit();
  return label;
}

// A row shows for a value that is a non-zero number (a number, or a text read as one).
bool nonZero(const base::Json& value) { return base::doubleValue(value) != 0; }

}  // namespace

// helpDic_ has three states: unset starts a request, an empty object shows the no-data message,
// and a filled one opens the panel. didLoadAssistant calls this method again after a successful
// answer, so it must set helpDic_ first or the request would start over.
void TQCarDetailView::onHelpBtn() {
  auto user = UserInfoModel::loadModel();
  if (!helpDic_) {
    auto weak = weakSelf();
    AMToastView::toastView(true)->showLoading("加载中...", [weak] {
      if (auto self = weak.lock(); self && self->helpHelper_) self->helpHelper_->cancel(true);
      AMToastView::toastView()->hide();
    });
    if (!helpHelper_) helpHelper_ = APIHelper::create();
    // The helper is reused, and a tap before the answer arrives still finds helpDic_ unset, so the
    // earlier request is cancelled before the next one starts.
    helpHelper_->cancel(false);
    // The screen holds the helper, so the block holds the screen weakly to avoid a cycle. If the
    // screen has gone by the time the answer comes, the shared loading toast still has to be
    // hidden here.
    helpHelper_->setFinishBlock([weak](const APIHelper::Ptr&,
                                       const std::optional<base::Error>& error) {
      if (auto self = weak.lock())
        self->didLoadAssistant(error);
      else
        AMToastView::toastView()->hide();
    });
    base::Json parameters = base::Json::object();
    if (user && user->pid) parameters["pid"] = *user->pid;
    if (user && user->cid) parameters["cid"] = *user->cid;
    if (mCarDetailInfo_ && !base::isAbsentOrNull(mCarDetailInfo_->productid))
      parameters["specid"] = mCarDetailInfo_->productid;
    api::getLocalAnalysisData(*helpHelper_, parameters);
    return;
  }
  if (helpDic_->empty()) {
    showErrorMessage(kNoAssistantData);
    return;
  }
  showAssistantPanel(*helpDic_);
}

// Whatever the answer, the screen does not ask again: a failure leaves no data.
void TQCarDetailView::didLoadAssistant(const std::optional<base::Error>& error) {
  helpDic_ = base::Json::object();
  if (error && error->code == RequestFailure::kCancelled) return;
  const BaseModel envelope = error ? BaseModel() : BaseModel::initWithData(helpHelper_->data());
  if (envelope.returncode == 0) {
    // A successful answer whose result is not an object leaves helpDic_ empty, and the call to
    // onHelpBtn below then shows the no-data message instead of the panel.
    if (envelope.result.is_object()) helpDic_ = envelope.result;
    AMToastView::toastView()->hide();
    onHelpBtn();
  } else if (envelope.returncode != BaseModel::kNoEnvelope && envelope.message &&
             !envelope.message->empty()) {
    showErrorMessage(*envelope.message);
  } else {
    AMToastView::toastView()->hide();
  }
}

// Lays the sheet out from top to bottom, taking positions from the frames of the views above, so a
// view must be sized before the next one is placed. The bottom of the footer gives the height of
// the sheet.
void TQCarDetailView::showAssistantPanel(const base::Json& data) {
  if (!sheetView_) return;
  openSheet();
  blurView_->setAlpha(1);
  const double w = bounds().width();
  const auto user = UserInfoModel::loadModel();
  const std::string city = user && user->cname ? *user->cname : std::string();

  auto title = sizedLabel("该车型在" + city + "地区", 15, kGrey, {15, 10});
  sheetView_->addSubview(title);

  // "12台 在售": the number and its unit in orange.
  auto figure = [&](const base::Json& value, const std::string& unit, const std::string& rest) {
    const std::string number = base::stringValue(value);
    // The range is counted in UTF-16 units, not bytes: "12" and "台" make 3 units, though the text
    // takes 5 bytes in UTF-8.
    return highlighted(20, kGrey, number + unit + rest, 0,
                       base::utf16Length(number) + base::utf16Length(unit));
  };
  auto onSale = figure(base::member(data, "QuotePriceCount"), "台", " 在售");
  auto followed = figure(base::member(data, "Focus"), "人", " 关注过");
  const double figuresTop = title->frame().maxY() + 30;
  // Centres the two figures as one block with a gap of 40. With a width of 375 and labels of 80
  // and 95, the first starts at 80 and the second at 200, which leaves 80 on the right.
  ViewUtil::setMinX(*onSale, (w - onSale->frame().width() - followed->frame().width() - 40) / 2);
  ViewUtil::setMinX(*followed, onSale->frame().maxX() + 40);
  ViewUtil::setMinY(*onSale, figuresTop);
  ViewUtil::setMinY(*followed, figuresTop);
  sheetView_->addSubview(onSale);
  sheetView_->addSubview(followed);
  sheetView_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, followed->frame().maxY() + 8, w, hairline()}, kLine));

  // The top of the next row. addRow moves it down by 36, the icon's 21 plus a gap of 15, so a row
  // left out leaves no hole.
  double y = followed->frame().maxY() + 15;
  auto addRow = [&](const char* icon, const std::shared_ptr<ui::Label>& text) {
    auto image = ui::ImageView::create({15, y, 21, 21});
    image->setImage(ui::Image::named(icon));
    // The icon ends at 36, so the text starts at 49 whatever its width, and it is centred on the
    // icon's height.
    text->setCenter({image->frame().maxX() + 13 + text->frame().width() / 2, image->center().y});
    sheetView_->addSubview(image);
    sheetView_->addSubview(text);
    y = image->frame().maxY() + 15;
  };
  if (const base::Json& sold = base::member(data, "localselledcount"); nonZero(sold)) {
    const std::string count = base::stringValue(sold);
    // The orange part is measured from the end, since the city name before it varies in length:
    // for "12" it is the last 3 units, the number and "台".
    const std::string text = "该车型" + city + "一个月内售出" + count + "台";
    addRow(base::integerValue(sold) != 0 ? "advice_yes" : "advice_no",
           highlighted(15, kDark, text,
                       base::utf16Length(text) - base::utf16Length(count) - 1,
                       base::utf16Length(count) + 1));
  }
  if (const base::Json& lowest = base::member(data, "minpriceselled"); nonZero(lowest)) {
    // The label before the prices is 4 UTF-16 units long, hence the 4 in the range below; changing
    // its wording means changing that number. The row depends on the lowest price alone, and the
    // highest is written as it comes.
    const std::string text = "平均售价" + base::stringValue(lowest) + "-" +
                             base::stringValue(base::member(data, "maxpriceselled")) + "万元";
    addRow("advice_yes",
           highlighted(15, kDark, text, 4, base::utf16Length(text) - 4));
  }
  if (const base::Json& newPrice = base::member(data, "newcarprice"); nonZero(newPrice)) {
    // The yuan price in ten thousands, as the phone worked it out in single precision.
    char amount[64];
    // The price is read as a whole number first: 128800 gives "12.88万元". The orange part then
    // starts after the 8 units of the heading.
    std::snprintf(amount, sizeof amount, "%0.2f万元",
                  double(float(base::integerValue(newPrice)) / 10000.0f));
    const std::string head = "新车4S店售价为";
    addRow("advice_yes", highlighted(15, kDark, head + amount, base::utf16Length(head),
                                     base::utf16Length(amount)));
  }
  auto footer = sizedLabel("收车助手分析基于当地市场数据，仅供参考", 13, kGrey);
  footer->setTextAlignment(ui::TextAlignment::Center);
  // The label takes the full width so that the centred alignment has an effect; its height stays
  // as sized to the text.
  footer->setFrame({0, y + 15, w, footer->frame().height()});
  sheetView_->addSubview(footer);
  showSheet(footer->frame().maxY() + 20);
}
