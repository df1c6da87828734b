/*
 * Lays out and fills one row of a sales-chance list. initWithFrame builds the views once, from top
 * to bottom, each placed from the measured frame of the one before; setChanceModel then runs for
 * each record shown, collapses the car and place lines the record lacks and moves the strips below
 * them up. heightFor gives the table the matching height without building a row, so its figures
 * and the layout have to change together. A tap on the follow-up button is logged and passed to
 * the weakly held delegate.
 */
#include "app/leads/TQSalesChanceAnswerCell.h"

#include <cstdio>

#include "app/core/util/OMG.h"
#include "app/leads/LeadsLook.h"
#include "app/leads/TQSalesChanceModel.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSalesChanceAnswerCell)

namespace {

const ui::Color kUnanswered = ui::Color::fromRGB(255, 74, 74);
const ui::Color kRowLine = ui::Color::fromRGB(232, 232, 232);
const ui::Color kBand = ui::Color::fromRGB(238, 238, 238);

// One look of the state line. Entries sit at kind - 1, so their order is part of the meaning, and
// fillKind also relies on the answered calls having the even kinds.
struct Kind {
  const char* title;
  const char* image;
  const char* answer;  // none: the label hides
};
// By the record's kind, 1 to 5.
const Kind kKinds[] = {
    {"询价商机", "askchance", nullptr},
    {"客户拨打电话商机", "customercall", "已接听"},
    {"客户拨打电话商机", "customercall", "未接听"},
    {"客户发起回呼电话商机", "salercall", "已接听"},
    {"客户发起回呼电话商机", "salercall", "未接听"},
};

// A clipping strip with `icon` at (15, 10) and a new label beside it in `label`.
std::shared_ptr<ui::View> iconLine(const ui::Rect& frame,
                                   const std::shared_ptr<ui::ImageView>& icon,
                                   std::shared_ptr<ui::Label>& label) {
  // Clipping is what makes a line vanish: when setChanceModel shrinks the strip to kCollapsedLine,
  // its icon and label stay in place but fall outside it.
  auto line = ui::View::create(frame);
  line->setClipsToBounds(true);
  ViewUtil::setOrigin(*icon, {15, 10});
  // The icon must have its size by now, since the label starts 10 right of its edge.
  line->addSubview(icon);
  label = TQSalesChanceAnswerCell::labelWithFontSize(13, leadslook::ink());
  ViewUtil::setOrigin(*label, {icon->frame().maxX() + 10, 10});
  line->addSubview(label);
  return line;
}

}  // namespace

std::shared_ptr<ui::Label> TQSalesChanceAnswerCell::labelWithFontSize(double size,
                                                                      const ui::Color& textColor) {
  auto label = ViewUtil::initWithClearFrame<ui::Label>({});
  label->setTextColor(textColor);
  label->setFont(ui::Font::systemFont(size));
  return label;
}

// Fixed figures, not measured from the views: 167 with neither line, 194 with one, 220.9 with
// both. A car without a place in the last row gives 194 - 15 = 179. Pass the same isLast to
// setIsLast, or the band and the height disagree.
double TQSalesChanceAnswerCell::heightFor(const TQSalesChanceModel& record, bool isLast) {
  const int lines = int(record.hasCarDes) + int(record.hasLocation);
  const double heights[] = {167, 194, 220.9};
  return heights[lines] - (isLast ? kBottomBand : 0);
}

void TQSalesChanceAnswerCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  const double width = leadslook::screenWidth();
  auto& content = *contentView();
  content.addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, 0, width, ui::Screen::main().hairline()}, kRowLine));

  labPhoneNum_ = labelWithFontSize(15, leadslook::ink());
  // A sample number of eleven digits gives the label a real size, because the name beside it and
  // the divider below are placed from its frame.
  labPhoneNum_->setText("99999999999");
  labPhoneNum_->sizeToFit();
  ViewUtil::setOrigin(*labPhoneNum_, {15, 15});
  content.addSubview(labPhoneNum_);
  labCustomerName_ = labelWithFontSize(15, leadslook::ink());
  ViewUtil::setOrigin(*labCustomerName_, {labPhoneNum_->frame().maxX() + 10, 15});
  content.addSubview(labCustomerName_);
  ivNewCustomer_ = ui::ImageView::create(ui::Image::named("newsale-new"));
  ViewUtil::setMinY(*ivNewCustomer_, 15);
  ivNewCustomer_->setHidden(true);
  content.addSubview(ivNewCustomer_);

  auto line = ViewUtil::initLineWithFrame<ui::View>(
      {15, labPhoneNum_->frame().maxY() + 10, width - 20, 1}, kRowLine);
  content.addSubview(line);
  const double belowLine = line->frame().maxY();
  ivState_ = ui::ImageView::create(ui::Image::named("askchance"));
  ViewUtil::setOrigin(*ivState_, {15, belowLine + 10});
  content.addSubview(ivState_);
  btnClue_ = ui::Button::create();
  // The button only shows the title of the kind; with interaction off, it takes no taps.
  btnClue_->setUserInteractionEnabled(false);
  btnClue_->setTitleColor(leadslook::ink(), ui::ControlState::Normal);
  btnClue_->titleLabel()->setFont(ui::Font::systemFont(13));
  // A blank title lets sizeToFit find a height for the button before a record is known.
  btnClue_->setTitle(" ", ui::ControlState::Normal);
  btnClue_->sizeToFit();
  ViewUtil::setOrigin(*btnClue_, {ivState_->frame().maxX() + 10, belowLine + 5});
  content.addSubview(btnClue_);
  labAnswer_ = labelWithFontSize(13, leadslook::ink());
  // Measured once for both answers: "已接听" and "未接听" are three characters each, so fillKind changes
  // the text without fitting or moving the label again.
  labAnswer_->setText("已接听");
  labAnswer_->sizeToFit();
  ViewUtil::setMinY(*labAnswer_, ivState_->frame().minY());
  ViewUtil::setMaxX(*labAnswer_, width - 10);
  content.addSubview(labAnswer_);

  ivCar_ = ui::ImageView::create(ui::Image::named("caricon"));
  vCarDesContainer_ = iconLine({0, ivState_->frame().maxY(), width, kLineHeight}, ivCar_, labDesc_);
  labPrice_ = labelWithFontSize(15, ui::Color::fromRGB(255, 132, 0));
  ViewUtil::setMinY(*labPrice_, ivCar_->frame().minY());
  vCarDesContainer_->addSubview(labPrice_);
  content.addSubview(vCarDesContainer_);

  ivLocation_ = ui::ImageView::create(ui::Image::named("saleschancelocation"));
  vLocationContainer_ = iconLine({0, vCarDesContainer_->frame().maxY(), width, kLineHeight},
                                 ivLocation_, labLocation_);
  content.addSubview(vLocationContainer_);

  auto clock = ui::ImageView::create(ui::Image::named("salechancetime"));
  // 101 has to hold the time, the divider, the button (44) and the band (15), because iconLine
  // clips whatever reaches past it.
  vBottomConatiner_ =
      iconLine({0, vLocationContainer_->frame().maxY(), width, 101}, clock, labTime_);
  auto trackLine = ViewUtil::initLineWithFrame<ui::View>({0, clock->frame().maxY() + 10, width, 1},
                                                         leadslook::line());
  vBottomConatiner_->addSubview(trackLine);
  btnTrack_ = ui::Button::create({0, trackLine->frame().maxY(), width, 44});
  btnTrack_->setTitle(kTrackTitle, ui::ControlState::Normal);
  btnTrack_->setTitleColor(leadslook::actionBlue(), ui::ControlState::Normal);
  btnTrack_->setImage(ui::Image::named("carfollow"), ui::ControlState::Normal);
  btnTrack_->setImageEdgeInsets({0, 170, 0, 0});
  btnTrack_->setBackgroundColor(ui::Color::white());
  btnTrack_->addTarget(this, &TQSalesChanceAnswerCell::trackBtnClick,
                       ui::ControlEvent::TouchUpInside);
  vBottomConatiner_->addSubview(btnTrack_);
  vBottom_ = ViewUtil::initLineWithFrame<ui::View>(
      {0, btnTrack_->frame().maxY(), width, kBottomBand}, kBand);
  vBottomConatiner_->addSubview(vBottom_);
  content.addSubview(vBottomConatiner_);
}

void TQSalesChanceAnswerCell::setIsLast(bool isLast) {
  isLast_ = isLast;
  // Set both ways, so a reused row that was last before gets its band back.
  vBottom_->setHidden(isLast);
}

