/*
 * Draws one customer as a row: a grey band, a line with name, phone and state, a hairline, then
 * the creation day above the follow-up count and the follower. initWithFrame builds the fixed
 * parts and the labels once; setModel fills in the texts and places what depends on their width,
 * so it can run again whenever the row is reused.
 */
#include "app/leads/TQCustomerInfoCell.h"

#include <algorithm>

#include "app/leads/LeadsLook.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQCustomerInfoCell)

namespace {

constexpr double kCustomerBand = 15;
constexpr double kCustomerMargin = 15;
const ui::Color kCustomerGrey = ui::Color::fromRGB(141, 142, 144);

}  // namespace

std::shared_ptr<ui::Label> TQCustomerInfoCell::labelWithtextColor(const ui::Color& color) {
  auto label = ViewUtil::initWithClearFrame<ui::Label>({});
  label->setTextColor(color);
  label->setFont(ui::Font::systemFont(15));
  return label;
}

void TQCustomerInfoCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  // The row is laid out on the screen's width, not on the frame passed in.
  const double width = leadslook::screenWidth();
  const double hairline = ui::Screen::main().hairline();
  const auto& content = contentView();
  content->setBackgroundColor(ui::Color::white());
  auto band = ui::View::create({0, 0, width, kCustomerBand});
  band->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  content->addSubview(band);
  content->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, kCustomerBand, width, hairline},
                                                            leadslook::line()));
  labName_ = labelWithtextColor(leadslook::ink());
  labPhone_ = labelWithtextColor(leadslook::ink());
  labState_ = labelWithtextColor(leadslook::ink());
  for (const auto& label : {labName_, labPhone_, labState_}) {
    ViewUtil::setOrigin(*label, {kCustomerMargin, kCustomerBand + 15});
    content->addSubview(label);
  }
  // The hairline lies at 15 + 44 = 59, and the creation line starts 15 below it, at 74.
  const double lineY = kCustomerBand + 44;
  content->addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {kCustomerMargin, lineY, width - 2 * kCustomerMargin, hairline}, leadslook::line()));
  labCreate_ = labelWithtextColor(kCustomerGrey);
  labTrack_ = labelWithtextColor(kCustomerGrey);
  labSalerFollow_ = labelWithtextColor(kCustomerGrey);
  ViewUtil::setOrigin(*labCreate_, {kCustomerMargin, lineY + 15});
  // A sample text, there to measure the height of one line; setModel uses that height as the
  // minimum.
  labCreate_->setText("创建");
  labCreate_->sizeToFit();
  createLineHeight_ = labCreate_->frame().height();
  ViewUtil::setMinX(*labTrack_, kCustomerMargin);
  for (const auto& label : {labCreate_, labTrack_, labSalerFollow_}) content->addSubview(label);
}

void TQCustomerInfoCell::setModel(std::shared_ptr<TQCustomerInfoModel> model) {
  model_ = std::move(model);
  // Without a model the labels keep the texts they had.
  if (!model_) return;
  const auto& m = *model_;
  const double right = leadslook::screenWidth() - kCustomerMargin;
  labName_->setText(m.name.value_or(""));
  labName_->sizeToFit();
  labPhone_->setText(m.phoneNum.value_or(""));
  labPhone_->sizeToFit();
  // Needs the name already sized: a name ending at 60 puts the phone at 75.
  ViewUtil::setMinX(*labPhone_, labName_->frame().maxX() + 15);
  // A new customer, or a state this version does not know, shows none rather than the text a
  // reused row showed before.
  labState_->setText(m.isNew ? "" : TQCustomerInfoModel::stateText(m.state).value_or(""));
  labState_->sizeToFit();
  // Set after sizing, because the right edge is held fixed and the label grows to the left.
  ViewUtil::setMaxX(*labState_, right);
  const auto day = m.createDate();
  labCreate_->setText(day ? *day + "创建" : "");
  labCreate_->sizeToFit();
  // A day that does not read leaves the line empty, not the row shorter.
  ViewUtil::setHeight(*labCreate_, std::max(labCreate_->frame().height(), createLineHeight_));
  labTrack_->setText("共跟进" + std::to_string(m.trackNum) + "次");
  labTrack_->sizeToFit();
  // Hangs on the creation line's bottom edge, so that label's height must be final by now.
  ViewUtil::setMinY(*labTrack_, labCreate_->frame().maxY() + 15);
  const std::string saler = m.saler.value_or("");
  // An empty name and a missing one both read as not followed up.
  labSalerFollow_->setText(saler.empty() ? "未跟进" : saler + "跟进");
  labSalerFollow_->sizeToFit();
  ViewUtil::setMinY(*labSalerFollow_, labTrack_->frame().minY());
  ViewUtil::setMaxX(*labSalerFollow_, right);
}
