/*
 * Drives the card that asks a dealer for one detail of a car at a time, from the step's JSON to
 * the result sent back. A step is turned into a model and handed to the cover, which sets up the
 * control for its input type; the tests then type, pick or tap and compare currentResult(). That
 * call takes an uploaded photo address and a picked city, either of which may be missing, and then
 * falls back on the step's own value. Button taps arrive at a delegate that logs a word for each,
 * so the order of calls can be compared as a list. One cover is reused for several steps in a
 * test, so values left from an earlier step would show up.
 */
#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/saleforms/TQSalesCarCoverView.h"
#include "app/saleforms/TQSalesCarJSModel.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_codec.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace {

// Logs a short word per call, so a test can compare the whole sequence at once and also notice a
// call that should not have come.
class CoverDelegate : public TQSalesCarCoverViewDelegate {
 public:
  std::vector<std::string> log;
  void salesCarCoverViewDidClickPhotoPickerBtn(TQSalesCarCoverView&) override {
    log.push_back("photo");
  }
  void salesCarCoverViewDidClickAlbumPickerBtn(TQSalesCarCoverView&) override {
    log.push_back("album");
  }
  void salesCarCoverViewDidClickUploadFailureLicense(TQSalesCarCoverView&) override {
    log.push_back("retry");
  }
  void salesCarCoverViewdidClickNextBtn(TQSalesCarCoverView&) override { log.push_back("next"); }
  void salesCarCoverViewdidClickPreBtn(TQSalesCarCoverView&) override { log.push_back("pre"); }
  void salesCarCoverViewShouldShowSelectedCityView(TQSalesCarCoverView&) override {
    log.push_back("city");
  }
};

struct CoverFixture {
  qvtest::ScreenHarness harness;  // first: closes after the members below let go
  std::shared_ptr<CoverDelegate> delegate = std::make_shared<CoverDelegate>();
  std::shared_ptr<TQSalesCarCoverView> cover;
  // Refers to the driver inside the harness, so the harness must be declared and built before it.
  qvtest::ViewDriver& driver;

  explicit CoverFixture(qvtest::Phone phone = qvtest::Phone::Standard)
      : harness(phone), driver(harness.driver()) {
    cover = TQSalesCarCoverView::create(ui::Screen::main().bounds());
    cover->setDelegate(delegate);
    harness.show(cover);
  }
  // Date lists are built before the cover sees the model, because the picker takes its rows from
  // them; steps without a date format skip that. The cover is shown again since a tap beside the
  // card may have hidden it, and laid out so that frames can be read straight away.
  std::shared_ptr<TQSalesCarJSModel> show(base::Json step) {
    auto model = TQSalesCarJSModel::modelWithStep(step);
    if (!model->dateFormat.empty()) model->createRegistDate();
    cover->setHidden(false);
    cover->changeStyleWithModel(model);
    cover->layoutIfNeeded();
    return model;
  }
  // Turns a view's bounds into the card's coordinates, so that views with different parents can be
  // compared.
  ui::Rect inCard(const ui::View& view) const {
    return view.convertRectToView(view.bounds(), cover->card().get());
  }
};

// The value sits in a list with one object, the same shape the picker steps use for several
// columns. Tests vary the kind and the key, as the key alone decides whether the VIN rules apply.
base::Json textStep(int kind, const std::string& key, base::Json value = "") {
  return {{"inputtype", kind},   {"title", "表显里程"},          {"key", key},
          {"unit", "万公里"},    {"data", {{{"value", value}}}}, {"btn_pre", "上一项"},
          {"btn_next", "下一项"}};
}

// The bounds have no leading zero in the month, as the picker's results do. The default range runs
// from March 2008 to May 2016, so the first and the last year are both cut short.
base::Json dateStep(const std::string& value, const std::string& min = "2008-3",
                    const std::string& max = "2016-5") {
  return {{"inputtype", 3},
          {"title", "首次上牌"},
          {"key", "firstregtime"},
          {"data", {{{"value", value}}}},
          {"datepicker", {{"min", min}, {"max", max}, {"format", "yyyy-MM"}}},
          {"btn_pre", "上一项"},
          {"btn_next", "下一项"}};
}

