/*
 * Lays out a card once and refills it for each car it shows. initWithFrame builds the photo, the
 * labels, the dotted line and the empty area moreView_ from the style and width fixed at creation.
 * setCarInfo then writes the texts from top to bottom, placing lower rows from the frames of the
 * rows above, and has fillMoreView rebuild moreView_ and answer its height. A tap comes back
 * through onClickBtn, which tells the buttons apart by their titles. GetSourceViewHeight works
 * without a card, so its cases must stay in step with those of fillMoreView.
 */
#include "app/inventory/TQCarSourceViewCell.h"

#include <cstdio>

#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/StringExpand.h"
#include "app/core/util/StringUtil.h"
#include "app/core/util/TQUtitly.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/ImageViewExpand.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQCarSourceViewCell)

namespace {

constexpr double kPhotoX = 6, kPhotoY = 8, kPhotoWidth = 90, kPhotoHeight = 68;
constexpr double kViewsHeight = 16;
constexpr double kGap = 10;
// The line is 0.5 high, so it ends at 84, exactly kBodyHeight, where moreView_ begins.
constexpr double kLineY = 83.5;
constexpr double kReasonInset = 15;
constexpr double kReasonFontSize = 15;
// Below the reason text: its inset above and below it, and the gap under the card.
constexpr double kReasonExtra = TQCarSourceViewCell::kBodyHeight + 2 * kReasonInset + 8;
// This title and the next are also keys: addButtonRow picks the colour by the first, and
// onClickBtn compares against the second.
constexpr const char* kRecommending = "本地推荐中";
constexpr const char* kExtend = "延长在售";
const ui::Color kInfoGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kDateOrange = ui::Color::fromRGB(255, 132, 0);
const ui::Color kCardTextGrey = ui::Color::fromRGB(51, 51, 51);
const ui::Color kWarningGrey = ui::Color::fromRGB(119, 119, 119);
const ui::Color kQuietGrey = ui::Color::fromRGB(199, 199, 199);

std::string cellText(const std::optional<std::string>& value) { return value.value_or(""); }
bool hasContent(const std::optional<std::string>& value) { return value && !value->empty(); }

// "%.2f" of a positive number; empty for none, zero or below.
std::string twoDecimals(const base::Json& value) {
  // The sign is tested before rounding, so 0.004 still gives "0.00" while 0 gives an empty text.
  if (base::isAbsentOrNull(value) || base::doubleValue(value) <= 0) return "";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", base::doubleValue(value));
  return buffer;
}

// Without a loaded user the answer is false, so the card then shows the full set of buttons.
bool isClue() {
  auto user = UserInfoModel::loadModel();
  return user && base::boolValue(user->isclue);
}

// Whole days until the car goes off sale; none without a readable date.
std::optional<long long> daysLeft(const TQCarInfoEditModel& car) {
  // An empty difference text means the date could not be read. It must stay apart from 0 days,
  // which would bring up the warning.
  const std::string days = StringExpand::dateWithDifference(cellText(car.validdateText));
  if (days.empty()) return std::nullopt;
  return base::integerValueOfText(days);
}

// Close enough to going off sale for the warning, when the user is not a clue user.
bool nearOffSale(const std::optional<long long>& days) {
  // Only the day count is tested here: 10 is near, 11 is not, and no date is not near. The clue
  // user is ruled out by the callers: fillMoreView returns earlier for one, and
  // GetSourceViewHeight asks isClue itself.
  return days && *days <= TQCarSourceViewCell::kWarningDays;
}

// The date a car went or goes off sale; empty without a readable date.
std::string offSaleDate(const TQCarInfoEditModel& car) {
  const std::string date =
      StringExpand::getCustomFormatterDate(cellText(car.validdateText), "yyyy/MM/dd");
  // The suffix is added only to a real date, so that the label never shows it alone.
  return date.empty() ? "" : date + "下架";
}

std::string rejectionReason(const TQCarInfoEditModel& car) { return cellText(car.errortextText); }

// Used both for drawing the reason and for the row height, so the two agree. The text wraps at the
// width less both insets, 290 on a 320-point card, and 1e6 leaves the height practically
// unbounded.
double reasonHeight(const std::string& reason, double width) {
  return StringUtil::sizeWithFontEX(reason, ui::Font::systemFont(kReasonFontSize),
                                    {width - 2 * kReasonInset, 1e6})
      .height;
}

std::shared_ptr<ui::Label> label(double fontSize, const ui::Color& colour) {
  auto made = ui::Label::create();
  made->setFont(ui::Font::systemFont(fontSize));
  made->setTextColor(colour);
  return made;
}

}  // namespace

