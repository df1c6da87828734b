// The own-car card on both phone widths: its frames and row heights in every style, the date line
// and expiry warning around the ten-day mark (and without a readable date), what the signed-in
// user's kind and the recommendation state change, where the photo comes from, the texts of a car
// with parts missing, and what each button records and reports.

#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CarInfoEditTexts.h"
#include "app/core/util/StringUtil.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/tests/InventoryCars.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/stats/log/KZLogManager.h"
#include "app/uikit/FadeImageLoading.h"
#include "platform/base/value.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using inventorytest::carOnSale;
using inventorytest::daysFromNow;
using inventorytest::inHouseEvents;

using inventorytest::signInDealer;

// Takes the list's place as the card's detail view. Its override only writes the call down, so a
// tap on "延长在售" can be checked without a real list opening its status form.
class ListSpy : public TQCarStatusListView {
  QV_CLASS(ListSpy, TQCarStatusListView)

 public:
  // Not owned, and null until the test sets it. The override uses it without a check, so it has to
  // be set before the extend button is tapped.
  qvtest::EventLog* log = nullptr;
  void onEditSourceStatus(const std::shared_ptr<TQCarInfoEditModel>& car,
                          const std::string& method) override {
    log->add("list", "onEditSourceStatus " + base::stringValue(car->carid) + " " + method);
  }
};

// The card's delegate. It writes down the operation code and the car's id, so a tap on "分享" for
// car 4711 gives the line "owner: didOperate 1997 4711".
class CardOwner : public TQCarSourceViewCellDelegate {
 public:
  explicit CardOwner(qvtest::EventLog& log) : log_(log) {}
  void carSourceViewCell(TQCarSourceViewCell&, unsigned operation,
                         const std::shared_ptr<TQCarInfoEditModel>& car) override {
    log_.add("owner",
             "didOperate " + std::to_string(operation) + " " + base::stringValue(car->carid));
  }

 private:
  qvtest::EventLog& log_;
};

// One card in a list-wide row of a phone, as a list shows it.
struct Card {
  // Has to stay the first member: the initializers below read the main screen and the harness's
  // log, so the phone must already be set up when they run. For the same reason it is destroyed
  // last.
  qvtest::ScreenHarness harness;
  std::shared_ptr<ui::View> root = ui::View::create(ui::Screen::main().bounds());
  std::shared_ptr<CardOwner> owner = std::make_shared<CardOwner>(harness.log());
  std::shared_ptr<TQCarSourceViewCell> cell;
  double width = ui::Screen::main().bounds().width();