// The title is a text such as 5次 while the value stays the number 5, which lets tests tell what is
// shown from what is sent.
base::Json rows(std::initializer_list<int> values) {
  base::Json list = base::Json::array();
  for (int v : values) list.push_back({{"title", std::to_string(v) + "次"}, {"value", v}});
  return list;
}

TEST(TQSalesCarCoverViewTest, CardAndPickerScaleWithThePhone) {
  struct Case {
    qvtest::Phone phone;
    double width;
    double pickerGap;
  };
  for (Case c : {Case{qvtest::Phone::Small, 320, 0}, Case{qvtest::Phone::Standard, 375, 20},
                 Case{qvtest::Phone::Large, 414, 20}}) {
    SCOPED_TRACE(c.width);
    CoverFixture f(c.phone);
    f.show(dateStep(""));
    ui::Rect card = f.cover->card()->frame();
    EXPECT_DOUBLE_EQ(card.origin.x, 4);
    EXPECT_DOUBLE_EQ(card.width(), c.width - 8);
    // The height follows the screen width from a base of 320 at 375 points: about 273 on the
    // 320-point phone and about 353 on the 414-point one. The width is simply the screen less 4
    // points on either side.
    EXPECT_NEAR(card.height(), 320 * c.width / 375, 1e-9);
    ui::Rect picker = f.cover->pickerView()->frame();
    // The picker ends 20 points above the card's lower edge, except on the small phone, where it
    // reaches the edge.
    EXPECT_NEAR(picker.maxY(), card.height() - c.pickerGap, 1e-9);
    EXPECT_NEAR(picker.midX(), card.width() / 2, 1e-9);
    EXPECT_FALSE(f.cover->pickerView()->isHidden());
  }
}

TEST(TQSalesCarCoverViewTest, VincodeTakesSeventeenLettersAndDigitsOnly) {
  CoverFixture f;
  f.show(textStep(1, "vincode"));
  // The unit stays, blank, keeping room at the field's right end.
  auto unit = f.driver.findByText("         ");
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(f.driver.tap(f.cover->textField()));
  // The letters and digits go in one by one and the hyphen is dropped, leaving six characters.
  EXPECT_TRUE(f.driver.typeText("LSV2A8-"));
  EXPECT_EQ(f.cover->textField()->text(), "LSV2A8");
  f.cover->textField()->insertText("AB CD");  // pasted with a blank: refused whole
  EXPECT_EQ(f.cover->textField()->text(), "LSV2A8");
  // Six characters are already there, so ten digits and the Z make 17 and the final q is refused.
  // The deletion after that shows a full field can still be edited.
  EXPECT_TRUE(f.driver.typeText("1234567890Zq"));
  EXPECT_EQ(f.cover->textField()->text(), "LSV2A81234567890Z");
  EXPECT_TRUE(f.driver.deleteBackward());
  EXPECT_EQ(f.cover->textField()->text(), "LSV2A81234567890");
  // Other keys take anything.
  f.show(textStep(1, "drivemileage", 3.5));
  // The step's value is the number 3.5, and the field shows it as text.
  EXPECT_EQ(f.cover->textField()->text(), "3.5");
  f.cover->textField()->insertText("-x");
  EXPECT_EQ(f.cover->textField()->text(), "3.5-x");
}