std::shared_ptr<TQCarSourceViewCell> TQCarSourceViewCell::create(const std::string& reuseIdentifier,
                                                                 unsigned statusStyle,
                                                                 double width) {
  // The frame covers only the fixed body. What fillMoreView adds lies below it, and the list makes
  // room by using GetSourceViewHeight for the row.
  return ui::makeView<TQCarSourceViewCell>({0, 0, width, kBodyHeight},
                                           ui::TableViewCellStyle::Default, reuseIdentifier,
                                           statusStyle, width);
}

// Runs before any car is known, so only the views whose place never depends on a text get their
// final frames here. The info, price, owner and date labels are placed by setCarInfo. Sizes come
// from width_ rather than from the frame.
void TQCarSourceViewCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto& content = *contentView();

  ivCarPhoto_ = ui::ImageView::create({kPhotoX, kPhotoY, kPhotoWidth, kPhotoHeight});
  ivCarPhoto_->setImage(ui::Image::named("display_load"));
  ivCarPhoto_->setClipsToBounds(true);
  content.addSubview(ivCarPhoto_);
  // The strip is a child of the photo, so its y of 68 - 16 = 52 counts from the photo's top and
  // puts it along the bottom edge.
  shadow_ = ui::View::create({0, kPhotoHeight - kViewsHeight, kPhotoWidth, kViewsHeight});
  shadow_->setBackgroundColor(ui::Color::black().withAlpha(0.4));
  // Decided once, as the style never changes. The count label sits inside the strip and is hidden
  // with it, although setCarInfo still writes its text.
  shadow_->setHidden(statusStyle_ == TQCarStatusListViewStyleRejected ||
                     statusStyle_ == TQCarStatusListViewStyleDrafts ||
                     statusStyle_ == TQCarStatusListViewStyleInReview);
  ivCarPhoto_->addSubview(shadow_);
  numLb_ = label(10, ui::Color::white());
  numLb_->setFrame(shadow_->bounds());
  numLb_->setTextAlignment(ui::TextAlignment::Center);
  shadow_->addSubview(numLb_);

  const double textX = ivCarPhoto_->frame().maxX() + kGap;
  labTitle_ = label(14, ui::Color::black());
  labTitle_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  // The title starts at 96 + 10 = 106. On a 320-point card it is 320 - 20 - 96 = 204 wide and ends
  // at 310, which leaves kGap at the right.
  labTitle_->setFrame({textX, kGap, width_ - 20 - ivCarPhoto_->frame().maxX(),
                       ui::Font::systemFont(14).lineHeight()});
  content.addSubview(labTitle_);
  labInfo_ = label(12, kInfoGrey);
  content.addSubview(labInfo_);
  labePrice_ = label(12, kInfoGrey);
  content.addSubview(labePrice_);
  labOwner_ = label(12, kInfoGrey);
  content.addSubview(labOwner_);
  labTime_ = label(12, statusStyle_ == TQCarStatusListViewStyleOnSale ? kDateOrange : kInfoGrey);
  content.addSubview(labTime_);

  lineImgView_ = ui::ImageView::create({6, kLineY, width_ - 12, 0.5});
  lineImgView_->setImage(ImageViewExpand::createDottedLineView(*lineImgView_));
  content.addSubview(lineImgView_);
  // Height 0 until the first fill; setCarInfo sets the height that fillMoreView answers.
  moreView_ = ui::View::create({0, kBodyHeight, width_, 0});
  content.addSubview(moreView_);
}