  // The style is fixed when the cell is created, so a test that needs another style builds another
  // card.
  explicit Card(unsigned style, qvtest::Phone phone = qvtest::Phone::Standard) : harness(phone) {
    width = ui::Screen::main().bounds().width();
    root->setFrame(ui::Screen::main().bounds());
    cell = TQCarSourceViewCell::create("car", style, width);
    cell->setDelegate(owner);
    root->addSubview(cell);
    harness.show(root);
  }
  // Gives the cell its car, then asks the static height function with the same style, car and
  // width and applies the answer as the frame, as a list would for its row. The height is returned
  // so that a test can compare it with the frames inside the cell.
  double fill(const std::shared_ptr<TQCarInfoEditModel>& car) {
    cell->setCarInfo(car, cell->statusStyle());
    const double height =
        TQCarSourceViewCell::GetSourceViewHeight(cell->statusStyle(), *car, width);
    cell->setFrame({0, 0, width, height});
    // Lets layout finish before the caller reads any frames or taps a button.
    harness.settle();
    return height;
  }
  // Titles of the buttons directly inside the lower area, in subview order, which the tests use as
  // the order on the card. Other views, such as the warning label, are skipped.
  std::vector<std::string> buttons() const {
    std::vector<std::string> titles;
    for (auto& view : cell->moreView()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
        titles.push_back(button->currentTitle().value_or(""));
    return titles;
  }
  // The first label directly inside the lower area, or null when there is none. On an on-sale card
  // this is the expiry warning, on a rejected card the reason for the refusal.
  std::shared_ptr<ui::Label> warning() const {
    for (auto& view : cell->moreView()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label;
    return nullptr;
  }
  // Goes through the UI driver instead of calling the cell, so the button has to be on screen and
  // wired up for the tap to have an effect.
  void tap(const std::string& title) {
    harness.driver().tap(harness.driver().findOne<ui::Button>(title));
  }
};

TEST(TQCarSourceViewCellTest, TheBodyKeepsItsFramesOnBothWidths) {
  for (auto phone : {qvtest::Phone::Small, qvtest::Phone::Standard}) {
    Card card(TQCarStatusListViewStyleOnSale, phone);
    const double w = card.width;
    SCOPED_TRACE(w);
    // Thirty days is well outside the warning range, so the lower area holds nothing but its row
    // of buttons.
    card.fill(carOnSale(daysFromNow(30)));
    auto& cell = *card.cell;
    EXPECT_EQ(cell.ivCarPhoto()->frame(), ui::Rect(6, 8, 90, 68));
    // 52 + 16 = 68 and the width of 90 match the photo's size, so in the photo's own coordinates
    // the strip with the view count lies along its bottom edge.
    EXPECT_EQ(cell.numLb()->superview()->frame(), ui::Rect(0, 52, 90, 16));
    EXPECT_EQ(cell.numLb()->text(), "浏览12次");
    const ui::Rect title = cell.labTitle()->frame();
    EXPECT_EQ(title.origin, ui::Point(106, 10));
    // The photo ends at 6 + 90 = 96 and the text starts 10 further right, at 106. On a width of
    // 320 the title is 204 wide and ends at 310, which leaves the same margin of 10 that the price
    // and owner keep on the right.
    EXPECT_EQ(title.width(), w - 20 - 96);
    EXPECT_EQ(cell.labTitle()->text(), "宝马3系 2015款 320i 时尚型");
    EXPECT_EQ(cell.labInfo()->text(), "3.50万公里/2015年");
    // The rows hang on one another: the info row sits 10 below the title's bottom, and the owner
    // and date rows 10 below the info row. Comparing with the measured edges keeps the test
    // independent of the font's line height.
    EXPECT_EQ(cell.labInfo()->frame().origin, ui::Point(106, title.maxY() + 10));
    EXPECT_EQ(cell.labePrice()->text(), "18.80万");
    EXPECT_EQ(cell.labePrice()->frame().maxX(), w - 10);
    EXPECT_EQ(cell.labePrice()->frame().minY(), cell.labInfo()->frame().minY());
    EXPECT_EQ(cell.labOwner()->text(), "王五");
    EXPECT_EQ(cell.labOwner()->frame().maxX(), w - 10);
    EXPECT_EQ(cell.labOwner()->frame().minY(), cell.labInfo()->frame().maxY() + 10);
    EXPECT_EQ(cell.labTime()->frame().origin, ui::Point(106, cell.labInfo()->frame().maxY() + 10));
    // The line's lower edge, 83.5 + 0.5, is exactly where the lower area starts. That area's 44
    // points bring the card to 128.
    EXPECT_EQ(cell.lineImgView()->frame(), ui::Rect(6, 83.5, w - 12, 0.5));
    EXPECT_EQ(cell.moreView()->frame(), ui::Rect(0, 84, w, 44));
    EXPECT_EQ(card.buttons(), (std::vector<std::string>{"本地推荐", "分享", "更多"}));
    // Without a warning the three buttons are the first three subviews and split the width evenly,
    // so the third starts at two thirds.
    EXPECT_EQ(cell.moreView()->subviews()[2]->frame(), ui::Rect(2 * w / 3, 0, w / 3, 44));
  }
}

// Ten days left is the last value without a doubt inside the range: 10 warns and 11 does not. A
// date in the past counts as negative days and still warns, while a missing or unreadable date
// leaves the date line empty and brings no warning.
TEST(TQCarSourceViewCellTest, OnSaleTheWarningShowsFromTenDaysLeftAndNeedsAReadableDate) {
  struct Case {
    const char* name;
    std::optional<std::string> validdate;
    std::string date;
    // The number the warning sentence has to contain. No value means that no warning may appear.
    std::optional<std::string> warnedDays;
  };
  const Case cases[] = {
      {"10 days ahead", daysFromNow(10), "还有10天下架", "10"},
      {"11 days ahead", daysFromNow(11), "还有11天下架", std::nullopt},
      {"5 days past", daysFromNow(-5), "还有-5天下架", "-5"},
      {"no date", std::nullopt, "", std::nullopt},
      {"unreadable date", "2027/01/01", "", std::nullopt},
  };
  // The warning depends on the user's kind as well as on the date: a clue user gets none even with
  // three days left. The cases therefore run as the other kind.
  signInDealer(false);
  for (auto phone : {qvtest::Phone::Small, qvtest::Phone::Standard}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Card card(TQCarStatusListViewStyleOnSale, phone);
      const double height = card.fill(carOnSale(c.validdate));
      EXPECT_EQ(card.cell->labTime()->text(), c.date);
      // The date line is orange in all of these cases, warned or not, so the colour says nothing
      // about the ten-day mark.
      EXPECT_EQ(card.cell->labTime()->textColor(), ui::Color::fromRGB(255, 132, 0));
      if (!c.warnedDays) {
        EXPECT_EQ(height, 128);
        EXPECT_EQ(card.warning(), nullptr);
        EXPECT_EQ(card.buttons(), (std::vector<std::string>{"本地推荐", "分享", "更多"}));
        EXPECT_EQ(card.cell->lineImgView()->frame().minY(), 83.5);
        continue;
      }
      // 84 for the body, 36 for the warning and 44 for the buttons.
      EXPECT_EQ(height, 164);
      ASSERT_NE(card.warning(), nullptr);
      // The label and the exclamation mark both start at x 6, so the five leading spaces move the
      // first words to the right, where the mark leaves room for them.
      EXPECT_EQ(card.warning()->text(), "     该车将在" + *c.warnedDays +
                                            "天后下架，你可“推荐”此车，获得更多关注，快速成交");
      EXPECT_EQ(card.warning()->frame(), ui::Rect(6, 0, card.width - 12, 36));
      // The subviews come in the order label, mark, buttons. The indexes used here and below
      // depend on that order.
      auto mark = std::dynamic_pointer_cast<ui::ImageView>(card.cell->moreView()->subviews()[1]);
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->image(), ui::Image::named("carsource_exclamation"));
      EXPECT_EQ(mark->frame().origin, ui::Point(6, 2));
      EXPECT_EQ(card.buttons(), (std::vector<std::string>{"本地推荐", "分享", "延长在售", "更多"}));
      EXPECT_EQ(card.cell->moreView()->frame(), ui::Rect(0, 84, card.width, 80));
      EXPECT_EQ(card.cell->moreView()->subviews()[2]->frame().minY(), 36);
      // With a warning the separator moves down between warning and buttons, to 119.5 instead of
      // 83.5.
      EXPECT_EQ(card.cell->lineImgView()->frame().minY(), 84 + 36 - 0.5);
    }
  }
}

