/*
 * Tests the evaluation form from its layout to its query, against a local server that takes the
 * place of the public site. The fixture opens the form on a simulated phone, and its helpers tap
 * rows, type mileage and hand over a picked car. What the user enters is checked in two places,
 * the field's text and the mEvaluation model the query is built from. Submitting either marks the
 * missing rows and sends nothing, or sends a request whose answer opens the result page or leaves
 * the form in place. Requests and toasts finish asynchronously, so those tests poll with a time
 * limit.
 */
#include <gtest/gtest.h>

#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/catalogue/tests/RegionFixture.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/publishing/TQEvaluationDetailView.h"
#include "app/publishing/TQEvaluationPriceModel.h"
#include "app/publishing/TQEvaluationView.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/TQEvaluationModel.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/calendar.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"

namespace publishingtest {
namespace {

constexpr const char* kEvaluatePath = "/phone/v40/cars/evaluate.ashx";
const ui::Color kGreyTitle = TQEvaluationView::kTitleGrey;
const ui::Color kRedTitle = TQEvaluationView::kMissing;

// Gives nullopt when no toast is up, which lets a test tell silence from a message and compare
// either with one expected value.
std::optional<std::string> toast() {
  if (!ui::ProgressHUD::isVisible()) return std::nullopt;
  return ui::ProgressHUD::status();
}

// Read from the clock, because the date row offers years counted back from the current one; a
// fixed year in the expectations would go stale.
int thisYear() { return base::Calendar::gregorian().components(base::Date::now()).year; }

// Owns the server, phone and form of one test. The server is a member, so it exists before SetUp
// asks for its address.
class TQEvaluationViewTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    // The reset comes first so that no address from an earlier test remains; after it the public
    // site points at the local server.
    APIServers::reset();
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
  }
  void TearDown() override {
    // Requests still running could call back into the form, so the queue has to drain before the
    // form and phone are released. The addresses are reset after that.
    EXPECT_TRUE(qvtest::runUntil(
        [] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
    form.reset();
    phone.reset();
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }
  // Replaces phone and form together. The returned reference is valid until the next call or until
  // form is reset.
  TQEvaluationView& open(qvtest::Phone kind = qvtest::Phone::Standard) {
    phone = std::make_unique<PublishingPhone>(kind);
    form = TQEvaluationView::create(phone->bounds());
    phone->open(form, 1, 0);
    return *form;
  }
  // Taps a row as a person would: after the form stopped moving.
  void tapRow(int tag) {
    phone->settle();
    phone->driver().tap(form->field(tag));
    phone->settle();
  }
  // Types each character as one keystroke; answers the field's text.
  std::string type(const std::string& keys) {
    // Goes byte by byte, so keys must be ASCII. The mileage row has to be open already, since the
    // keystrokes go to the field being edited while the answer is read from the mileage field.
    for (char key : keys) phone->driver().typeText(std::string(1, key));
    return form->field(TQEvaluationView::kMileageTag)->text();
  }
  // A car as the picker reports it: brand, series and (unless empty) one model version.
  void pickCar(const std::string& seriesId, const std::string& specId) {
    auto selection = std::make_shared<TQSelectedCarModel>();
    selection->mBrand->Name = "宝马";
    selection->mSeries->SeriesId = seriesId;
    selection->mSeries->Name = "宝马3系";
    // An empty specId leaves models empty, which is the incomplete choice the form has to refuse.
    if (!specId.empty()) {
      auto spec = std::make_shared<TQYearModel>();
      spec->SpecId = specId;
      spec->Name = "2015款 320Li 时尚型";
      selection->models.push_back(spec);
    }
    // No picker is shown. This one merely fills the callback's first parameter, and the form
    // receives the selection directly.
    auto picker = TQSelectCarViewController::create(2, 1);
    form->selectCarViewController(*picker, selection);
  }
  // Every row given: a car, a date, 5.2 万公里 and the first city.
  void fill() {
    // Opening the date and city rows is enough, as each writes its first choice at once: January
    // of this year and the first city. Only the mileage needs typing.
    pickCar("66", "20001");
    tapRow(TQEvaluationView::kDateTag);
    tapRow(TQEvaluationView::kMileageTag);
    type("5.2");
    tapRow(TQEvaluationView::kCityTag);
    form->closeKeyBoard();
    phone->settle();
  }

  qvtest::TestServer server;
  std::unique_ptr<PublishingPhone> phone;
  std::shared_ptr<TQEvaluationView> form;
};

TEST_F(TQEvaluationViewTest, RowsLieWhereTheFormPutsThem) {
  auto& view = open();
  auto hint = phone->driver().findOne<ui::Label>("请完整填写信息，以便准确估价");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->frame(), ui::Rect(0, 64, 375, 50));
  // Rows are 40 high with a gap of 7, so each starts 47 below the last: 114, 161, 208, 255, and
  // then the button at 302. The hint ends at 64 + 50 = 114, where the first row begins.
  const double ys[] = {114, 161, 208, 255};
  for (int index = 0; index < 4; ++index) {
    const int tag = TQEvaluationView::kCarTag + index;
    EXPECT_EQ(view.field(tag)->frame(), ui::Rect(15, ys[index], 345, 40));
    EXPECT_EQ(view.title(tag)->frame(), ui::Rect(20, ys[index], 75, 40));
    // A title carries its field's tag plus 10000, so the two never share a tag.
    EXPECT_EQ(view.title(tag)->tag(), tag + 10000);
  }
  EXPECT_EQ(view.btnEvaluate()->frame(), ui::Rect(15, 302, 345, 40));
  EXPECT_EQ(PublishingPhone::events(), std::vector<std::string>{"evaluateView"});
}

TEST_F(TQEvaluationViewTest, MileageKeystrokesFollowTheRules) {
  struct Case {
    const char* keys;
    const char* shown;
    double mileage;
  };
  const Case cases[] = {
      {"99.55", "99.55", 99.55},
      {"99.551", "99.55", 99.55},  // two decimals at most
      {"100", "10", 10},           // below 100 万公里
      {"05", "0", 0},
      {"0.", "0.", 0},
      {".5", "5", 5},              // no leading point
      {"12.345", "12.34", 12.34},  // five characters
      {"5 ", "5", 5},
      {"5.2", "5.2", 5.2},
  };
  auto& view = open();
  auto field = view.field(TQEvaluationView::kMileageTag);
  // A refused keystroke leaves the text as it was and the next key applies to that. For ".5" the
  // point is dropped and the 5 accepted; for "100" the last zero is dropped and 10 stays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    field->setText("");
    tapRow(TQEvaluationView::kMileageTag);
    EXPECT_EQ(type(c.keys), c.shown);
    EXPECT_DOUBLE_EQ(base::doubleValue(view.mEvaluation()->mileage), c.mileage);
  }
  // Relies on "5.2" being the last case in the table.
  EXPECT_EQ(view.mEvaluation()->mileageText, "5.2万公里");
  // Deleting the point of 99.5 would read 995; emptying the field leaves 0 and the bare unit.
  field->setText("99.5");
  // Puts the caret after the third character, just behind the point, so that the deletion hits the
  // point and not the last digit.
  field->setSelectedRange({3, 0});
  phone->driver().deleteBackward();
  EXPECT_EQ(field->text(), "99.5");
  field->setText("5");
  field->setSelectedRange({1, 0});
  phone->driver().deleteBackward();
  EXPECT_EQ(field->text(), "");
  EXPECT_DOUBLE_EQ(base::doubleValue(view.mEvaluation()->mileage), 0);
  EXPECT_EQ(view.mEvaluation()->mileageText, "万公里");
}