// Measures the current text, so call it after setText. The height is the font's line height even
// for an empty text, which keeps the rows placed below it where they belong.
void TQCarSourceViewCell::placeLeft(ui::Label& label, double x, double y) {
  const ui::Size size = StringUtil::sizeWithFontEX(label.text().value_or(""), label.font());
  label.setFrame({x, y, size.width, label.font().lineHeight()});
}

void TQCarSourceViewCell::placeRight(ui::Label& label, double x, double y) {
  const ui::Size size = StringUtil::sizeWithFontEX(label.text().value_or(""), label.font());
  label.setFrame({x - size.width, y, size.width, label.font().lineHeight()});
}

// The second parameter is ignored: statusStyle_ decides the content. A null car redraws nothing,
// and onClickBtn ignores taps until a car is set.
void TQCarSourceViewCell::setCarInfo(const std::shared_ptr<TQCarInfoEditModel>& carInfo, unsigned) {
  carInfo_ = carInfo;
  if (!carInfo_) return;
  const TQCarInfoEditModel& car = *carInfo_;
  fillCarPhoto(*ivCarPhoto_, car,
               ui::Image::named(statusStyle_ == TQCarStatusListViewStyleDrafts ? "carphoto_nophoto"
                                                                               : "display_load"));

  numLb_->setText("浏览" + (hasContent(car.viewsText) ? *car.viewsText : std::string("0")) + "次");

  // Series and product are joined only when both are there; otherwise the car's own name stands
  // in, possibly empty.
  labTitle_->setText(hasContent(car.productname) && hasContent(car.seriesname)
                         ? *car.seriesname + " " + *car.productname
                         : cellText(car.carname));

  const std::string registered = cellText(car.firstregtimeText);
  // Keeps the registration text up to its first "年" and puts that character back. Mileage 3.5 with
  // "2015年6月" gives "3.50万公里/2015年"; a text without "年" is kept whole.
  labInfo_->setText(twoDecimals(car.drivemileage) + "万公里/" +
                    registered.substr(0, registered.find("年")) + "年");
  // Placed before the price, owner and date, which all take their y from this label's frame.
  placeLeft(*labInfo_, labTitle_->frame().minX(), labTitle_->frame().maxY() + kGap);

  const std::string price = twoDecimals(car.bookprice);
  labePrice_->setText(price.empty() ? "" : price + "万");
  placeRight(*labePrice_, width_ - kGap, labInfo_->frame().minY());

  labOwner_->setText(car.salesPerson ? cellText(car.salesPerson->salesname) : "");
  placeRight(*labOwner_, width_ - kGap, labInfo_->frame().maxY() + kGap);

  // Walks a copy of the subviews, because removing a view changes the list being walked.
  for (auto& view : std::vector(moreView_->subviews())) view->removeFromSuperview();
  // Undoes what the previous car's fill did to the line. It has to come before fillMoreView, which
  // may hide the line or move it below the warning.
  lineImgView_->setHidden(false);
  ui::Rect line = lineImgView_->frame();
  line.origin.y = kLineY;
  lineImgView_->setFrame(line);

  const auto [date, height] = fillMoreView(car);
  labTime_->setText(date);
  placeLeft(*labTime_, labTitle_->frame().minX(), labInfo_->frame().maxY() + kGap);
  moreView_->setFrame({0, kBodyHeight, width_, height});
}