// Two reasons for a card to offer less: a clue user gets neither the recommend button nor the
// warning, and a car already recommended keeps its button but greyed and without effect.
TEST(TQCarSourceViewCellTest, AClueUserSeesShareAndMoreOnlyAndARecommendedCarIsQuiet) {
  {
    signInDealer(true);
    Card card(TQCarStatusListViewStyleOnSale);
    // Three days left would give a height of 164 for the other kind of user. Here the height
    // function has to leave out the 36 points of the warning, in step with the cell's content.
    EXPECT_EQ(card.fill(carOnSale(daysFromNow(3))), 128);
    EXPECT_EQ(card.warning(), nullptr);
    EXPECT_EQ(card.buttons(), (std::vector<std::string>{"分享", "更多"}));
    EXPECT_EQ(card.cell->labTime()->text(), "还有3天下架");
  }
  // Has to come before the next card is built and filled, since the content follows the user
  // signed in at that time.
  signInDealer(false);
  Card card(TQCarStatusListViewStyleOnSale);
  auto car = carOnSale(daysFromNow(30));
  // The value a car carries once it is recommended, and the one the list itself writes after a
  // successful recommendation.
  car->isrecommend = "10";
  card.fill(car);
  EXPECT_EQ(card.buttons(), (std::vector<std::string>{"本地推荐中", "分享", "更多"}));
  auto quiet = card.harness.driver().findOne<ui::Button>("本地推荐中");
  EXPECT_EQ(quiet->currentTitleColor(), ui::Color::fromRGB(199, 199, 199));
  // Drops whatever was recorded while the card was set up, so that the check below speaks of the
  // tap alone.
  device::StandIns::analytics().clear();
  card.tap("本地推荐中");
  EXPECT_TRUE(card.harness.log().lines().empty());
  EXPECT_TRUE(device::StandIns::analytics().events().empty());
}