TEST(TQSalesCarCoverViewTest, LongTextIsCutToAThousandCharactersAndCounted) {
  CoverFixture f;
  f.show(textStep(2, "usercomment", "车况良好"));
  EXPECT_NE(f.driver.findByText("4/1000"), nullptr);
  ASSERT_TRUE(f.driver.tap(f.cover->textView()));
  f.cover->textView()->setText("");
  std::string pasted;
  // Alternates a one-byte and a three-byte character, each one UTF-16 unit. A limit counted in
  // bytes would cut at a different place than the 1000 units expected here.
  for (int i = 0; i < 1200; ++i) pasted += i % 2 ? "车" : "a";
  f.cover->textView()->insertText(pasted);
  EXPECT_EQ(base::utf16Length(f.cover->textView()->text()), 1000u);
  EXPECT_EQ(f.cover->textView()->text(), base::utf16Prefix(pasted, 1000));
  EXPECT_EQ(f.cover->counterLabel()->text(), "1000/1000");
  // While the keyboard composes, nothing is cut; the composed text is cut once it is in.
  f.cover->textView()->setMarkedText("ni", {2, 0});
  // The two composed letters go past the limit and the counter says so. Cutting at this point
  // would disturb the keyboard's unfinished input.
  EXPECT_EQ(base::utf16Length(f.cover->textView()->text()), 1002u);
  EXPECT_EQ(f.cover->counterLabel()->text(), "1002/1000");
  f.cover->textView()->unmarkText();
  f.cover->textView()->insertText("你");
  // The finished character came in on top of a full text, so the surplus is cut and the count is
  // back at 1000.
  EXPECT_EQ(base::utf16Length(f.cover->textView()->text()), 1000u);
  EXPECT_EQ(f.cover->counterLabel()->text(), "1000/1000");
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
            base::Json::array({{{"key", "usercomment"}, {"value", f.cover->textView()->text()}}}));
}

TEST(TQSalesCarCoverViewTest, DatePickerOffersTheMonthsOfTheYearOnShowAndSendsThePick) {
  CoverFixture f;
  auto& picker = *f.cover->pickerView();
  struct Case {
    std::string stored;
    int yearRow;
    int monthRows;
    int monthRow;
    const char* sent;
  };
  const Case cases[] = {
      {"", 0, 10, 0, "2008-3"},         // no value: the first year from its first month
      {"2008-5", 0, 10, 2, "2008-5"},   // the first year lists 3 … 12
      {"2012-03", 4, 12, 2, "2012-3"},  // a middle year: row month − 1, sent without the zero
      {"2016-5", 8, 5, 4, "2016-5"},    // the last year lists 1 … 5
      {"2016-05", 8, 5, 4, "2016-5"},   // "05" is not in the list: the month row is not moved
      {"1999-7", 0, 10, 4, "2008-7"},   // a year not offered: the month in the first year
  };
  // One cover runs through the cases, so their order matters: the month written 05 matches no row,
  // and row 4 is what the case before it left selected. For 2012-03 the year row is 2012 − 2008 =
  // 4 and the month row 3 − 1 = 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    f.show(dateStep(c.stored));
    EXPECT_EQ(picker.numberOfComponents(), 2);
    EXPECT_EQ(picker.selectedRowInComponent(0), c.yearRow);
    EXPECT_EQ(picker.numberOfRowsInComponent(1), c.monthRows);
    EXPECT_EQ(picker.selectedRowInComponent(1), c.monthRow);
    EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
              base::Json::array({{{"key", "firstregtime"}, {"value", c.sent}}}));
  }
  EXPECT_NE(f.driver.findByText("年"), nullptr);
  EXPECT_NE(f.driver.findByText("月"), nullptr);
  // The dealer picks a middle year, then the first: the month column follows.
  f.show(dateStep("2012-3"));
  // The delegate call is made by hand, since it is what rebuilds the months. Back in 2008 the
  // column must shrink from twelve rows to the ten from March on, and its first row must read 3.
  f.cover->pickerViewDidSelectRow(picker, 0, 0);
  picker.selectRow(0, 0, false);
  EXPECT_EQ(picker.numberOfRowsInComponent(1), 10);
  EXPECT_EQ(f.cover->pickerViewTitleForRow(picker, 0, 1), "3");
  // One year: 1 to the upper month.
  f.show(dateStep("", "2016-3", "2016-9"));
  EXPECT_EQ(picker.numberOfRowsInComponent(1), 9);
  EXPECT_EQ(f.cover->pickerViewTitleForRow(picker, 0, 1), "1");
}

