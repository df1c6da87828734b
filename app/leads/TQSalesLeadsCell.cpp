/*
 * Builds a row's labels once and refills them for each lead the row is given. makeView turns the
 * record into label texts, layoutContent then stacks the labels from top to bottom by measured
 * text height, and cellHeight reads the bottom edge that results. The labels themselves carry the
 * state between these steps: an empty text or a hidden divider tells the layout to close a line
 * up, so the texts must be set before the layout runs.
 */
#include "app/leads/TQSalesLeadsCell.h"

#include "app/core/util/OMG.h"
#include "app/leads/LeadsLook.h"
#include "app/leads/SalesLeadsLook.h"
#include "app/leads/TQSalesLeadsModel.h"
#include "app/uikit/ImageViewExpand.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"

QV_REGISTER_CLASS(TQSalesLeadsCell)

namespace {

const ui::Color kLeadCardGrey = ui::Color::fromRGB(250, 250, 250);
const ui::Color kLeadOrange = ui::Color::fromRGB(255, 132, 0);
// Tall enough that a measurement is bound by the width alone and gives the text's full height.
constexpr double kLeadLargeHeight = 100000;

std::shared_ptr<ui::Label> leadCardLabel(ui::View& card, double fontSize, const ui::Color& color) {
  auto label = ViewUtil::initWithClearFrame<ui::Label>({});
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(color);
  card.addSubview(label);
  return label;
}

std::shared_ptr<ui::Label> leadWrappingLabel(ui::View& card, double fontSize, const ui::Color& color) {
  auto label = leadCardLabel(card, fontSize, color);
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::CharWrap);
  return label;
}

// The dots are drawn once, for the width given here; layoutContent later moves the remark's
// divider but keeps this width and the 0.5 height.
std::shared_ptr<ui::ImageView> leadDottedLine(ui::View& card, double width) {
  auto line = ui::ImageView::create({0, 0, width, 0.5});
  line->setImage(ImageViewExpand::createDottedLineView(*line));
  card.addSubview(line);
  return line;
}

// The height a label needs at `width`; none for a label without text, so that its line closes up.
double leadTextHeight(const ui::Label& label, double width) {
  if (label.text().value_or("").empty()) return 0;
  return label.sizeThatFits({width, kLeadLargeHeight}).height;
}

// A value of the car's line, or "-" where the car has none.
std::string leadShown(const base::Json& value) {
  const std::string text = base::stringValue(value);
  return text.empty() ? "-" : text;
}

// Folds an empty text into none, so that a prefix such as "备注：" is not left standing alone.
std::optional<std::string> leadNonEmpty(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return text;
}

}  // namespace

std::shared_ptr<TQSalesLeadsCell> TQSalesLeadsCell::create(const std::string& reuseIdentifier,
                                                           double width) {
  return ui::makeView<TQSalesLeadsCell>(ui::Rect{0, 0, width, kGap + kStripHeight},
                                        ui::TableViewCellStyle::Default, reuseIdentifier);
}

void TQSalesLeadsCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  // The layout works from this width and not from later bounds, so a row has to be created at the
  // table's width for its measured height to hold.
  cellWidth_ = frame.width();
  setClipsToBounds(true);
  const double w = cellWidth_;
  auto& content = *contentView();
  content.setBackgroundColor(salesleadslook::pageGrey());

  vStrip_ = ui::View::create({0, kGap, w, kStripHeight});
  vStrip_->setBackgroundColor(ui::Color::white());
  content.addSubview(vStrip_);
  labName_ = ViewUtil::initWithClearFrame<ui::Label>({10, 0, 80, kStripHeight});
  labName_->setFont(ui::Font::systemFont(15));
  vStrip_->addSubview(labName_);
  labPhone_ = ViewUtil::initWithClearFrame<ui::Label>({labName_->frame().maxX() + 10, 0, 120,
                                                       kStripHeight});
  labPhone_->setFont(ui::Font::systemFont(15));
  vStrip_->addSubview(labPhone_);
  // In a row 320 wide the button runs from 260 to 310; 10 above and 10 below its height of 24
  // centre it in the 44-high strip.
  btnConnect_ = ui::Button::create({w - 10 - 50, 10, 50, 24});
  btnConnect_->setTitle("联系", ui::ControlState::Normal);
  btnConnect_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  btnConnect_->titleLabel()->setFont(ui::Font::systemFont(15));
  auto blue = OMG::imageWithColor(leadslook::actionBlue(),
                                  {leadslook::screenWidth() - 20, kStripHeight});
  for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted,
                     ui::ControlState::Selected})
    btnConnect_->setBackgroundImage(blue, state);
  btnConnect_->layer()->setCornerRadius(5);
  btnConnect_->setClipsToBounds(true);
  btnConnect_->addTarget(this, &TQSalesLeadsCell::onClickButton, ui::ControlEvent::TouchUpInside);
  vStrip_->addSubview(btnConnect_);

  carInfoBgView_ = ui::View::create({0, vStrip_->frame().maxY(), w, 0});
  carInfoBgView_->setBackgroundColor(kLeadCardGrey);
  content.addSubview(carInfoBgView_);
  auto& card = *carInfoBgView_;
  leadDottedLine(card, w);
  labCarName_ = leadWrappingLabel(card, 15, salesleadslook::textGrey());
  labCarName_->setLineBreakMode(ui::LineBreakMode::WordWrap);
  labOfferType_ = leadCardLabel(card, 15, kLeadOrange);
  labStatus_ = leadCardLabel(card, 13, salesleadslook::textGrey());
  labPrice_ = leadCardLabel(card, 15, kLeadOrange);
  labPrice_->setTextAlignment(ui::TextAlignment::Right);
  labPrecontractDate_ = leadCardLabel(card, 14, salesleadslook::textGrey());
  labPrecontractMsg_ = leadWrappingLabel(card, 14, salesleadslook::textGrey());
  markHeaderLine_ = leadDottedLine(card, w);
  labMark_ = leadWrappingLabel(card, 15, ui::Color::black());
  labMark_->setClipsToBounds(true);
  markHeaderLine_->setHidden(true);
  // Gives the still empty row valid frames, so cellHeight has an answer before the first makeView.
  layoutContent();
}

void TQSalesLeadsCell::makeView(const std::shared_ptr<TQSalesLeadsModel>& lead, bool isIgnore) {
  if (!lead) return;
  model_ = lead;
  const auto& car = lead->carInfo;
  labName_->setText(lead->name);
  labPhone_->setText(lead->mobile);
  labCarName_->setText(car ? car->carname : std::nullopt);
  // A year is the registration date's first four characters; a shorter date shows whole.
  const std::string date = car ? car->registrationdate.value_or("") : "";
  const std::string year = date.empty() ? "-" : base::utf16Prefix(date, 4);
  // A mileage of "3.2" and a date of "2015-06-01" read "3.2万公里/2015年"; a lead without a car reads
  // "-万公里/-年".
  labStatus_->setText(leadShown(car ? car->mileage : base::Json()) + "万公里/" + year + "年");
  labPrice_->setText("￥" + leadShown(car ? car->price : base::Json()) + "万");

  const long long kind = base::integerValue(lead->offerType);
  // An enquiry is kind 0, so the presence of a type is tested apart from its number: a lead
  // without a type must not pass for an enquiry.
  const bool typed = !base::isAbsentOrNull(lead->offerType);
  std::optional<std::string> kindText, appointment, message;
  if (typed && kind == TQSalesLeadsModel::kEnquiry) {
    kindText = "询价";
  } else if (typed && kind == TQSalesLeadsModel::kAppointment) {
    kindText = "预约";
    // An appointment keeps its time line even without a time, as "-", while the message line
    // appears only when there is a message.
    appointment = "预约时间：" + leadNonEmpty(lead->appointmenttime).value_or("-");
    if (auto left = leadNonEmpty(lead->leavemessage)) message = "预约留言：" + *left;
  } else if (typed && kind == TQSalesLeadsModel::kReport) {
    kindText = "举报";
  }
  // All three are assigned whatever the kind, since a reused row may still hold the texts of the
  // appointment it showed before.
  labOfferType_->setText(kindText);
  labPrecontractDate_->setText(appointment);
  labPrecontractMsg_->setText(message);
  auto remark = leadNonEmpty(lead->remark);
  labMark_->setText(remark ? std::optional<std::string>("备注：" + *remark) : std::nullopt);
  // The hidden flag also tells layoutContent whether there is a remark to leave room for.
  markHeaderLine_->setHidden(!remark);

  const ui::Color customer = isIgnore ? salesleadslook::textGrey() : ui::Color::black();
  labName_->setTextColor(customer);
  labPhone_->setTextColor(customer);
  labMark_->setTextColor(customer);
  layoutContent();
}

