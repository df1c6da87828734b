/*
 * Shows the result of a car valuation: a block with photo, name, place and mileage, and under it
 * two price rows. create lays out the whole page from the evaluation, but the price block stays
 * hidden until reloadPriceView is called with the price model or with null. The building order
 * matters, because the car block and price block are added to vMain_ and the price labels to
 * vPrice_. Opening the page and tapping back each log an analytics event.
 */
#include "app/publishing/TQEvaluationDetailView.h"

#include <algorithm>

#include "app/publishing/TQEvaluationPriceModel.h"
#include "app/records/TQEvaluationModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQEvaluationDetailView)

namespace {

constexpr double kDetailBarHeight = 64;
constexpr double kDetailCarBlockHeight = 98;
constexpr double kDetailLineGap = 12;
constexpr double kDetailPriceHeight = 40;
const ui::Color kDetailGrey = ui::Color::fromRGB(199, 199, 199);
const ui::Color kDetailLineColor = ui::Color::fromRGB(209, 209, 209);
const ui::Color kDetailCaptionColor = ui::Color::fromRGB(74, 109, 162);
const ui::Color kDetailPriceColor = ui::Color::fromRGB(255, 128, 0);
const ui::Color kDetailUnitColor = ui::Color::fromRGB(153, 153, 153);
// Serves as the backdrop behind the photo, as the picture while one loads and as the fallback when
// there is none.
constexpr const char* kDetailLoadingImage = "display_load";
constexpr const char* kDetailNoData = "暂无数据";

// A missing value becomes empty text, so the separators placed between two values are still shown.
std::string evaluationText(const std::optional<std::string>& value) { return value.value_or(""); }

// The address names the image host's picture of a car without photos.
bool isNoCarPictureUrl(const std::string& url) {
  const std::string_view name = TQEvaluationDetailView::kNoCarPicture;
  // Compares only the end of the address. The length check has to come first, because the sizes
  // are unsigned and the subtraction would wrap around for an address shorter than the name.
  return url.size() >= name.size() && url.compare(url.size() - name.size(), name.size(), name) == 0;
}

// A grey 12-point line under `above`, sized to its text.
std::shared_ptr<ui::Label> addDetailLine(ui::View& block, const ui::Rect& above,
                                         const std::string& content) {
  // Starts at the bottom of the view above and has its height corrected by sizeToFit once font and
  // text are set. The label is returned so that the next line can be hung under its final frame.
  auto label = ui::Label::create({above.origin.x, above.maxY(), above.size.width, 12});
  label->setFont(ui::Font::systemFont(12));
  label->setTextColor(kDetailGrey);
  label->setText(content);
  label->sizeToFit();
  block.addSubview(label);
  return label;
}

}  // namespace

std::shared_ptr<TQEvaluationDetailView> TQEvaluationDetailView::create(
    const ui::Rect& frame, const TQEvaluationModel& evaluation) {
  auto page = ui::makeView<TQEvaluationDetailView>(frame);
  page->initView(evaluation);
  return page;
}