TEST_F(TQEvaluationViewTest, MileageEventOnlyWhenTheFieldHeldText) {
  open();
  tapRow(TQEvaluationView::kMileageTag);
  type("7");
  form->closeKeyBoard();
  tapRow(TQEvaluationView::kMileageTag);
  std::vector<base::Json> miles;
  for (const auto& event : device::StandIns::analytics().events())
    if (event.id == "evaluateMile") miles.push_back(event.attributes);
  // Compares the whole list, so an additional event would fail too. The row is opened twice, and
  // the first opening, with an empty field, adds nothing.
  EXPECT_EQ(miles, (std::vector<base::Json>{{{"mile", "7"}}}));
}

TEST_F(TQEvaluationViewTest, DateRowWritesThisYearAndJanuaryAndReopensOnTheStoredMonth) {
  auto& view = open();
  const int year = thisYear();
  const std::string y = std::to_string(year);
  tapRow(TQEvaluationView::kDateTag);
  // Opening the row already stores its first choice, without any wheel being turned. The model
  // keeps "year,month", its text holds the year alone, and the field shows both.
  EXPECT_EQ(view.mEvaluation()->firstregtime, y + ",1");
  EXPECT_EQ(view.mEvaluation()->firstregtimeText, y + "年");
  EXPECT_EQ(view.field(TQEvaluationView::kDateTag)->text(), y + "年1月");
  const auto& columns = *view.vSelector()->dataSource();
  // Twenty years, newest first: the current year in row 0 and year - 19 in row 19.
  ASSERT_EQ(columns[0].size(), 20u);
  EXPECT_EQ(columns[0].front(), y);
  EXPECT_EQ(columns[0].back(), std::to_string(year - 19));
  EXPECT_EQ(columns[1].size(), 12u);
  bool dated = false;
  for (const auto& event : device::StandIns::analytics().events())
    dated |= event.id == "evaluateDate" && event.attributes == base::Json{{"date", y + "年1月"}};
  EXPECT_TRUE(dated);

  int row0 = -1, row1 = -1;
  // Rows count from zero: 2025 - 2015 gives year row 10, and March gives month row 2.
  TQEvaluationView::buildDateSource("2015,3", 2025, row0, row1);
  EXPECT_EQ(row0, 10);
  EXPECT_EQ(row1, 2);
  for (const char* stored : {"2015", "1990,3", "2015,3,1", ""}) {
    // The rows still hold the previous call's results, so a zero shows that the call wrote it.
    TQEvaluationView::buildDateSource(stored, 2025, row0, row1);
    // Packs both rows into one number. "1990,3" lies 35 years back, beyond the twenty rows, so the
    // year falls to row 0 while March keeps row 2: 0 + 2 * 100 = 200. The strings without exactly
    // two parts give 0 for both.
    EXPECT_EQ(row0 + row1 * 100, std::string(stored) == "1990,3" ? 200 : 0) << stored;
  }
  view.mEvaluation()->firstregtime = std::to_string(year - 3) + ",7";
  // The row has to be closed first, because it is the next opening that picks up the stored month.
  view.closeKeyBoard();
  tapRow(TQEvaluationView::kDateTag);
  EXPECT_EQ(view.field(TQEvaluationView::kDateTag)->text(), std::to_string(year - 3) + "年7月");
}