// Frames are placed from those set before them, so the order of the steps matters. The kind comes
// first because its left edge limits the car name's width: in a row 320 wide it sits at 280, which
// leaves the name 270.
void TQSalesLeadsCell::layoutContent() {
  const double w = cellWidth_;
  const double inner = w - 20;
  const double offerHeight = labOfferType_->sizeThatFits({30, kLeadLargeHeight}).height;
  labOfferType_->setFrame({w - 10 - 30, 10, 30, offerHeight});
  const double titleWidth = labOfferType_->frame().minX() - 10;
  labCarName_->setFrame({10, 10, titleWidth, leadTextHeight(*labCarName_, titleWidth)});
  // With a car name 18 high, the name ends at 28 and this line runs from 33 to 58; in a row 320
  // wide the price takes 175 to 310 beside it.
  labStatus_->setFrame({10, labCarName_->frame().maxY() + 5, 160, 25});
  const double priceX = labStatus_->frame().maxX() + 5;
  labPrice_->setFrame({priceX, labStatus_->frame().minY(), w - 10 - priceX, 25});
  // Lines without text take neither height nor their gap above.
  const double dateHeight = leadTextHeight(*labPrecontractDate_, inner);
  labPrecontractDate_->setFrame(
      {10, labStatus_->frame().maxY() + (dateHeight > 0 ? 8 : 0), inner, dateHeight});
  const double messageHeight = leadTextHeight(*labPrecontractMsg_, inner);
  labPrecontractMsg_->setFrame(
      {10, labPrecontractDate_->frame().maxY() + (messageHeight > 0 ? 5 : 0), inner,
       messageHeight});
  const bool remark = !markHeaderLine_->isHidden();
  markHeaderLine_->setFrame({0, labPrecontractMsg_->frame().maxY() + (remark ? 5 : 0), w, 0.5});
  labMark_->setFrame({10, markHeaderLine_->frame().maxY() + (remark ? 10 : 0), inner,
                      leadTextHeight(*labMark_, inner)});
  // Without an appointment or remark, a status line ending at 58 gives a card of 68.5: the
  // divider's 0.5 counts even while hidden, and 10 are left below. The row is then 59 + 68.5 =
  // 127.5 high.
  carInfoBgView_->setFrame({0, vStrip_->frame().maxY(), w, labMark_->frame().maxY() + 10});
  contentView()->setFrame({0, 0, w, carInfoBgView_->frame().maxY()});
}

double TQSalesLeadsCell::cellHeight() const { return carInfoBgView_->frame().maxY(); }

// Before the first makeView the delegate would get an empty number and a null lead. A delegate
// that is gone makes the tap do nothing.
void TQSalesLeadsCell::onClickButton() {
  if (auto delegate = delegate_.lock())
    delegate->onClickCallBtnWithMobile(labPhone_->text().value_or(""), model_);
}