TEST(TQCarSourceViewCellTest, EveryOtherStyleHasItsDateLineContentAndHeight) {
  // Uses a fixed date, because these styles print the day itself and not the days left. The
  // expected "2026/12/20下架" therefore does not depend on when the test runs.
  auto rejectedCar = [](std::string reason) {
    auto car = carOnSale("2026-12-20 10:00:00");
    car->errortextText = std::move(reason);
    return car;
  };
  // Long enough to need more than one line on both phone widths, which the last check of this test
  // confirms. The two literals join into one sentence without a break.
  const std::string longReason =
      "车辆照片不清晰，请重新上传车辆左前方、正后方"
      "和内饰照片后再次提交审核，谢谢配合";
  for (auto phone : {qvtest::Phone::Small, qvtest::Phone::Standard}) {
    // The cases are built anew for each phone, so no car object is shared between cards of
    // different widths.
    struct Case {
      const char* name;
      unsigned style;
      std::shared_ptr<TQCarInfoEditModel> car;
      std::string date;
      std::vector<std::string> buttons;
      // Whether the separator and the view count strip are visible. The two are independent: a
      // rejected card has the line but no view count, a sold one the reverse.
      bool lineShown, viewsShown;
    };
    const Case cases[] = {
        {"rejected",
         TQCarStatusListViewStyleRejected,
         rejectedCar("无被退回原因"),
         "2026/12/20下架",
         {},
         true,
         false},
        {"rejected, two lines",
         TQCarStatusListViewStyleRejected,
         rejectedCar(longReason),
         "2026/12/20下架",
         {},
         true,
         false},
        {"sold", TQCarStatusListViewStyleSold, rejectedCar(""), "2026/12/20下架", {}, false, true},
        {"draft", TQCarStatusListViewStyleDrafts, rejectedCar(""), "", {}, false, false},
        {"in review",
         TQCarStatusListViewStyleInReview,
         rejectedCar(""),
         "2026/12/20下架",
         {},
         false,
         false},
        {"taken down",
         TQCarStatusListViewStyleTakenDown,
         rejectedCar(""),
         "2026/12/20下架",
         {"重新发布", "改为已售"},
         true,
         true},
        {"taken down, no date",
         TQCarStatusListViewStyleTakenDown,
         carOnSale(std::nullopt),
         "",
         {"重新发布", "改为已售"},
         true,
         true},
    };
    for (const auto& c : cases) {
      // Built before the trace line because that line prints the card's width.
      Card card(c.style, phone);
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(card.width));
      const double height = card.fill(c.car);
      EXPECT_EQ(card.cell->labTime()->text(), c.date);
      EXPECT_EQ(card.cell->labTime()->textColor(), ui::Color::fromRGB(141, 142, 144));
      EXPECT_EQ(card.buttons(), c.buttons);
      EXPECT_EQ(card.cell->lineImgView()->isHidden(), !c.lineShown);
      EXPECT_EQ(card.cell->numLb()->superview()->isHidden(), !c.viewsShown);
      // A taken-down card has one row of buttons, 84 + 44 = 128. Sold, draft and in-review cards
      // end at 84 with an empty lower area.
      if (c.style == TQCarStatusListViewStyleTakenDown) {
        EXPECT_EQ(height, 128);
      } else if (c.style != TQCarStatusListViewStyleRejected) {
        EXPECT_EQ(height, 84);
        EXPECT_EQ(card.cell->moreView()->frame().height(), 0);
        continue;
      }
      if (c.style != TQCarStatusListViewStyleRejected) continue;
      // The reason wraps in 15 pt within W − 30, as measured.
      auto reason = card.warning();
      ASSERT_NE(reason, nullptr);
      // Measured with the width the label gets, 15 points in from either side. The expected height
      // thus follows the font in use instead of a fixed number.
      const double measured =
          StringUtil::sizeWithFontEX(*c.car->errortextText, ui::Font::systemFont(15),
                                     {card.width - 30, 1e6})
              .height;
      // The lower area is the text plus 15 above and 15 below, and the card ends 8 points after
      // it: 84 + 30 + 8 = 122. A text 18 high gives an area of 48 and a card of 140.
      EXPECT_EQ(height, measured + 122);
      EXPECT_EQ(reason->frame(), ui::Rect(15, 15, card.width - 30, measured));
      // The label must not want more room than it was given, or the end of the reason would be cut
      // off. Zero lines, checked next, means no limit on the number of lines.
      EXPECT_LE(reason->sizeThatFits({card.width - 30, 1e6}).height, measured);
      EXPECT_EQ(reason->numberOfLines(), 0);
      EXPECT_EQ(card.cell->moreView()->frame(), ui::Rect(0, 84, card.width, measured + 30));
      const double oneLine = ui::Font::systemFont(15).lineHeight();
      // One and a half line heights separate one line from two. The comparison works both ways:
      // the long reason has to wrap and the short one must not.
      EXPECT_EQ(measured > 1.5 * oneLine, c.car->errortextText == longReason);
    }
  }
}