TEST(TQSalesCarCoverViewTest, ADateWithoutYearOrMonthToOfferSendsNoResult) {
  CoverFixture f;
  // In the first pair the upper year comes before the lower one, so there is no year to list. In
  // the second the single year has an upper month of 0, so there is no month.
  for (auto bounds : {std::pair{"2016-5", "2008-3"}, std::pair{"2016-13", "2016-0"}}) {
    SCOPED_TRACE(bounds.first);
    f.show(dateStep("2016", bounds.first, bounds.second));
    // The date itself comes back as an empty list, but the step's result is absent, so callers
    // must be ready for both forms of nothing.
    EXPECT_EQ(f.cover->getCurrentRegistDate(), base::Json::array());
    EXPECT_TRUE(base::isAbsent(f.cover->currentResult(std::nullopt, {})));
  }
  // Bounds beyond the calendar, on both sides or wholly after it.
  f.show(dateStep("", "9223372036854775807-1", "9223372036854775807-12"));
  EXPECT_TRUE(base::isAbsent(f.cover->currentResult(std::nullopt, {})));
  f.show(dateStep("", "1-1", "9223372036854775807-12"));
  // Both end years are offered, hence the one added. The bounds from year 1 to the huge one are
  // narrowed to this range.
  const long long years = TQSalesCarJSModel::kLastYear - TQSalesCarJSModel::kFirstYear + 1;
  EXPECT_EQ(f.cover->pickerView()->numberOfRowsInComponent(0), years);
  // A date near the far end must still be reachable and be sent unchanged after the narrowing.
  f.cover->scrollToSelectedDate("2100-12");
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
            base::Json::array({{{"key", "firstregtime"}, {"value", "2100-12"}}}));
}

// A page's text longer than the step takes (100 KB froze the screen for half a minute): the card
// shows the step's limit, and the whole text goes back unless the dealer changes it.
TEST(TQSalesCarCoverViewTest, APagesLongTextShowsTheStepsLimitAndGoesBackWhole) {
  CoverFixture f;
  std::string sent;
  // One character in three takes three bytes, so the text is larger in bytes than in characters
  // and a mix-up of the two would show in the cut.
  for (int i = 0; i < 100 * 1024; ++i) sent += i % 3 ? "," : "车";
  f.show(textStep(2, "usercomment", sent));
  EXPECT_EQ(f.cover->textView()->text(), base::utf16Prefix(sent, 1000));
  EXPECT_EQ(f.cover->counterLabel()->text(), "1000/1000");
  // The card shows 1000 characters, but untouched text is returned in full, so merely passing
  // through the step does not shorten the dealer's comment.
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
            base::Json::array({{{"key", "usercomment"}, {"value", sent}}}));
  // Once the dealer edits, what the card shows is what is sent.
  ASSERT_TRUE(f.driver.tap(f.cover->textView()));
  // Deleting one character from the 1000 shown leaves 999, and that is now the result. The part
  // beyond the limit is given up with the first edit.
  EXPECT_TRUE(f.driver.deleteBackward());
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
            base::Json::array({{{"key", "usercomment"}, {"value", base::utf16Prefix(sent, 999)}}}));
  // The next step starts from its own text.
  f.show(textStep(2, "usercomment", "短"));
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
            base::Json::array({{{"key", "usercomment"}, {"value", "短"}}}));
}

// The page sends the columns and rows: 300,000 columns took seconds to build.
TEST(TQSalesCarCoverViewTest, APickerOffersABoundedNumberOfColumnsAndRows) {
  CoverFixture f;
  base::Json many = base::Json::array();
  for (int i = 0; i < 5000; ++i) many.push_back({{"title", std::to_string(i)}, {"value", i}});
  base::Json columns = base::Json::array();
  // Two columns more than the limit, each with 5000 rows, so both limits are put to work at once.
  for (int i = 0; i < TQSalesCarCoverView::kMaxPickerColumns + 2; ++i)
    columns.push_back({{"key", "k" + std::to_string(i)}, {"subvalue", many}});
  // The value 4999 matches the last row of the full list, which lies beyond the rows offered.
  f.show({{"inputtype", 3}, {"key", "many"}, {"data", {{{"value", 4999}}}}, {"option", columns}});
  auto& picker = *f.cover->pickerView();
  EXPECT_EQ(picker.numberOfComponents(), TQSalesCarCoverView::kMaxPickerColumns);
  EXPECT_EQ(picker.numberOfRowsInComponent(0), TQSalesCarCoverView::kMaxPickerRows);
  // A value beyond the rows offered selects the first.
  EXPECT_EQ(picker.selectedRowInComponent(0), 0);
  // One entry per column offered; the two columns beyond the limit send nothing.
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}).size(),
            size_t(TQSalesCarCoverView::kMaxPickerColumns));
}