void TQSalesChanceAnswerCell::fillKind(std::uint64_t kind) {
  // A kind outside the table (an order type or call state the server added) shows no kind at
  // all rather than the one a reused row showed before.
  if (kind < 1 || kind > 5) {
    btnClue_->setTitle(" ", ui::ControlState::Normal);
    btnClue_->sizeToFit();
    ivState_->setHidden(true);
    labAnswer_->setHidden(true);
    return;
  }
  // Kind 0 has been turned away above, so the unsigned subtraction cannot wrap round. Kind 3 reads
  // entry 2, a missed call from the customer.
  const Kind& k = kKinds[kind - 1];
  btnClue_->setTitle(k.title, ui::ControlState::Normal);
  // Undoes the hiding that an unknown kind may have left on a reused row.
  ivState_->setHidden(false);
  ivState_->setImage(ui::Image::named(k.image));
  btnClue_->sizeToFit();
  labAnswer_->setHidden(!k.answer);
  if (!k.answer) return;
  labAnswer_->setText(k.answer);
  // Kinds 2 and 4 are answered calls and take the ink colour; 3 and 5 are missed and take the red.
  labAnswer_->setTextColor(kind % 2 == 0 ? leadslook::ink() : kUnanswered);
}

void TQSalesChanceAnswerCell::setChanceModel(std::shared_ptr<TQSalesChanceModel> record) {
  chanceModel_ = std::move(record);
  // A null record is kept but redraws nothing. A later tap then logs nothing and hands the null on
  // to the delegate, which has to expect it.
  if (!chanceModel_) return;
  const auto& r = *chanceModel_;
  const double width = leadslook::screenWidth();
  labPhoneNum_->setText(r.phoneNum.value_or(""));
  labPhoneNum_->sizeToFit();
  labCustomerName_->setText(r.customer.value_or(""));
  labCustomerName_->sizeToFit();
  // Goes left to right: the phone and the name are fitted first, since each following view starts
  // 10 after the edge of the one before.
  ViewUtil::setMinX(*labCustomerName_, labPhoneNum_->frame().maxX() + 10);
  ViewUtil::setMinX(*ivNewCustomer_, labCustomerName_->frame().maxX() + 10);
  ivNewCustomer_->setHidden(r.flag != 1);
  fillKind(r.salesChance);

  if (r.hasCarDes) {
    ViewUtil::setHeight(*vCarDesContainer_, kLineHeight);
    labDesc_->setText(r.carDesc.value_or(""));
    labDesc_->sizeToFit();
    // The fitted height stays, but the width becomes the same for every text: on a screen 320 wide
    // it is 200, and the price ends at 310.
    ViewUtil::setWidth(*labDesc_, width - 120);
    char price[64];
    // Two decimals in any case: 12.5 reads "12.50万".
    std::snprintf(price, sizeof price, "%.2f万", r.price);
    labPrice_->setText(price);
    labPrice_->sizeToFit();
    ViewUtil::setMaxX(*labPrice_, width - 10);
    // The car line leaves the price the room below the icon's top, less than this platform's
    // line of 15 points: centred on that room, the price shows whole within the clipping line.
    const double room = kLineHeight - ivCar_->frame().minY();
    ViewUtil::setMinY(*labPrice_,
                      ivCar_->frame().minY() + (room - labPrice_->frame().height()) / 2);
  } else {
    ViewUtil::setHeight(*vCarDesContainer_, kCollapsedLine);
  }

  if (r.hasLocation) {
    ViewUtil::setHeight(*vLocationContainer_, kLineHeight);
    const std::string province = r.pName.value_or(""), city = r.cName.value_or("");
    // A province alone still names the place; no name at all leaves the line empty rather than
    // showing a reused row's place.
    std::string place = province.empty() ? city : city.empty() ? province : province + " " + city;
    labLocation_->setText(place);
    labLocation_->sizeToFit();
  } else {
    ViewUtil::setHeight(*vLocationContainer_, kCollapsedLine);
  }

  // Restacks what lies below the car line, the place strip first because the bottom strip is
  // placed from it. With both lines collapsed, the bottom strip sits 2 × 26.9 = 53.8 higher than
  // with both open.
  ViewUtil::setMinY(*vLocationContainer_, vCarDesContainer_->frame().maxY());
  labTime_->setText(r.hourMin().value_or(""));
  labTime_->sizeToFit();
  ViewUtil::setMinY(*vBottomConatiner_, vLocationContainer_->frame().maxY());
}

void TQSalesChanceAnswerCell::trackBtnClick() {
  if (!OMG::isValidClick()) return;
  if (chanceModel_) {
    TQLogStatistics::c_app_qvn_trackwithpagename(className(), chanceModel_->cdrIDValue(),
                                                 chanceModel_->orderidValue());
  }
  // A delegate that is gone is skipped; the cell does not keep it alive.
  if (auto delegate = delegate_.lock())
    delegate->salesChanceAnswerCellDidClickTrackBtn(*this, chanceModel_);
}
