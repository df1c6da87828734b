/*
 * Draws one row of the subscription list. The constructor keeps the width, initWithFrame lays out
 * three labels, a bottom line and a hidden dot, and setModel fills them for each subscription the
 * row is reused for. The static assemble methods turn a subscription into the three texts and
 * depend on nothing but the model passed in.
 */
#include "app/buying/TQAttentionListCell.h"

#include "app/buying/AttentionMarks.h"
#include "app/buying/BuyingViews.h"
#include "app/records/TQCarAttenModel.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"

namespace {

using namespace buying_views;

// Three lines of 64/3 with 5 points before, between and after them fill the row exactly: 5 + 64 +
// 15 = 84, which is kHeight.
constexpr double kLineHeight = 64.0 / 3;
constexpr double kDot = 10;

}  // namespace

std::shared_ptr<TQAttentionListCell> TQAttentionListCell::create(const std::string& reuseIdentifier,
                                                                 double width) {
  // The width is passed twice: in the frame, and to the constructor, because initWithFrame lays
  // out its subviews by width_ and not by the frame.
  return ui::makeView<TQAttentionListCell>({0, 0, width, kHeight}, reuseIdentifier, width);
}

TQAttentionListCell::TQAttentionListCell(std::string reuseIdentifier, double width)
    : ui::SwipeableTableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      width_(width) {}

void TQAttentionListCell::initWithFrame(const ui::Rect& frame) {
  ui::SwipeableTableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  contentView()->setFrame({0, 0, width_, kHeight});
  double y = 5;
  // Each call places a label at y and moves y on by its height plus 5, so the order of the calls
  // below is the order of the lines from top to bottom.
  auto label = [&](double size, const ui::Color& colour) {
    auto made = ui::Label::create({15, y, width_ - 30, kLineHeight});
    made->setFont(ui::Font::systemFont(size));
    made->setTextColor(colour);
    contentView()->addSubview(made);
    y = made->frame().maxY() + 5;
    return made;
  };
  areaLab_ = label(15, kDark);
  brandLab_ = label(14, kDark);
  recordLab_ = label(12, kGrey);
  recordLab_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  const double pixel = hairline();
  line_ = ViewUtil::initLineWithFrame<ui::View>({0, kHeight - pixel, width_, pixel}, kLine);
  contentView()->addSubview(line_);
  // A 10-point square with a corner radius of 5 gives a circle. On a 375-point row it spans 355 to
  // 365 across and 37 to 47 down.
  markView_ = ui::View::create({width_ - 20, (kHeight - kDot) / 2, kDot, kDot});
  markView_->setBackgroundColor(ui::Color::fromRGB(255, 74, 74));
  markView_->layer()->setCornerRadius(kDot / 2);
  markView_->setHidden(true);
  contentView()->addSubview(markView_);
}

std::string TQAttentionListCell::assembleAreaStringWithModel(const TQCarAttenModel& model) {
  // Takes the first name that is neither absent nor empty, trying the city, then the province,
  // then the area name; with none of them the row reads "全国".
  for (const auto* name : {&model.city, &model.province, &model.areaname}) {
    if (name->has_value() && !(*name)->empty()) return **name;
  }
  return "全国";
}

std::string TQAttentionListCell::assembleBrandStringWithModel(const TQCarAttenModel& model) {
  return model.Name && !model.Name->empty() ? *model.Name : "全部品牌";
}

std::string TQAttentionListCell::assembleRecordStringWithModel(const TQCarAttenModel& model) {
  // Holds pointers into the model, so the loop can recognise the displacement by address. The
  // table's order is the order on the line. For example, price "5-10万", age "3年", displacement
  // "2.0L" and source "个人" give "5-10万  车龄3年、2.0L  个人车源". An absent part is skipped together with
  // its prefix and suffix.
  const struct {
    const std::optional<std::string>* text;
    const char* before;
    const char* after;
  } parts[] = {{&model.priceregionText, "", ""},
               {&model.mileageregionText, "", ""},
               {&model.registeageregionText, "车龄", ""},
               {&model.levelidText, "", ""},
               {&model.gearboxidText, "", ""},
               {&model.colorText, "", ""},
               {&model.displacementText, "", ""},
               {&model.countryidText, "", ""},
               {&model.countrytypeText, "", ""},
               {&model.powertrainText, "", ""},
               {&model.structureText, "", ""},
               {&model.sourceidText, "", "车源"},
               {&model.haswarrantyText, "", ""},
               {&model.extrepairText, "", ""},
               {&model.isnewcarText, "", ""},
               {&model.dealertypeText, "", ""},
               {&model.ispicText, "", ""}};
  std::string line;
  for (const auto& part : parts) {
    if (!part.text->has_value()) continue;
    // The displacement follows the part before it after a "、"; the first part has no separator.
    if (!line.empty()) line += part.text == &model.displacementText ? "、" : "  ";
    line += std::string(part.before) + **part.text + part.after;
  }
  return line;
}

void TQAttentionListCell::setModel(const TQCarAttenModel& model, long) {
  areaLab_->setText(assembleAreaStringWithModel(model));
  brandLab_->setText(assembleBrandStringWithModel(model));
  recordLab_->setText(assembleRecordStringWithModel(model));
  // Set both ways on each call, because a reused cell may still show the dot of its previous
  // subscription.
  markView_->setHidden(!attention_marks::isShown(model.attenID));
}