TEST(TQSalesCarCoverViewTest, ChoicePickerMatchesEveryColumnAgainstTheValueAndSendsOnePerColumn) {
  CoverFixture f;
  // The stored value is the text 5 while the rows hold numbers, so matching must bridge the two
  // kinds. In the first column two rows hold 5 and the earlier one, row 1, is taken; the second
  // has no 5 and stays at row 0.
  f.show({{"inputtype", 3},
          {"key", "transfercount"},
          {"title", "过户次数"},
          {"data", {{{"value", "5"}}, {{"value", "5"}}}},
          {"option",
           {{{"key", "first"}, {"unit", "年"}, {"subvalue", rows({1, 5, 5})}},
            {{"key", "second"}, {"subvalue", rows({2, 3})}}}}});
  auto& picker = *f.cover->pickerView();
  EXPECT_EQ(picker.selectedRowInComponent(0), 1);
  EXPECT_EQ(picker.selectedRowInComponent(1), 0);
  // The arguments are the row and then the column, so this asks for the second row of the first
  // column.
  EXPECT_EQ(f.cover->pickerViewTitleForRow(picker, 1, 0), "5次");
  picker.selectRow(1, 1, false);
  // What goes back is the row's own number 5, not the text that selected it, and each value
  // carries its column's key.
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
            base::Json::parse(R"([{"key":"first","value":5},{"key":"second","value":3}])"));
  // A tap on the dimmed surround hides the card and puts every column back at row 0.
  f.driver.tapAt({187, 20});
  EXPECT_TRUE(f.cover->isHidden());
  EXPECT_EQ(picker.selectedRowInComponent(0), 0);
  EXPECT_EQ(picker.selectedRowInComponent(1), 0);
  // Hiding the card this way is not a step forward or back, so the delegate hears nothing.
  EXPECT_TRUE(f.delegate->log.empty());
}

TEST(TQSalesCarCoverViewTest, ButtonsTellTheDelegateAndNextHidesTheErrorLine) {
  CoverFixture f;
  // Input type 4 only asks for confirmation: it has no key or data, and accordingly no result
  // below.
  f.show({{"inputtype", 4}, {"title", "确认"}, {"btn_pre", ""}, {"btn_next", "提交"}});
  f.cover->showErrorTipsMessage("请填写正确的格式");
  EXPECT_FALSE(f.cover->errorLabel()->isHidden());
  EXPECT_EQ(f.driver.findByText("上一项"), nullptr);
  EXPECT_TRUE(f.driver.tap(f.driver.findByText("提交")));
  // Next takes the error line down itself, before any new check could put it back. The previous
  // button leaves it alone, as the end of this test shows.
  EXPECT_TRUE(f.cover->errorLabel()->isHidden());
  EXPECT_TRUE(base::isAbsent(f.cover->currentResult(std::nullopt, {})));
  f.show(textStep(1, "drivemileage"));
  f.cover->showErrorTipsMessage("请填写正确的格式");
  // Showing the tip changes positions, so the layout has to run before the frames are measured.
  f.cover->layoutIfNeeded();
  // Under a text field the tip keeps its distance from the title.
  EXPECT_NEAR(f.inCard(*f.cover->errorLabel()).origin.y,
              f.inCard(*f.driver.findByText("表显里程")).maxY() + 15, 1e-9);
  EXPECT_TRUE(f.driver.tap(f.driver.findByText("上一项")));
  EXPECT_FALSE(f.cover->errorLabel()->isHidden());
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"next", "pre"}));
}