void TQEvaluationDetailView::initView(const TQEvaluationModel& evaluation) {
  const double width = bounds().size.width;
  setBackgroundColor(ui::Color::white());
  tbTop_ = TQTopBar::create({0, 0, width, kDetailBarHeight});
  tbTop_->btnTitle()->setTitle("估价结果", ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->btnLeft()->addTarget(this, &TQEvaluationDetailView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  AnalyticsStatistics::event("evaResultView");

  vMain_ = ui::View::create({0, kDetailBarHeight, width, bounds().size.height - kDetailBarHeight});
  vMain_->setBackgroundColor(ui::Color::clear());
  addSubview(vMain_);
  // Needs vMain_, which the car block is added to.
  creatCarInfoView(evaluation);

  // The thickness of one device pixel in points, for example 0.5 on a screen of scale 2.
  const double pixel = 1 / ui::Screen::main().scale();
  vPrice_ = ui::View::create(
      {0, kDetailCarBlockHeight, width, vMain_->bounds().size.height - kDetailCarBlockHeight});
  // No price is known yet; reloadPriceView reveals the block.
  vPrice_->setHidden(true);
  vMain_->addSubview(vPrice_);
  double y = 0;
  // Draws three lines with a label between each pair. A row takes 12 + 40 + 12 = 64 points, so the
  // lines lie at 0, 64 and 128, and the last pass stops after its line.
  for (int line = 0; line < 3; ++line) {
    vPrice_->addSubview(
        ViewUtil::initLineWithFrame<ui::View>({15, y, width - 15, pixel}, kDetailLineColor));
    if (line == 2) break;
    // The first pass yields the reference price label and the second the floor price label.
    auto label = priceLabel(y + kDetailLineGap);
    (line == 0 ? labReferencePrice_ : labFloorPrice_) = label;
    y = label->frame().maxY() + kDetailLineGap;
  }
}

void TQEvaluationDetailView::creatCarInfoView(const TQEvaluationModel& evaluation) {
  const double width = bounds().size.width;
  vCarInfo_ = ui::View::create({0, 0, width, kDetailCarBlockHeight});
  vMain_->addSubview(vCarInfo_);

  auto frame = ui::ImageView::create({15, 15, 90, 67.5});
  frame->setImage(ui::Image::named(kDetailLoadingImage));
  vCarInfo_->addSubview(frame);
  // Covers its parent exactly. The photo is fitted without cropping, so the loading picture behind
  // it shows through wherever the photo leaves a margin.
  ivCar_ = ui::ImageView::create(frame->bounds());
  ivCar_->setContentMode(ui::ContentMode::ScaleAspectFit);
  ivCar_->setImage(ui::Image::named(kDetailLoadingImage));
  frame->addSubview(ivCar_);

  const double x = frame->frame().maxX() + 14;
  // The text column starts at 15 + 90 + 14 = 119. On a page 320 wide the title is 320 - 105 - 28 =
  // 187 wide and ends at 306, which leaves 14 points on the right.
  auto title = ui::Label::create({x, 15, width - frame->frame().maxX() - 28, 40});
  title->setFont(ui::Font::boldSystemFont(16));
  title->setNumberOfLines(2);
  title->setText(evaluationText(evaluation.seriesidText) + " " +
                 evaluationText(evaluation.specidText));
  // Two lines of this font are a little over the 40 points the phone gave them.
  const double lines =
      title->textRectForBounds({0, 0, title->frame().size.width, 1000}, 2).size.height;
  // Grows the title when two lines need more than 40 points and never makes it smaller. This must
  // precede the detail lines, which are placed from the title's frame.
  title->setFrame({x, 15, title->frame().size.width, std::max(40.0, lines)});
  vCarInfo_->addSubview(title);
  auto place =
      addDetailLine(*vCarInfo_, title->frame(),
                    evaluationText(evaluation.pidText) + " " + evaluationText(evaluation.cidText));
  addDetailLine(
      *vCarInfo_, place->frame(),
      evaluationText(evaluation.mileageText) + "/" + evaluationText(evaluation.firstregtimeText));
}

// Appends the label to vPrice_, which must exist by then. The font and colour set here are the
// label's own; priceLine styles all but the last two characters itself.
std::shared_ptr<ui::Label> TQEvaluationDetailView::priceLabel(double y) {
  auto label = ui::Label::create({15, y, bounds().size.width - 30, kDetailPriceHeight});
  label->setFont(ui::Font::systemFont(10));
  label->setTextColor(kDetailUnitColor);
  label->setNumberOfLines(0);
  vPrice_->addSubview(label);
  return label;
}

ui::AttributedString TQEvaluationDetailView::priceLine(const std::string& caption,
                                                       const std::optional<std::string>& price) {
  // An absent price and an empty one are treated alike and give the no-data text.
  const std::string priceText = price && !price->empty() ? *price + " 万元" : kDetailNoData;
  ui::AttributedString line(caption + priceText);
  // Attribute ranges are counted in UTF-16 units: the caption "发车参考价：" has 6 of them but 18 bytes.
  const size_t captionLength = base::utf16Length(caption);
  const size_t length = line.length();
  line.addAttributes({.font = ui::Font::systemFont(14), .foregroundColor = kDetailCaptionColor},
                     {0, captionLength});
  // Leaves the last two characters out, so the unit does not get the large price style. For "12.5
  // 万元" after a caption of 6 the length is 13 and the range is 5 long, covering the number and the
  // blank. The text after the caption has at least four units, so the subtraction cannot go below
  // zero.
  line.addAttributes({.font = ui::Font::systemFont(20), .foregroundColor = kDetailPriceColor},
                     {captionLength, length - captionLength - 2});
  return line;
}

// Fills the price block and the photo, and can be called again with another model. With null both
// rows show the no-data text and the photo falls back to the loading picture.
void TQEvaluationDetailView::reloadPriceView(const std::shared_ptr<TQEvaluationPriceModel>& price) {
  vPrice_->setHidden(false);
  vCarInfo_->setHidden(false);
  const std::string url = price ? evaluationText(price->url) : "";
  // The host's picture for a car without photos is treated like an empty address. The other branch
  // sets the loading picture explicitly, so a photo from an earlier call does not remain.
  if (!url.empty() && !isNoCarPictureUrl(url))
    FadeImageLoading::setImageWithURL(*ivCar_, url, ui::Image::named(kDetailLoadingImage), false);
  else
    ivCar_->setImage(ui::Image::named(kDetailLoadingImage));
  labReferencePrice_->setAttributedText(
      priceLine("发车参考价：", price ? price->referenceprice : std::nullopt));
  labFloorPrice_->setAttributedText(
      priceLine("新车4S店最低价：", price ? price->newcarprice : std::nullopt));
}

void TQEvaluationDetailView::onClickBackBtn() {
  AnalyticsStatistics::event("evaResultBack");
  // The event is logged even when there is no navigator to close the page.
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