TEST_F(TQEvaluationViewTest, CityRowWritesTheFirstRealCityAndReopensOnTheStoredOne) {
  auto& view = open();
  const auto provinces = TQProvinceModel::loadModel();
  // The second half of the test uses provinces[3], so at least four are needed.
  ASSERT_GT(provinces.size(), 3u);
  tapRow(TQEvaluationView::kCityTag);
  const auto first = TQCityModel::loadModelByProvinceId(provinces[0]->PI, false);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(base::integerValue(view.mEvaluation()->pid), provinces[0]->PI);
  EXPECT_EQ(base::integerValue(view.mEvaluation()->cid), first[0]->CI);
  EXPECT_NE(first[0]->CI, 0);
  EXPECT_EQ(view.field(TQEvaluationView::kCityTag)->text(),
            *provinces[0]->PN + " " + *first[0]->CN);

  const auto third = TQCityModel::loadModelByProvinceId(provinces[3]->PI, false);
  // Writes the ids straight into the model, as if chosen earlier; reopening must find their rows
  // again and refresh the city's text.
  view.mEvaluation()->pid = provinces[3]->PI;
  view.mEvaluation()->cid = third.back()->CI;
  view.closeKeyBoard();
  tapRow(TQEvaluationView::kCityTag);
  const auto& selected = view.vSelector()->selectedIndexPaths();
  EXPECT_EQ(selected[0].row, 3);
  EXPECT_EQ(selected[1].row, int(third.size()) - 1);
  EXPECT_EQ(view.mEvaluation()->cidText, third.back()->CN);
}