// The first entry of the comma-separated thumbnails wins, then the first entry of the photos, then
// a picture that depends on the style. An empty thumbnail list counts the same as none.
TEST(TQCarSourceViewCellTest, ThePhotoComesFromTheThumbnailsThePhotosOrTheStylesPicture) {
  const auto local = ui::Image::named("carsource_cancle");
  // Stored under the name the draft case uses, so the card can find it on the device. Without this
  // file that case would have no picture to show.
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("local_4711_0.png", *local->pngData()));
  struct Case {
    const char* name;
    unsigned style;
    std::optional<std::string> thumbs, photos;
    // The address being loaded, or no value when nothing is requested, as for a photo on the
    // device or a card without photos.
    std::optional<std::string> url;
    const char* picture;  // named picture shown, or "local"
  };
  // The three-character name "a.j" is treated as no photo at all. Without photos, a draft shows
  // "carphoto_nophoto" while an on-sale card keeps the loading picture.
  const Case cases[] = {
      {"thumbnail first", TQCarStatusListViewStyleOnSale, "http://img/t1.jpg,http://img/t2.jpg",
       "http://img/a.jpg", "http://img/t1.jpg", "display_load"},
      {"photo", TQCarStatusListViewStyleOnSale, std::nullopt, "http://img/a.jpg,http://img/b.jpg",
       "http://img/a.jpg", "display_load"},
      {"local photo of a draft", TQCarStatusListViewStyleDrafts, "", "local_4711_0.png,http://b",
       std::nullopt, "local"},
      {"draft without photos", TQCarStatusListViewStyleDrafts, std::nullopt, std::nullopt,
       std::nullopt, "carphoto_nophoto"},
      {"too short a name", TQCarStatusListViewStyleDrafts, std::nullopt, "a.j", std::nullopt,
       "carphoto_nophoto"},
      {"on sale without photos", TQCarStatusListViewStyleOnSale, std::nullopt, std::nullopt,
       std::nullopt, "display_load"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Card card(c.style);
    auto car = carOnSale(daysFromNow(30));
    car->thumbimgurls = c.thumbs;
    car->imgurls = c.photos;
    card.fill(car);
    auto& photo = *card.cell->ivCarPhoto();
    EXPECT_EQ(FadeImageLoading::imageURL(photo), c.url);
    if (std::string(c.picture) == "local") {
      ASSERT_NE(photo.image(), nullptr);
      // Compares widths in pixels, since a picture read back from a file may have another scale
      // than the named one: 20 points at scale 1 and 10 points at scale 2 are both 20 pixels.
      EXPECT_EQ(photo.image()->size().width * photo.image()->scale(),
                local->size().width * local->scale());
    } else {
      EXPECT_EQ(photo.image(), ui::Image::named(c.picture));
    }
  }
}