void TQCarSourceViewCell::fillCarPhoto(ui::ImageView& view, const TQCarInfoEditModel& car,
                                       const std::shared_ptr<ui::Image>& noPhoto) {
  auto& utility = TQUtitly::shareTQUtitly();
  if (auto thumbs = utility.imageUrls(cellText(car.thumbimgurls), ",");
      thumbs && !thumbs->empty()) {
    FadeImageLoading::setImageWithURL(view, thumbs->front(), ui::Image::named("display_load"),
                                      false);
    return;
  }
  // A reused view may still be loading the previous car's photo, which would otherwise arrive
  // later and replace the image set below.
  FadeImageLoading::cancelCurrentImageLoad(view);
  const auto& none = noPhoto;
  auto photos = utility.imageUrls(cellText(car.imgurls), ",");
  const std::string first = photos && !photos->empty() ? photos->front() : "";
  // Also covers a missing photo list, since first is then empty.
  if (base::utf16Length(first) <= 3) return view.setImage(none);
  if (first.starts_with("local")) {
    auto data = TQCacheManager::loadImageWhitName(first);
    // A local file that is missing or cannot be decoded falls back to the no-photo image.
    auto image = data ? ui::Image::fromData(*data) : nullptr;
    return view.setImage(image ? image : none);
  }
  FadeImageLoading::setImageWithURL(view, first, ui::Image::named("display_load"), false);
}

std::pair<std::string, double> TQCarSourceViewCell::fillMoreView(const TQCarInfoEditModel& car) {
  switch (statusStyle_) {
    case TQCarStatusListViewStyleOnSale: {
      const auto days = daysLeft(car);
      const std::string date = days ? "还有" + std::to_string(*days) + "天下架" : "";
      // Checked before the expiry, so a clue user gets neither the recommend button nor the
      // warning, however near the date is.
      if (isClue()) {
        addButtonRow({"分享", "更多"}, 0);
        return {date, kButtonRowHeight};
      }
      const std::string recommend = car.isrecommend == "10" ? kRecommending : "本地推荐";
      if (!nearOffSale(days)) {
        addButtonRow({recommend, "分享", "更多"}, 0);
        return {date, kButtonRowHeight};
      }
      // nearOffSale is true only with a day count, so days holds a value from here on.
      const double top = addWarning(std::to_string(*days));
      addButtonRow({recommend, "分享", kExtend, "更多"}, top);
      ui::Rect line = lineImgView_->frame();
      // The line moves down to part the warning from the buttons: 84 + 36 - 0.5 = 119.5.
      line.origin.y = kBodyHeight + top - 0.5;
      lineImgView_->setFrame(line);
      // 36 + 44 = 80, which with the body makes 164, the same as GetSourceViewHeight answers for
      // this case.
      return {date, top + kButtonRowHeight};
    }
    case TQCarStatusListViewStyleRejected: {
      const std::string reason = rejectionReason(car);
      const double height = reasonHeight(reason, width_);
      auto reasonLabel = label(kReasonFontSize, kCardTextGrey);
      reasonLabel->setNumberOfLines(0);
      reasonLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
      reasonLabel->setText(reason);
      reasonLabel->setFrame({kReasonInset, kReasonInset, width_ - 2 * kReasonInset, height});
      moreView_->addSubview(reasonLabel);
      // A reason 60 high gives an area of 90. The row height adds the body and 8 more for the gap,
      // 182 in all.
      return {offSaleDate(car), height + 2 * kReasonInset};
    }
    case TQCarStatusListViewStyleTakenDown:
      addButtonRow({"重新发布", "改为已售"}, 0);
      return {offSaleDate(car), kButtonRowHeight};
    case TQCarStatusListViewStyleDrafts:
      lineImgView_->setHidden(true);
      return {"", 0};
    // Takes in the sold and in-review styles and the style 0 of a card made by class name. Nothing
    // follows the body, so the line goes too.
    default:
      lineImgView_->setHidden(true);
      return {offSaleDate(car), 0};
  }
}

