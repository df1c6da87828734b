/*
 * Lays out one fixed-height row and fills it from a member object. initWithFrame creates the views
 * once; setSalesModel then sets texts and positions for each member the row is given, since both
 * labels are sized to their text. The two static helpers turn role ids and contact style into the
 * strings it shows.
 */
#include "app/shop/TQSalelsListCell.h"

#include "app/shop/TQMemberModel.h"
#include "app/uikit/FadeImageLoading.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQSalelsListCell)

namespace {

const ui::Color kRowInk = ui::Color::fromRGB(51, 51, 51);
const ui::Color kRowGrey = ui::Color::fromRGB(141, 142, 144);

// `main` with `tail` after it in 12-point grey; `main` alone without a tail.
ui::AttributedString rowTextWithGreyTail(const std::string& main, const std::string& tail) {
  ui::AttributedString text(main + tail);
  if (!tail.empty()) {
    // Measured on an AttributedString so that the start is in the same unit as the range. A byte
    // count need not match: "张三" takes six bytes in UTF-8.
    const size_t start = ui::AttributedString(main).length();
    text.addAttributes({.font = ui::Font::systemFont(12), .foregroundColor = kRowGrey},
                       {start, text.length() - start});
  }
  return text;
}

}  // namespace

void TQSalelsListCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  width_ = frame.width();
  imgPortrait_ = ui::ImageView::create({15, 10, 45, 45});
  imgPortrait_->layer()->setCornerRadius(5);
  imgPortrait_->setClipsToBounds(true);
  imgPortrait_->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(imgPortrait_);
  labName_ = ui::Label::create();
  labName_->setFont(ui::Font::systemFont(15));
  labName_->setTextColor(kRowInk);
  contentView()->addSubview(labName_);
  labContact_ = ui::Label::create();
  labContact_->setFont(ui::Font::systemFont(12));
  labContact_->setTextColor(kRowInk);
  contentView()->addSubview(labContact_);
  // 64.5 plus the 0.5 thickness ends exactly at kHeight, 65.
  line_ = ui::View::create({0, 64.5, width_, 0.5});
  line_->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  contentView()->addSubview(line_);
}

std::string TQSalelsListCell::rolesText(const TQMemberModel& member) {
  std::string roles;
  for (long long role : member.roleids) {
    if (role == TQMemberModel::kRoleClerk) roles += "、信息员";
    if (role == TQMemberModel::kRoleSales) roles += "、销售代表";
    if (role == TQMemberModel::kRoleAppraiser) roles += "、评估师";
  }
  // Each known role put "、" in front of its text, so the first separator is cut off by its byte
  // length. The empty case has to leave first: substr throws when the start lies past the end.
  // Unknown ids add nothing, and the order is that of roleids.
  if (roles.empty()) return roles;
  return "（" + roles.substr(std::string("、").size()) + "）";
}

std::string TQSalelsListCell::contactNumber(const TQMemberModel& member) {
  const std::string style = member.contactstyle.value_or("");
  // Points at the chosen field, so no number is copied until the end. A style other than "0", "5"
  // or "10", or none at all, leaves it null and gives an empty text.
  const std::optional<std::string>* number = nullptr;
  if (style == "0") number = &member.contactmobile;
  if (style == "5") number = &member.contacttel;
  if (style == "10") number = &member.contact400tel;
  return number ? number->value_or("") : "";
}

void TQSalelsListCell::setSalesModel(const std::shared_ptr<TQMemberModel>& member) {
  salesModel_ = member;
  // A null member is stored, but the views are left as they are.
  if (!member) return;
  FadeImageLoading::setImageWithURL(*imgPortrait_, member->photourl,
                                    ui::Image::named("portrait_l"), false);
  labName_->setAttributedText(rowTextWithGreyTail(member->name.value_or(""), rolesText(*member)));
  labName_->sizeToFit();
  // The name starts at 15 + 45 + 15 = 75. It has to be placed before the number, whose frame is
  // worked out from it.
  labName_->setFrame({imgPortrait_->frame().maxX() + 15, 13, labName_->frame().width(),
                      labName_->frame().height()});
  // A missing activation value counts as not activated.
  const bool activated = member->isactivation.value_or(0) != 0;
  labContact_->setAttributedText(rowTextWithGreyTail(contactNumber(*member), activated ? "" : kNotActivated));
  labContact_->sizeToFit();
  labContact_->setFrame({labName_->frame().minX(), labName_->frame().maxY() + 7,
                         labContact_->frame().width(), labContact_->frame().height()});
}
