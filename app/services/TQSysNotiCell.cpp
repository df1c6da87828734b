/*
 * Lays out a notice row once in initWithFrame and refills it in setNotice, which can run again
 * whenever the cell is reused. The labels are stacked from the top, each placed from the bottom of
 * the one before, and setNotice changes only the body's height among the frames.
 */
#include "app/services/TQSysNotiCell.h"

#include "app/services/SysNotiTexts.h"
#include "platform/base/value.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSysNotiCell)

namespace {

constexpr double kNotiCellInset = 20;
constexpr double kNotiTitleHeight = 20;
constexpr double kNotiBodyHeight = 40;
constexpr double kNotiDateHeight = 20;
constexpr double kNotiLineGap = 9;
const ui::Color kNotiLineColor = ui::Color::fromRGB(209, 209, 209);

}  // namespace

void TQSysNotiCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  width_ = frame.width();
  // Less the left inset of 20, this leaves 10 points at the right: on a width of 320 the text runs
  // from 20 to 310.
  const double textWidth = width_ - 30;

  titleLbl_ = ui::Label::create({kNotiCellInset, 10, textWidth, kNotiTitleHeight});
  titleLbl_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(titleLbl_);

  contentLbl_ =
      ui::Label::create({kNotiCellInset, titleLbl_->frame().maxY(), textWidth, kNotiBodyHeight});
  contentLbl_->setFont(ui::Font::systemFont(14));
  contentLbl_->setTextColor(sys_noti_texts::kGrey);
  contentLbl_->setNumberOfLines(2);
  contentView()->addSubview(contentLbl_);

  dateLbl_ =
      ui::Label::create({kNotiCellInset, contentLbl_->frame().maxY(), textWidth, kNotiDateHeight});
  dateLbl_->setFont(ui::Font::systemFont(12));
  dateLbl_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(dateLbl_);

  const double pixel = 1 / ui::Screen::main().scale();
  // The stack is 10 + 20 + 40 + 20 = 90, plus a gap of 9, so the line starts at 99 and just fits
  // into cellHeight(). A change to one height has to be balanced here.
  auto line = ui::View::create({0, dateLbl_->frame().maxY() + kNotiLineGap, width_, pixel});
  line->setBackgroundColor(kNotiLineColor);
  contentView()->addSubview(line);
}

// Sets each text, each colour and the body's height anew, so nothing of the previous notice
// remains in a reused cell.
void TQSysNotiCell::setNotice(const base::Json& notice) {
  const ui::Color colour =
      sys_noti_texts::isUnread(notice) ? ui::Color::black() : sys_noti_texts::kGrey;
  titleLbl_->setText(base::stringValue(base::member(notice, "categoryname")));
  titleLbl_->setTextColor(colour);

  ui::ParagraphStyle paragraph;
  paragraph.lineSpacing = 5;
  paragraph.firstLineHeadIndent = 4;
  ui::TextAttributes attributes;
  attributes.paragraphStyle = paragraph;
  contentLbl_->setAttributedText(
      ui::AttributedString(sys_noti_texts::plainBody(notice), std::move(attributes)));
  // The paragraph attributes carry no colour, so it is set on the label after the attributed text.
  contentLbl_->setTextColor(colour);
  // Fitted to its text on at most two lines: a short body stands at the top.
  auto frame = contentLbl_->frame();
  frame.size.height =
      contentLbl_->textRectForBounds({0, 0, frame.width(), 1000}, contentLbl_->numberOfLines())
          .height();
  contentLbl_->setFrame(frame);

  dateLbl_->setText(base::stringValue(base::member(notice, "sentdate")));
  dateLbl_->setTextColor(colour);
}