// Each case takes one thing, or a few, from a complete car and checks all four texts, so a gap in
// one text must not disturb the others.
TEST(TQCarSourceViewCellTest, MissingPartsLeaveTheirPlacesEmpty) {
  struct Case {
    const char* name;
    // Applied to a new car for each case, before the card sees it.
    std::function<void(TQCarInfoEditModel&)> change;
    std::string title, info, price, views;
  };
  // Without a model version the title falls back to "carname", and without a series it is empty.
  // The units stay when a number is missing ("万公里/2015年"), a price of 0 shows nothing, and a
  // missing view count reads as 0.
  const Case cases[] = {
      {"series without spec",
       [](auto& car) {
         car.productname = "";
         car.carname = "宝马3系 手动";
       },
       "宝马3系 手动", "3.50万公里/2015年", "18.80万", "浏览12次"},
      {"nothing of a name", [](auto& car) { car.seriesname.reset(); }, "", "3.50万公里/2015年",
       "18.80万", "浏览12次"},
      {"no mileage, no price, no views",
       [](auto& car) {
         car.drivemileage = nullptr;
         car.bookprice = 0;
         car.viewsText.reset();
       },
       "宝马3系 2015款 320i 时尚型", "万公里/2015年", "", "浏览0次"},
      {"no registration", [](auto& car) { car.firstregtimeText.reset(); },
       "宝马3系 2015款 320i 时尚型", "3.50万公里/年", "18.80万", "浏览12次"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Card card(TQCarStatusListViewStyleOnSale);
    auto car = carOnSale(daysFromNow(30));
    c.change(*car);
    card.fill(car);
    EXPECT_EQ(card.cell->labTitle()->text(), c.title);
    EXPECT_EQ(card.cell->labInfo()->text(), c.info);
    EXPECT_EQ(card.cell->labePrice()->text(), c.price);
    EXPECT_EQ(card.cell->numLb()->text(), c.views);
  }
  Card card(TQCarStatusListViewStyleOnSale);
  auto car = carOnSale(daysFromNow(30));
  // Checked apart from the table because the owner has its own label, which has to become empty
  // and not fail on the missing person.
  car->salesPerson.reset();
  card.fill(car);
  EXPECT_EQ(card.cell->labOwner()->text(), "");
}

// Follows a car the way it really arrives: the model reads the JSON, setTextValue derives the
// display texts, and the card shows them. "3.5" becomes "3.50万公里", "2015-06" becomes "2015年" and
// 18.8 becomes "18.80万".
TEST(TQCarSourceViewCellTest, ShowsAListCarAsTheModelReadsItAndFillsItsTexts) {
  const auto json = base::Json::parse(R"({"carid": 4711, "seriesname": "宝马3系",
      "productname": "2015款 320i 时尚型", "drivemileage": "3.5", "firstregtime": "2015-06",
      "bookprice": 18.8, "validdate": "2026-12-20 10:00:00", "isrecommend": 10,
      "salesperson": {"salesid": 7, "salesname": "王五"}})");
  for (unsigned style : {TQCarStatusListViewStyleOnSale, TQCarStatusListViewStyleRejected}) {
    auto car = TQCarInfoEditModel::initWithJson(json);
    // Has to run before the card is filled, because the card shows the prepared texts.
    CarInfoEditTexts::setTextValue(*car);
    Card card(style);
    card.fill(car);
    EXPECT_EQ(card.cell->labTitle()->text(), "宝马3系 2015款 320i 时尚型");
    EXPECT_EQ(card.cell->labInfo()->text(), "3.50万公里/2015年");
    EXPECT_EQ(card.cell->labePrice()->text(), "18.80万");
    EXPECT_EQ(card.cell->labOwner()->text(), "王五");
    EXPECT_EQ(card.cell->numLb()->text(), "浏览0次");
    if (style == TQCarStatusListViewStyleOnSale) {
      // The JSON carries the recommendation state as the number 10, the model tests above use the
      // text "10", and both have to lead to the recommended title.
      EXPECT_EQ(card.buttons().at(0), "本地推荐中");
    } else {
      // The JSON has no reason for the refusal, so this wording has to come from the step that
      // fills the texts.
      EXPECT_EQ(card.warning()->text(), "无被退回原因");
      EXPECT_EQ(card.cell->labTime()->text(), "2026/12/20下架");
    }
  }
}