TEST(TQSalesCarCoverViewTest, LicenceStepOffersCameraAndAlbumThenThePhotoOrARetry) {
  CoverFixture f;
  f.show(textStep(5, "driverlicenseimage", ""));
  EXPECT_TRUE(f.driver.tap(f.driver.findByText("拍照")));
  EXPECT_TRUE(f.driver.tap(f.driver.findByText("相册")));
  // A failed upload: the slot offers a retry.
  f.cover->showLisicenWithImageURL("local1.jpg", false);
  EXPECT_EQ(f.driver.findByText("拍照"), nullptr);
  EXPECT_TRUE(f.driver.tap(f.driver.findByText(TQSalesCarCoverView::kRetryTitle)));
  // A good one shows the stored photo, and a tap on it does nothing.
  auto png = ui::encodePng(ui::Bitmap(4, 3));
  ASSERT_TRUE(png);
  // The photo has to be stored under its name first, because the cover is given just the name and
  // must find the image by it.
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("local2.jpg", *png));
  f.cover->showLisicenWithImageURL("local2.jpg", true);
  auto& license = *f.cover->licenseButton();
  EXPECT_NE(license.backgroundImageForState(ui::ControlState::Normal), nullptr);
  // The tap reaches the button but adds nothing to the log, which ends with the one retry from
  // before.
  EXPECT_TRUE(f.driver.tap(f.cover->licenseButton()));
  // An uploaded address passed in wins over the step's own value, which is empty here.
  EXPECT_EQ(f.cover->currentResult("http://img/a.jpg", {}),
            base::Json::parse(R"([{"key":"driverlicenseimage","value":"http://img/a.jpg"}])"));
  EXPECT_TRUE(f.driver.tap(f.driver.findByText("更换照片")));
  // Changing the photo takes the picture away and brings the two source buttons back, so the
  // dealer can start over.
  EXPECT_TRUE(license.isHidden());
  EXPECT_NE(f.driver.findByText("拍照"), nullptr);
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"photo", "album", "retry"}));
  // Without an upload on the page the step's own address goes back; a value of another kind
  // shows no photo control.
  f.show(textStep(5, "driverlicenseimage", 7));
  EXPECT_EQ(f.driver.findByText("拍照"), nullptr);
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
            base::Json::parse(R"([{"key":"driverlicenseimage","value":7}])"));
}

TEST(TQSalesCarCoverViewTest, CityRowShowsTheAreaOpensThePickerAndSendsTheArea) {
  CoverFixture f;
  struct Case {
    base::Json value;
    std::string shown;
  };
  // The shown text needs a city: a province alone gives an empty field, and so does a value that
  // is not an object.
  const Case cases[] = {
      {{{"pName", "广东"}, {"cName", "广州"}, {"cid", "440100"}}, "广东 广州"},
      {{{"pName", "北京"}, {"cName", "北京"}}, " 北京"},
      {{{"pName", "广东"}}, ""},
      {"not an area", ""},
  };
  for (const Case& c : cases) {
    f.show({{"inputtype", 6},
            {"key", "caraddress"},
            {"subtitle", "请选择"},
            {"data", {{{"value", c.value}}}}});
    EXPECT_EQ(f.cover->textField()->text(), c.shown) << c.value.dump();
    // The field cannot be typed in, yet the tap below still reports the city row, so the area can
    // be changed only through the city picker.
    EXPECT_FALSE(f.cover->textField()->isEnabled());
  }
  EXPECT_EQ(f.cover->textField()->placeholder(), "请选择");
  ASSERT_TRUE(f.driver.tap(f.cover->textField()));
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"city"}));
  // Sets the text shown and nothing else. The ids of the picked area are passed to currentResult()
  // separately, and that object is what is sent.
  f.cover->showSelectCityName("广东 深圳");
  EXPECT_EQ(f.cover->textField()->text(), "广东 深圳");
  base::Json picked = {{"pid", "440000"}, {"cid", "440300"}};
  EXPECT_EQ(f.cover->currentResult(std::nullopt, picked),
            base::Json::array({{{"key", "caraddress"}, {"value", picked}}}));
  // Without a pick, the step's value, a text read as JSON.
  f.show({{"inputtype", 6}, {"key", "caraddress"}, {"data", {{{"value", R"({"cid":"1"})"}}}}});
  EXPECT_EQ(f.cover->currentResult(std::nullopt, {}),
            base::Json::parse(R"([{"key":"caraddress","value":{"cid":"1"}}])"));
}

}  // namespace