// The city column stood further down than the new province has cities: the last one is taken.
TEST_F(TQEvaluationViewTest, ProvinceWithFewerCitiesTakesItsLastCity) {
  auto& view = open();
  const auto provinces = TQProvinceModel::loadModel();
  // Zero also means "not found", so the first province can serve as neither. The search keeps the
  // first province with more than five cities and the last one with one or two.
  size_t many = 0, few = 0;
  for (size_t index = 0; index < provinces.size(); ++index) {
    const size_t count = TQCityModel::loadModelByProvinceId(provinces[index]->PI, false).size();
    if (count > 5 && !many) many = index;
    if (count >= 1 && count < 3) few = index;
  }
  ASSERT_TRUE(many && few);
  const auto manyCities = TQCityModel::loadModelByProvinceId(provinces[many]->PI, false);
  view.mEvaluation()->pid = provinces[many]->PI;
  // Index 5 exists because the province has more than five cities. The city column therefore opens
  // on row 5, a row the small province does not have; with two cities there, the choice must fall
  // back to row 1.
  view.mEvaluation()->cid = manyCities[5]->CI;
  tapRow(TQEvaluationView::kCityTag);
  view.vSelector()->selectRow(int(few), 0, false);
  const auto fewCities = TQCityModel::loadModelByProvinceId(provinces[few]->PI, false);
  EXPECT_EQ(base::integerValue(view.mEvaluation()->pid), provinces[few]->PI);
  EXPECT_EQ(base::integerValue(view.mEvaluation()->cid), fewCities.back()->CI);
  EXPECT_EQ(view.mEvaluation()->cidText, fewCities.back()->CN);
}

// Region data where only the first province has cities.
TEST_F(TQEvaluationViewTest, ProvinceWithoutCitiesLeavesTheCityUnset) {
  const auto provinces = TQProvinceModel::loadModel();  // kept from the shipped regions
  ASSERT_GT(provinces.size(), 1u);
  const std::string first = std::to_string(provinces[0]->PI);
  // Puts a single city under the first province. Its id is derived from the province's, and the
  // other provinces have an empty city column.
  RegionFixture regions("INSERT INTO City VALUES (" + std::to_string(provinces[0]->PI + 100) +
                        ", '甲市', " + first + ", 'J', 'jiashi', 0, 0);");
  auto& view = open();
  tapRow(TQEvaluationView::kCityTag);
  EXPECT_EQ(view.mEvaluation()->cidText, "甲市");
  // Moving to a province without cities still stores the province, but must clear the old city's
  // id and text. Otherwise the model would pair the new province with a city of another.
  view.vSelector()->selectRow(1, 0, false);
  EXPECT_EQ(base::integerValue(view.mEvaluation()->pid), provinces[1]->PI);
  EXPECT_TRUE(base::isAbsentOrNull(view.mEvaluation()->cid));
  EXPECT_EQ(view.mEvaluation()->cidText, std::nullopt);
  EXPECT_TRUE(view.vSelector()->dataSource()->at(1).empty());
  view.closeKeyBoard();
  phone->settle();
  phone->driver().tap(view.btnEvaluate());
  // Car, date and mileage were never given. The city row counts as missing too, although its
  // province is set.
  EXPECT_EQ(toast(), "还有4项未填写");  // the city among them
  EXPECT_EQ(view.title(TQEvaluationView::kCityTag)->textColor(), kRedTitle);
}