TEST(TQCarSourceViewCellTest, EachButtonRecordsItsEventsAndReportsItsCode) {
  struct Case {
    unsigned style;
    // The extend button exists only inside the ten-day range, which is why its case has 2 days
    // left and the others 30.
    int daysLeft;
    std::string button;
    // One entry per event: its id, followed by its attributes as JSON when it has some. An empty
    // list means the tap must record nothing here.
    std::vector<std::string> analytics;
    qvtest::EventLog::Lines log;
  };
  // Most buttons report a code to the delegate. "延长在售" goes to the detail view instead, and the
  // exact match of the log also proves that the delegate hears nothing of it.
  const Case cases[] = {
      {TQCarStatusListViewStyleTakenDown,
       30,
       "重新发布",
       {"mineCarDownRepublic"},
       {"owner: didOperate 1993 4711"}},
      {TQCarStatusListViewStyleTakenDown,
       30,
       "改为已售",
       {"mineCarDownSold"},
       {"owner: didOperate 1990 4711"}},
      {TQCarStatusListViewStyleOnSale, 30, "本地推荐", {}, {"owner: didOperate 1996 4711"}},
      {TQCarStatusListViewStyleOnSale, 30, "分享", {}, {"owner: didOperate 1997 4711"}},
      {TQCarStatusListViewStyleOnSale, 30, "更多", {}, {"owner: didOperate 1998 4711"}},
      {TQCarStatusListViewStyleOnSale,
       2,
       "延长在售",
       {"mineCarOnsaleExtend", R"(mineCarExtendView {"from":"在售车源"})"},
       {"list: onEditSourceStatus 4711 延长在售"}},
  };
  signInDealer(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Card card(c.style);
    auto list = ui::makeView<ListSpy>(ui::Screen::main().bounds());
    list->log = &card.harness.log();
    // The card needs its list before the tap, as the extend button calls it directly.
    card.cell->setDetailView(list);
    card.fill(carOnSale(daysFromNow(c.daysLeft)));
    device::StandIns::analytics().clear();
    card.tap(c.button);
    std::vector<std::string> analytics;
    for (const auto& event : device::StandIns::analytics().events())
      analytics.push_back(event.attributes.is_null() ? event.id
                                                     : event.id + " " + event.attributes.dump());
    EXPECT_EQ(analytics, c.analytics);
    EXPECT_EQ(card.harness.log().take(), c.log);
  }
}

// This button leaves the analytics empty, as the table above shows. Its record goes to the
// in-house log, where the page named is the card's class.
TEST(TQCarSourceViewCellTest, LocalRecommendationIsRecordedInHouseWithTheCardAsPage) {
  KZLogManager::shareManage()->afterDelay(-1);  // records go to the files
  signInDealer(false);
  Card card(TQCarStatusListViewStyleOnSale);
  card.fill(carOnSale(daysFromNow(30)));
  card.tap("本地推荐");
  const auto events = inHouseEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].starts_with("c_app_qvn_recommend TQCarSourceViewCell {")) << events[0];
  // The id has to be written as a JSON number, so the pattern has no quotes around 4711.
  EXPECT_NE(events[0].find(R"("car_id":4711)"), std::string::npos) << events[0];
}

TEST(TQCarSourceViewCellTest, AReusedCardShowsOnlyItsNewCarsContent) {
  signInDealer(false);
  Card card(TQCarStatusListViewStyleOnSale);
  // Two days left gives the first car the warning, its mark and the extend button, so the second
  // fill has something to clear away.
  card.fill(carOnSale(daysFromNow(2)));
  ASSERT_NE(card.warning(), nullptr);
  auto next = carOnSale(daysFromNow(20));
  // A different id, so the line logged by the tap tells which of the two cars the button reports.
  next->carid = 4712;
  EXPECT_EQ(card.fill(next), 128);
  EXPECT_EQ(card.warning(), nullptr);
  EXPECT_EQ(card.buttons(), (std::vector<std::string>{"本地推荐", "分享", "更多"}));
  // The separator has to come back up from 119.5, where the first car's warning had put it.
  EXPECT_EQ(card.cell->lineImgView()->frame().minY(), 83.5);
  card.tap("更多");
  EXPECT_EQ(card.harness.log().take(), (qvtest::EventLog::Lines{"owner: didOperate 1998 4712"}));
  // Compares the pointers, so the card has to hold the very object it was given and not an equal
  // one.
  EXPECT_EQ(card.cell->carInfo(), next);
}

}  // namespace
