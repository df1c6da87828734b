/*
 * Shows one notice in full, with title, date and body stacked in a scroll view, and can tell the
 * server that it was read. The static create drives the order: it makes the view, stores the
 * notice, builds the labels from it and then posts if asked.
 */
#include "app/services/TQSysNotiDetail.h"

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/services/SysNotiTexts.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQSysNotiDetail)

namespace {

constexpr double kDetailTopBarHeight = 64;
constexpr double kDetailInset = 10;
const ui::Color kDetailBodyColor = ui::Color::fromRGB(51, 51, 51);

// A label at (x, y) as wide as `width`, as high as its text needs.
std::shared_ptr<ui::Label> fittedLabel(const std::string& text, const ui::Font& font, double y,
                                       double width) {
  // The width has to be set before sizeToFit, which wraps the text within it, and a line limit of
  // 0 lets the text take as many lines as it needs.
  auto label = ui::Label::create({kDetailInset, y, width, 0});
  label->setFont(font);
  label->setNumberOfLines(0);
  label->setText(text);
  label->sizeToFit();
  return label;
}

}  // namespace

// The notice is stored after the view has been made, so the content cannot be built in
// initWithFrame and build() must follow the assignment. It is meant to run once per view, since it
// adds new subviews.
std::shared_ptr<TQSysNotiDetail> TQSysNotiDetail::create(const ui::Rect& frame,
                                                         const base::Json& notice,
                                                         bool shouldPost) {
  auto detail = TQTabPageView::create<TQSysNotiDetail>(frame, true);
  detail->notiDetail_ = notice;
  detail->build();
  if (shouldPost) detail->postRead();
  return detail;
}

void TQSysNotiDetail::build() {
  const double width = bounds().width();
  const double textWidth = width - 2 * kDetailInset;
  svText_ = ui::ScrollView::create(
      {0, kDetailTopBarHeight, width, bounds().height() - kDetailTopBarHeight});
  addSubview(svText_);

  auto title = fittedLabel(base::stringValue(base::member(notiDetail_, "categoryname")),
                           ui::Font::boldSystemFont(17), 15, textWidth);
  svText_->addSubview(title);
  // Placed from the title's fitted bottom, so a title of several lines pushes date and body down.
  // With a title 21 points high, the date starts at 15 + 21 + 10 = 46 and the body at 76.
  auto date = ui::Label::create({kDetailInset, title->frame().maxY() + 10, textWidth, 20});
  date->setFont(ui::Font::systemFont(12));
  date->setTextColor(sys_noti_texts::kGrey);
  date->setText(base::stringValue(base::member(notiDetail_, "sentdate")));
  svText_->addSubview(date);
  // The two leading spaces indent the first line of the body.
  auto body = fittedLabel("  " + sys_noti_texts::plainBody(notiDetail_), ui::Font::systemFont(15),
                          date->frame().maxY() + 10, textWidth);
  body->setTextColor(kDetailBodyColor);
  svText_->addSubview(body);
  svText_->setContentSize({width, body->frame().maxY() + kDetailInset});
}

// Sends the notice's id as "msgid"; an absent or null id is left out and the request still goes.
// The callbacks capture nothing, so the screen may be closed before the answer arrives.
void TQSysNotiDetail::postRead() const {
  base::Json params = base::Json::object();
  if (const base::Json& id = base::member(notiDetail_, "id"); !base::isAbsentOrNull(id))
    params["msgid"] = id;
  // The row is grey already; the answer changes nothing.
  TQBaseModel::requestWithUrl(
      TQAPIHelper::urlWithHost(APIHelper::apiHost(), kReadPath, kReadFile),
      TQAPIHelper::signParams(params, TQAPIHelper::kNeedOption), KZHttpRequest::kMethodPost,
      [](const TQBaseModel::Request&, const TQResponseModel&, const TQRequestResult&) {},
      [](const TQBaseModel::Request&, const base::Error&) {});
}