TEST_F(TQEvaluationViewTest, EmptyFormNamesFourMissingRowsAndAPickClearsOnlyItsTitle) {
  auto& view = open();
  phone->driver().tap(view.btnEvaluate());
  EXPECT_EQ(toast(), "还有4项未填写");
  for (int tag = TQEvaluationView::kCarTag; tag <= TQEvaluationView::kCityTag; ++tag)
    EXPECT_EQ(view.title(tag)->textColor(), kRedTitle) << tag;
  // The check for missing rows comes before the network, so an incomplete form sends no request.
  EXPECT_EQ(server.requestCount(), 0u);
  // Opening the row is itself a pick, since it stores the first city, and that turns this title
  // grey again.
  tapRow(TQEvaluationView::kCityTag);
  EXPECT_EQ(view.title(TQEvaluationView::kCityTag)->textColor(), kGreyTitle);
  for (int tag :
       {TQEvaluationView::kCarTag, TQEvaluationView::kDateTag, TQEvaluationView::kMileageTag})
    EXPECT_EQ(view.title(tag)->textColor(), kRedTitle) << tag;
}

TEST_F(TQEvaluationViewTest, CarWithoutSpecIsRefusedAndAGoodOneShowsItsNames) {
  auto& view = open();
  pickCar("66", "");
  EXPECT_EQ(toast(), "选择车辆信息异常");
  // The refused choice must not leave a half-filled name in the row.
  EXPECT_EQ(view.tvCarInfo()->text(), "");
  pickCar("66", "20001");
  EXPECT_EQ(view.tvCarInfo()->text(), "宝马3系 2015款 320Li 时尚型");
  // The picker hands ids over as strings, so they are compared by their integer value.
  EXPECT_EQ(base::integerValue(view.mEvaluation()->specid), 20001);
  EXPECT_EQ(base::integerValue(view.mEvaluation()->seriesid), 66);
  EXPECT_EQ(view.mEvaluation()->brandText, "宝马");
}

TEST_F(TQEvaluationViewTest, QuerySendsTheFiveKeysInOrderAndOpensTheResultOverTheForm) {
  server.on("GET", kEvaluatePath,
            qvtest::Reply::json(R"({"returncode":0,"message":"","result":{"newcarprice":"15.98",)"
                                R"("referenceprice":"9.35","url":""}})"));
  auto& view = open();
  fill();
  phone->driver().tap(view.btnEvaluate());
  // The detail page appears once the answer has been handled, which makes its pointer the signal
  // to wait for.
  ASSERT_TRUE(qvtest::runUntil([&] { return view.vEvaluationDetail() != nullptr; }, 5));
  phone->settle();
  const auto request = server.lastRequest();
  EXPECT_EQ(request.path, kEvaluatePath);
  std::vector<std::string> keys;
  // Keeps just the five keys of interest, in the order sent, so other parameters cannot disturb
  // the comparison. That filter would also hide a seriesid, hence its separate check below.
  for (const auto& [key, value] : request.queryItems)
    if (key == "pid" || key == "cid" || key == "mileage" || key == "firstregtime" ||
        key == "specid")
      keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"pid", "cid", "mileage", "firstregtime", "specid"}));
  EXPECT_EQ(request.queryValue("firstregtime"), std::to_string(thisYear()) + ",1");
  EXPECT_EQ(request.queryValue("mileage"), "5.2");
  EXPECT_EQ(request.queryValue("seriesid"), std::nullopt);
  EXPECT_EQ(phone->stack(),
            (std::vector<std::string>{"TQView", "TQEvaluationView", "TQEvaluationDetailView"}));
  const auto events = PublishingPhone::events();
  const auto city = std::find(events.begin(), events.end(), "evaluateCity");
  EXPECT_NE(city, events.end());
  EXPECT_EQ(view.mEvaluation()->mileageText, "5.2万公里");  // the form keeps its entries
  qvtest::advance(1);                                       // the loading toast fades
  phone->driver().tap(view.vEvaluationDetail()->tbTop()->btnLeft());
  phone->settle();
  EXPECT_EQ(phone->stack(), (std::vector<std::string>{"TQView", "TQEvaluationView"}));
}