// The expiry warning with its mark over the leading blanks; answers its bottom.
double TQCarSourceViewCell::addWarning(const std::string& days) {
  auto warning = label(12, kWarningGrey);
  warning->setNumberOfLines(0);
  warning->setFrame({6, 0, width_ - 12, kWarningHeight});
  // The blanks keep the first line's words clear of the mark, which is laid over the label at the
  // same x of 6.
  warning->setText("     该车将在" + days + "天后下架，你可“推荐”此车，获得更多关注，快速成交");
  moreView_->addSubview(warning);
  auto mark = ui::ImageView::create(ui::Image::named("carsource_exclamation"));
  // Only the origin is changed; the mark keeps the size of its image.
  ui::Rect frame = mark->frame();
  frame.origin = {6, 2};
  mark->setFrame(frame);
  moreView_->addSubview(mark);
  return warning->frame().maxY();
}

void TQCarSourceViewCell::addButtonRow(const std::vector<std::string>& titles, double top) {
  // The titles share the width equally: four on a 320-point card are 80 wide each, the third
  // starting at 160.
  const double buttonWidth = width_ / double(titles.size());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto button = ui::Button::create(ui::ButtonType::Custom,
                                     {buttonWidth * double(i), top, buttonWidth, kButtonRowHeight});
    button->setBackgroundColor(ui::Color::clear());
    button->setTitle(titles[i], ui::ControlState::Normal);
    // The grey title only looks inactive. Its button has the same target as the others, and
    // onClickBtn has no case for that title.
    button->setTitleColor(titles[i] == kRecommending ? kQuietGrey : kCardTextGrey,
                          ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->addTarget(this, &TQCarSourceViewCell::onClickBtn, ui::ControlEvent::TouchUpInside);
    moreView_->addSubview(button);
  }
}

// The titles compared here must match those fillMoreView passes to addButtonRow. If a text is
// changed in one place only, the tap silently does nothing.
void TQCarSourceViewCell::onClickBtn(ui::Control& sender) {
  auto* button = dynamic_cast<ui::Button*>(&sender);
  if (!button || !carInfo_) return;
  const std::string title = button->currentTitle().value_or("");
  std::optional<unsigned> operation;
  if (title == "重新发布") {
    AnalyticsStatistics::event("mineCarDownRepublic");
    operation = TQCarOperateTypeRepublish;
  } else if (title == "改为已售") {
    AnalyticsStatistics::event("mineCarDownSold");
    operation = TQCarOperateTypeSold;
  } else if (title == "本地推荐") {
    TQLogStatistics::c_app_qvn_recommendclick(className(), carInfo_->carid);
    operation = TQCarOperateTypeLocalRecommend;
  } else if (title == "更多") {
    operation = TQCarOperateTypeMore;
  } else if (title == "分享") {
    operation = TQCarOperateTypeShare;
  } else if (title == kExtend) {
    AnalyticsStatistics::event("mineCarOnsaleExtend");
    AnalyticsStatistics::eventAttributes("mineCarExtendView", {{"from", "在售车源"}});
    // Extending goes straight to the owning list and leaves operation empty, so the delegate is
    // not called. If the list is gone, only the events are sent.
    if (auto list = detailView()) list->onEditSourceStatus(carInfo_, title);
  }
  if (!operation) return;
  if (auto d = delegate()) d->carSourceViewCell(*this, *operation, carInfo_);
}

// On sale gives 84 + 44 = 128, or 164 with the warning; taken down 128; rejected the reason plus
// 84 + 30 + 8 = 122; the rest 84. A change to the content in fillMoreView needs the same change
// here, or rows clip or leave gaps.
double TQCarSourceViewCell::GetSourceViewHeight(unsigned style, const TQCarInfoEditModel& carInfo,
                                                double width) {
  switch (style) {
    case TQCarStatusListViewStyleTakenDown:
      return kBodyHeight + kButtonRowHeight;
    case TQCarStatusListViewStyleRejected:
      return reasonHeight(rejectionReason(carInfo), width) + kReasonExtra;
    case TQCarStatusListViewStyleOnSale:
      return kBodyHeight + kButtonRowHeight +
             (nearOffSale(daysLeft(carInfo)) && !isClue() ? kWarningHeight : 0);
    default:
      return kBodyHeight;
  }
}
