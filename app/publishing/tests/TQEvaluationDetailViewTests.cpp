/*
 * Drives the evaluation result page on a simulated phone. An evaluation with ready display texts
 * goes into the page when it is created, the prices follow through reloadPriceView, and the tests
 * then read back the labels, the picture, the recorded events and the page stack. The label checks
 * go through styles, which splits attributed text into its runs, and expectStyles, which compares
 * those runs one by one.
 */
#include <gtest/gtest.h>

#include "app/publishing/TQEvaluationDetailView.h"
#include "app/publishing/TQEvaluationPriceModel.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/TQEvaluationModel.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace publishingtest {
namespace {

// Sets the display texts and the raw date but no ids. The page joins these texts itself: series
// and spec with a space, the two region names with a space, mileage and year with a slash.
std::shared_ptr<TQEvaluationModel> filledEvaluation() {
  auto evaluation = std::make_shared<TQEvaluationModel>();
  evaluation->seriesidText = "宝马3系";
  evaluation->specidText = "2015款 320Li 时尚型";
  evaluation->pidText = "北京";
  evaluation->cidText = "北京";
  evaluation->mileageText = "5.2万公里";
  evaluation->firstregtime = "2015,3";
  evaluation->firstregtimeText = "2015年";
  return evaluation;
}

struct Style {
  std::string text;
  double size;
  ui::Color color;
};

// The line's runs as (text, point size, colour), the label's own style where a run has none.
std::vector<Style> styles(const ui::Label& label) {
  std::vector<Style> found;
  // The local keeps the attributed text alive, because line is a reference into it for the whole
  // loop.
  const auto text = label.attributedText();
  const auto& line = *text;
  for (const auto& run : line.runs()) {
    // Run ranges count UTF-16 units while the string holds UTF-8 bytes, so both ends are converted
    // before cutting. The caption 发车参考价： is 6 units long but 18 bytes.
    const size_t from = ui::utf8OffsetOfUtf16Index(line.string(), run.range.location);
    const size_t to = ui::utf8OffsetOfUtf16Index(line.string(), run.range.end());
    found.push_back({line.string().substr(from, to - from),
                     run.attributes.font.value_or(label.font()).pointSize(),
                     run.attributes.foregroundColor.value_or(label.textColor())});
  }
  return found;
}

void expectStyles(const ui::Label& label, const std::vector<Style>& expected) {
  const auto found = styles(label);
  // Stops before the loop could index past the shorter list. The assertion leaves this helper
  // alone; the calling test carries on.
  ASSERT_EQ(found.size(), expected.size());
  for (size_t index = 0; index < found.size(); ++index) {
    EXPECT_EQ(found[index].text, expected[index].text);
    EXPECT_DOUBLE_EQ(found[index].size, expected[index].size) << found[index].text;
    EXPECT_EQ(found[index].color, expected[index].color) << found[index].text;
  }
}

const ui::Color kCaption = ui::Color::fromRGB(74, 109, 162);
const ui::Color kOrange = ui::Color::fromRGB(255, 128, 0);
const ui::Color kSmallGrey = ui::Color::fromRGB(153, 153, 153);

TEST(TQEvaluationDetailViewTest, PriceLinesStyleCaptionNumberAndUnit) {
  PublishingPhone phone;
  auto page = TQEvaluationDetailView::create(phone.bounds(), *filledEvaluation());
  phone.open(page, 1, 0);
  EXPECT_TRUE(page->vPrice()->isHidden());
  auto price = std::make_shared<TQEvaluationPriceModel>();
  price->referenceprice = "12.5";
  // An empty price takes the no-data form: 暂无 in the number's style and 数据 in the unit's.
  price->newcarprice = "";
  page->reloadPriceView(price);
  EXPECT_FALSE(page->vPrice()->isHidden());
  expectStyles(*page->labReferencePrice(),
               {{"发车参考价：", 14, kCaption}, {"12.5 ", 20, kOrange}, {"万元", 10, kSmallGrey}});
  expectStyles(
      *page->labFloorPrice(),
      {{"新车4S店最低价：", 14, kCaption}, {"暂无", 20, kOrange}, {"数据", 10, kSmallGrey}});
  EXPECT_NE(phone.driver().findOne<ui::Label>("宝马3系 2015款 320Li 时尚型"), nullptr);
  EXPECT_NE(phone.driver().findOne<ui::Label>("北京 北京"), nullptr);
  EXPECT_NE(phone.driver().findOne<ui::Label>("5.2万公里/2015年"), nullptr);
  // Without an answer both lines say there is none.
  page->reloadPriceView(nullptr);
  EXPECT_EQ(page->labReferencePrice()->attributedText()->string(), "发车参考价：暂无数据");
  // Two reloads have run by now, yet the view event stands once in the list.
  EXPECT_EQ(PublishingPhone::events(), std::vector<std::string>{"evaResultView"});
  phone.driver().tap(page->tbTop()->btnLeft());
  phone.settle();
  EXPECT_EQ(phone.stack(), std::vector<std::string>{"TQView"});
  EXPECT_EQ(PublishingPhone::events(),
            (std::vector<std::string>{"evaResultView", "evaResultBack"}));
}

TEST(TQEvaluationDetailViewTest, EmptyOrPlaceholderPictureShowsTheLoadingImage) {
  const auto loading = ui::Image::named("display_load");
  // With a null image here, the comparison below could pass with null on both sides.
  ASSERT_NE(loading, nullptr);
  for (const char* url : {"", "http://img.example/nocar_240_180.jpg"}) {
    SCOPED_TRACE(url);
    // Each address gets its own phone and page, so the image left by the first cannot satisfy the
    // check for the second.
    PublishingPhone phone;
    auto page = TQEvaluationDetailView::create(phone.bounds(), *filledEvaluation());
    phone.open(page, 1, 0);
    auto price = std::make_shared<TQEvaluationPriceModel>();
    price->url = url;
    page->reloadPriceView(price);
    EXPECT_EQ(page->ivCar()->image(), loading);
  }
}

}  // namespace
}  // namespace publishingtest