TEST_F(TQEvaluationViewTest, AnswersOtherThanSuccessStayOnTheForm) {
  struct Case {
    const char* name;
    qvtest::Reply reply;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"refusal", qvtest::Reply::json(R"({"returncode":1,"message":"车型不支持估价"})"),
       "车型不支持估价"},
      {"silent refusal", qvtest::Reply::json(R"({"returncode":1})"), std::nullopt},
      {"no bytes", qvtest::Reply::json(""), std::nullopt},
  };
  auto& view = open();
  // Filled once for all cases: the entries must survive each failed answer, or the next round
  // would stop at the missing rows and send nothing.
  fill();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("GET", kEvaluatePath, c.reply);
    // Clears the previous round's toast so that an old message cannot pass for the new one.
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
    // The server's count runs on across the rounds, so a new request shows as an increase over
    // this value.
    const size_t before = server.requestCount();
    view.onClickEvaluate();
    ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > before; }, 5));
    // The loading toast gives way to the message, or fades.
    EXPECT_TRUE(qvtest::runUntil(
        [&] {
          phone->driver().wait(0.1);
          return toast() == c.shown;
        },
        5))
        << toast().value_or("none");
    EXPECT_EQ(view.vEvaluationDetail(), nullptr);
  }
}

TEST_F(TQEvaluationViewTest, TappingTheLoadingToastCancelsQuietly) {
  qvtest::Reply held = qvtest::Reply::json(R"({"returncode":0,"result":{}})");
  // The server holds the reply at this gate until openGate, which keeps the request pending while
  // the toast is tapped.
  held.gate = "answer";
  server.on("GET", kEvaluatePath, held);
  auto& view = open();
  fill();
  view.onClickEvaluate();
  EXPECT_EQ(toast(), "正在加载中...");
  // Makes sure the request has reached the server, so the cancel meets a query under way and not
  // one still unsent.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("answer") == 1; }, 5));
  AMToastView::toastView()->onClickCancle();
  qvtest::advance(1);
  server.openGate("answer");
  EXPECT_EQ(toast(), std::nullopt);
  EXPECT_EQ(view.vEvaluationDetail(), nullptr);
}

TEST_F(TQEvaluationViewTest, FormScrollsToTheEditedRowExceptOnA568PointScreen) {
  struct Case {
    qvtest::Phone kind;
    int tag;
    double offset;
    double rise;
  };
  // On the standard phone the offset grows from 0 for the date to 37 for the mileage and 81 for
  // the city; on the small one it stays 0. The rise depends on the row alone: 216 for the typed
  // mileage, 211 for the rows with a selector.
  const Case cases[] = {
      {qvtest::Phone::Standard, TQEvaluationView::kDateTag, 0, 211},
      {qvtest::Phone::Standard, TQEvaluationView::kMileageTag, 37, 216},
      {qvtest::Phone::Standard, TQEvaluationView::kCityTag, 81, 211},
      {qvtest::Phone::Small, TQEvaluationView::kMileageTag, 0, 216},
      {qvtest::Phone::Small, TQEvaluationView::kCityTag, 0, 211},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    auto& view = open(c.kind);
    tapRow(c.tag);
    EXPECT_DOUBLE_EQ(view.svMain()->contentOffset().y, c.offset);
    // The rise is measured from the bottom of the form up to the lower edge of the close button,
    // so it does not depend on the screen's height.
    EXPECT_DOUBLE_EQ(view.bounds().size.height - view.btnCloseKeyboard()->frame().maxY(), c.rise);
    EXPECT_DOUBLE_EQ(view.btnCloseKeyboard()->alpha(), 1);
    // The form goes before its phone. Left to open, the old phone would be replaced while the old
    // form was still held.
    form.reset();
    phone.reset();
  }
}

}  // namespace
}  // namespace publishingtest
