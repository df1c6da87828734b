/*
 * Opens the sale form for made-up cars and accounts and compares the views it builds with exact
 * frames, texts and model values. A typical test makes a SaleCarEditScreen, changes the field
 * under test on a copy of fullCar, opens the form and finds its rows by tag. The rows are laid out
 * when the form opens, so the car and the user have to be ready before that, and loops make a new
 * screen for each case. Two tests create the form by its class name and hand it its arguments
 * before it loads. The photo test points the API at a local server and waits for running uploads
 * before it gives the address back.
 */
#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/ShippedConfig.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "app/saleforms/tests/SaleCarEditScreen.h"
#include "app/uikit/AMRadioButton.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_switch.h"
#include "platform/ui/text_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/screen_frames.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace saleedittest {
namespace {

// An opener without any behaviour, used only to compare the delegate the form returns with the one
// it was given.
class OpenerOfTheForm : public base::Object, public TQSaleCarEditViewDelegate {
  QV_CLASS(OpenerOfTheForm, base::Object)
};

TEST(TQSaleCarEditViewTests, TopBarAndCardChainFollowTheModeAndTheBar) {
  struct Case {
    bool withCar;
    bool isRootViewShow;
    std::string title, right, left;
    double topInset;
  };
  // The first two cases differ only in the car, which decides between editing and a new sale. The
  // third hides the bar, which leaves its buttons without titles and the form without a top inset.
  for (const Case& c : std::vector<Case>{{true, true, "编辑", "完成", "返回", 64},
                                         {false, true, "商家卖车", "发布", "返回", 64},
                                         {true, false, "", "", "", 0}}) {
    SCOPED_TRACE(c.title + c.right);
    SaleCarEditScreen screen(Account::Dealer);
    auto& form = screen.open(c.withCar ? fullCar() : nullptr, c.isRootViewShow);
    auto& bar = *form.tbTop();
    EXPECT_EQ(bar.btnTitle()->titleForState(ui::ControlState::Normal).value_or(""), c.title);
    EXPECT_EQ(bar.btnRight()->titleForState(ui::ControlState::Normal).value_or(""), c.right);
    EXPECT_EQ(bar.btnLeft()->titleForState(ui::ControlState::Normal).value_or(""), c.left);
    EXPECT_EQ(form.svMain()->contentInset().top, c.topInset);
    // The resting offset is the negative inset, so with the bar the content begins at 64, right
    // under it, instead of behind it.
    EXPECT_EQ(form.svMain()->contentOffset().y, -c.topInset);
    EXPECT_EQ(form.isEditMode(), c.withCar);

    // The cards form a chain, each starting 15 below the one before. The photo card starts at 15
    // and is 97 high, so it ends at 112 and the next card starts at 127. A card that grows must
    // push down all those after it.
    double expectedY = 15;
    for (const auto& card : {form.vCarPhoto(), form.vCarBasic(), form.vCarLicense(),
                             form.vCarPrice(), form.vCarConect()}) {
      EXPECT_EQ(card->frame().minY(), expectedY);
      EXPECT_EQ(card->frame().width(), form.svMain()->bounds().width());
      expectedY = card->frame().maxY() + 15;
    }
    EXPECT_EQ(form.vCarPhoto()->frame().height(), 97);
    // The same gap of 15 closes the content, so the last card can be scrolled clear of the bottom
    // edge.
    EXPECT_EQ(form.svMain()->contentSize().height, form.vCarConect()->frame().maxY() + 15);
  }
}

// The form scrolled under its top bar shows through it only as far as the bar's alpha lets, in
// the frames the window draws.
TEST(TQSaleCarEditViewTests, RowsUnderTheTopBarShowOnlyWhatItsAlphaLetsThrough) {
  SaleCarEditScreen screen(Account::Dealer);
  auto& form = screen.open(fullCar());
  qvtest::ScreenFrames frames;
  frames.render();
  // With this offset the 64 points behind the bar show the content from 120 to 184. The second
  // card starts at 127, so its first row lies under the bar.
  form.svMain()->setContentOffset({0, 120});
  screen.harness.settle();
  const auto seen = frames.render();
  // The second frame is the same window without the form, the base for judging how much darker the
  // rows make the bar. Hiding the scroll view leaves the bar and the layout as they are.
  form.svMain()->setHidden(true);
  const auto empty = frames.render();
  form.svMain()->setHidden(false);
  EXPECT_EQ(qvtest::pixelsDarkerThanAlphaLets(*seen, *empty, *form.tbTop(), 0.94), "");
}

TEST(TQSaleCarEditViewTests, RowsFollowTheAccount) {
  struct Case {
    Account account;
    std::vector<std::string> basic, contact;
  };
  // Titles are compared with their inner spaces, which pad the short ones to a common width. At 51
  // a row, the dealer's six rows make a card of 306 and the other account's four one of 204.
  for (const Case& c : std::vector<Case>{
           {Account::Dealer,
            {"输入VIN码", "车辆信息", "所  在  地", "行驶里程", "车辆颜色", "车辆用途"},
            {"销售代表", "Q Q号码"}},
           {Account::Personal,
            {"车辆信息", "所  在  地", "行驶里程", "车辆颜色"},
            {"联  系  人", "手机号码"}}}) {
    SaleCarEditScreen screen(c.account);
    auto& form = screen.open(fullCar());
    EXPECT_EQ(form.isBusiness(), c.account == Account::Dealer);
    EXPECT_EQ(SaleCarEditScreen::titlesIn(*form.vCarBasic()), c.basic);
    EXPECT_EQ(SaleCarEditScreen::titlesIn(*form.vCarConect()), c.contact);
    // Rows of 51 follow each other without a gap: no empty band under the mileage.
    EXPECT_EQ(form.vCarBasic()->frame().height(), 51.0 * c.basic.size());
    EXPECT_EQ(screen.tagged(TQSaleCarEditView::kTagColour)->frame().minY(),
              screen.tagged(TQSaleCarEditView::kTagMileage)->frame().maxY());
    // Rows the account does not have are not built at all, so the lookup by tag gives null; they
    // are not merely hidden.
    EXPECT_EQ(screen.tagged(TQSaleCarEditView::kTagVin) != nullptr, c.account == Account::Dealer);
    EXPECT_EQ(screen.tagged(TQSaleCarEditView::kTagPurpose) != nullptr,
              c.account == Account::Dealer);
  }
}

TEST(TQSaleCarEditViewTests, DealerRowsShowTheCarAsBuilt) {
  SaleCarEditScreen screen(Account::Dealer);
  auto& form = screen.open(fullCar());
  using V = TQSaleCarEditView;
  EXPECT_EQ(screen.textOf(V::kTagVin), "LSVAM4187C2184032");
  EXPECT_EQ(screen.textOf(V::kTagCar), "速腾 2012款 1.4TSI 自动豪华型");
  // The car is not typed into this row, so its field takes no input and only shows the name.
  EXPECT_FALSE(screen.tagged<ui::TextField>(V::kTagCar)->isEnabled());
  EXPECT_EQ(screen.textOf(V::kTagMileage), "6.30");
  EXPECT_EQ(screen.textOf(V::kTagColour), "黑色");
  EXPECT_EQ(screen.textOf(V::kTagPurpose), "商用");
  // The salesperson as the dealer's own list has them now.
  EXPECT_EQ(screen.textOf(V::kTagContactName), "王磊 13900002222");
  // One tag serves two meanings: this row holds the QQ number for a dealer and the mobile number
  // for any other account.
  EXPECT_EQ(screen.textOf(V::kTagContactNumber), "80002");
  // The colour is picked from the form's selector, which comes up in place of the keyboard.
  EXPECT_EQ(screen.tagged<ui::TextField>(V::kTagColour)->inputView(), form.vSelector());

  // The VIN row's title stands over its hint, its hairline right of both.
  auto vin = screen.tagged<ui::TextField>(V::kTagVin);
  EXPECT_EQ(vin->leftView()->frame().width(), 111);
  // Finds a row's vertical hairlines by their shape, 24 high and less than 1 wide, since they
  // carry no tag here. A change to either size empties the list, and the comparisons below fail.
  const auto lines = [](const ui::TextField& field) {
    std::vector<double> xs;
    for (const auto& view : field.subviews()) {
      if (view->frame().height() == 24 && view->frame().width() < 1)
        xs.push_back(view->frame().minX());
    }
    return xs;
  };
  // The VIN title takes 111, so its line stands at 110, the last point of the title view; an
  // ordinary row has its line at 78.
  EXPECT_EQ(lines(*vin), std::vector<double>{110});
  EXPECT_EQ(lines(*screen.tagged<ui::TextField>(V::kTagMileage)), std::vector<double>{78});
  EXPECT_NE(screen.harness.driver().findByText("非保证金商家选填"), nullptr);
}

TEST(TQSaleCarEditViewTests, LocationIsTheUsersOwnAndReplacesTheCars) {
  SaleCarEditScreen screen(Account::Personal);
  auto car = fullCar();
  auto& form = screen.open(car);
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagLocation), "北京 北京");
  // The place comes from the user's account. It goes into the edited copy as well as into the row,
  // so saving the form sends the user's city, not the one the car came with.
  EXPECT_EQ(form.provinceStr(), "北京");
  EXPECT_EQ(base::integerValue(form.mCarInfoEdit()->provinceid), 11);
  EXPECT_EQ(base::integerValue(form.mCarInfoEdit()->cityid), 1101);
  // The given car keeps its own.
  EXPECT_EQ(base::integerValue(car->cityid), 3101);
  // The first reference-price query, at the end of the build, already asks for the user's place.
  ASSERT_TRUE(qvtest::runUntil([&] { return screen.prices.requestCount() > 0; }, 5));
  const auto first = screen.prices.requests().front();
  EXPECT_EQ(first.queryValue("pid"), "11");
  EXPECT_EQ(first.queryValue("cid"), "1101");
  // One request in all, so no earlier query went out with the car's own city 3101 before the
  // user's place was set.
  EXPECT_EQ(screen.prices.requestCount(), 1u);
}

TEST(TQSaleCarEditViewTests, CarRowShowsCatalogueOrHandEnteredNames) {
  struct Case {
    const char* json;
    std::string text;
  };
  // A catalogue car needs both the series and the product name. A car entered by hand joins its
  // name, gearbox and displacement and adds the unit, so 1.5 becomes 1.5L. With the series alone
  // the row stays empty, as if no car had been chosen.
  for (const Case& c :
       std::vector<Case>{{R"({"seriesname": "卡罗拉", "productname": "2014款 1.6L 自动GL"})",
                          "卡罗拉 2014款 1.6L 自动GL"},
                         {R"({"carname": "自编车型", "gearbox": "手动", "displacement": "1.5"})",
                          "自编车型 手动 1.5L"},
                         {R"({"seriesname": "卡罗拉"})", ""}}) {
    SaleCarEditScreen screen(Account::Personal);
    screen.open(TQCarInfoEditModel::initWithJson(base::Json::parse(c.json)));
    EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagCar), c.text);
  }
}

TEST(TQSaleCarEditViewTests, ColourSwatchFollowsTheColourId) {
  struct Case {
    int colorid;
    std::string text;
    double border;
    bool otherImage;
    std::optional<ui::Color> fill;
  };
  // White is the only colour here with a border, as its fill alone would not stand out on a white
  // row. An id outside the table, such as 99, is shown like 13, with the picture in place of a
  // fill. The id 0 means that no colour is chosen yet, which leaves both the text and the swatch
  // empty.
  for (const Case& c : std::vector<Case>{{2, "白色", 0.5, false, ui::Color::fromRGB(255, 255, 255)},
                                         {5, "红色", 0, false, ui::Color::fromRGB(220, 40, 40)},
                                         {13, "其他", 0, true, std::nullopt},
                                         {99, "其他", 0, true, std::nullopt},
                                         {0, "", 0, false, std::nullopt}}) {
    SCOPED_TRACE(c.colorid);
    SaleCarEditScreen screen(Account::Personal);
    auto car = fullCar();
    car->colorid = c.colorid;
    auto& form = screen.open(car);
    EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagColour), c.text);
    auto& swatch = *form.vShowColor();
    EXPECT_EQ(swatch.frame(), (ui::Rect{200, 19, 13, 13}));
    EXPECT_EQ(swatch.layer()->borderWidth(), c.border);
    EXPECT_EQ(swatch.image() == ui::Image::named("color_other"), c.otherImage);
    // Cases without a fill must be clear, so a colour left behind the picture or on an unset car
    // fails here.
    EXPECT_EQ(swatch.backgroundColor(), c.fill.value_or(ui::Color::clear()));
  }
}

TEST(TQSaleCarEditViewTests, CommentShowsWhatIsLeftOfItsThousandCharacters) {
  struct Case {
    std::optional<std::string> comment;
    std::string left;
  };
  // The third comment has 15 characters, which leaves 1000 - 15 = 985. In UTF-8 they take 45
  // bytes, so counting bytes would give 955. A missing comment counts the same as an empty one.
  for (const Case& c : std::vector<Case>{
           {std::nullopt, "1000"}, {"", "1000"}, {"一二三四五六七八九十一二三四五", "985"}}) {
    SaleCarEditScreen screen(Account::Personal);
    auto car = fullCar();
    car->usercomment = c.comment;
    screen.open(car);
    EXPECT_EQ(screen.tagged<ui::Label>(TQSaleCarEditView::kTagCommentCount)->text(), c.left);
    EXPECT_EQ(screen.tagged<ui::TextView>(TQSaleCarEditView::kTagComment)->text(),
              c.comment.value_or(""));
  }
}

TEST(TQSaleCarEditViewTests, CommentTakesTheQQRowOfASalespersonWithoutOne) {
  for (bool withQQ : {true, false}) {
    SaleCarEditScreen screen(Account::Dealer);
    auto listed = user(Account::Dealer);
    // The form shows the salesperson as the user's list has them, so the number has to go from the
    // list here and from the car below.
    if (!withQQ) listed->salespersonlist.front()->salesqq = std::nullopt;
    // Saved before the form opens, because the contact rows are laid out from the stored user at
    // that time.
    ASSERT_TRUE(UserInfoModel::saveModel(listed));
    auto car = fullCar();
    if (!withQQ) car->salesPerson->salesqq = std::nullopt;
    auto& form = screen.open(car);
    auto header = screen.tagged(TQSaleCarEditView::kTagCommentHeader);
    auto salesperson = screen.tagged(TQSaleCarEditView::kTagContactName);
    auto qq = screen.tagged(TQSaleCarEditView::kTagContactNumber);
    auto comment = screen.tagged(TQSaleCarEditView::kTagComment);
    // The comment's header follows the last contact row in use: the QQ row when there is a number,
    // otherwise the salesperson's row, so no empty band is left between them.
    EXPECT_EQ(header->frame().minY(), (withQQ ? qq : salesperson)->frame().maxY());
    EXPECT_EQ(form.vCarConect()->frame().height(), comment->frame().maxY() + 15);
  }
}

TEST(TQSaleCarEditViewTests, FormEditsACopyThatAlwaysHasASalesperson) {
  SaleCarEditScreen screen(Account::Personal);
  auto car = TQCarInfoEditModel::initWithJson(
      base::Json::parse(R"({"carid": 88, "seriesname": "卡罗拉", "productname": "GL"})"));
  car->salesPerson = nullptr;  // an answer without a salesperson
  auto& form = screen.open(car);
  // The form works on its own copy, so leaving it without saving cannot change the car that the
  // list or the detail page still shows.
  ASSERT_NE(form.mCarInfoEdit(), car);
  ASSERT_NE(form.mCarInfoEdit()->salesPerson, nullptr);
  // The copy gets an empty salesperson when the given car has none, so the form can write to it
  // without asking. The given car must keep its null.
  form.mCarInfoEdit()->salesPerson->salesname = "李娜";
  form.mCarInfoEdit()->set(&TQCarInfoEditModel::usercomment, std::optional<std::string>("改"));
  EXPECT_EQ(car->salesPerson, nullptr);
  EXPECT_EQ(car->usercomment, std::nullopt);
  // The given car itself is kept beside the copy, as the same object.
  EXPECT_EQ(form.mCarInfoEditOrigin(), car);

  // The case of a car that does have a salesperson. Copying only the car would share that object,
  // and the new name would then show up in the original too.
  SaleCarEditScreen other(Account::Dealer);
  auto withPerson = fullCar();
  auto& second = other.open(withPerson);
  second.mCarInfoEdit()->salesPerson->salesname = "李娜";
  EXPECT_EQ(withPerson->salesPerson->salesname, "王磊");
}

TEST(TQSaleCarEditViewTests, NewCarGetsAnUnpublishedModel) {
  SaleCarEditScreen screen(Account::Dealer);
  auto& form = screen.open(nullptr);
  EXPECT_EQ(form.mCarInfoEditOrigin(), nullptr);
  // A negative carid tells a car that is not yet published from one the server knows.
  EXPECT_LT(base::doubleValue(form.mCarInfoEdit()->carid), 0);
  EXPECT_NE(form.mCarInfoEdit()->salesPerson, nullptr);
}

// Opened by name from a list, as its own initialiser would: built as it slides in, not when the
// slide ends, and built once; only the reference-price band's page waits for the slide's end.
TEST(TQSaleCarEditViewTests, MadeByNameItSlidesInBuiltFromItsArgumentsAndIsFreed) {
  SaleCarEditScreen screen(Account::Dealer);
  // Watches the form without keeping it alive. The block below holds the strong references, so
  // that after it only a leftover owner, such as a cycle between views or a pending callback,
  // could keep the form.
  std::weak_ptr<TQSaleCarEditView> gone;
  {
    auto navigator = TQViewController::create();
    screen.harness.show(navigator->view());
    auto form = std::dynamic_pointer_cast<TQSaleCarEditView>(
        base::ClassRegistry::create("TQSaleCarEditView"));
    ASSERT_NE(form, nullptr);
    // Creation by name passes no bounds, so the form must get its frame before it builds its rows.
    form->setFrame(navigator->vMain()->bounds());
    // All arguments have to be in place before openView: the form builds itself while it slides
    // in, and anything set later would miss the build.
    screen_arguments::set(*form, {{"fromPage", 1}});
    screen_arguments::setObject(*form, "mCarInfoEdit", fullCar());
    auto opener = std::make_shared<OpenerOfTheForm>();
    screen_arguments::setDelegate(*form, "delegate", opener);
    navigator->openView(form, 1, 0);
    // A tenth of a second is still within the slide, so what is checked next was built by opening
    // alone and not by the load at the end.
    qvtest::advance(0.1);
    EXPECT_FALSE(form->isHasLoad()) << "still sliding in";
    auto vin = screen.tagged<ui::TextField>(TQSaleCarEditView::kTagVin);
    ASSERT_NE(vin, nullptr) << "built as it slides in";
    EXPECT_EQ(vin->text(), "LSVAM4187C2184032");
    EXPECT_EQ(form->delegate().get(), opener.get());
    EXPECT_EQ(form->fromPage(), 1u);
    EXPECT_TRUE(form->isRootViewShow());
    EXPECT_TRUE(form->isEditMode());
    const auto& band = *form->wvReferencePrice();
    EXPECT_FALSE(band.isLoading()) << "the band's page waits for the slide to end";
    // Counts every view in the window. The second count, after the slide, must be the same, which
    // would catch rows being built twice on top of each other.
    const auto views = screen.harness.driver().findAll([](const ui::View&) { return true; }, true);

    qvtest::advance(0.3);
    EXPECT_TRUE(form->isHasLoad());
    // Either state will do: by now the page may still be loading or may already have its request.
    EXPECT_TRUE(band.isLoading() || band.request());
    EXPECT_EQ(screen.harness.driver().findAll([](const ui::View&) { return true; }, true).size(),
              views.size())
        << "loading after the slide builds nothing again";
    navigator->closeView(form, 0);
    // Gives the closing slide time to end, so the navigator has let go of the form before the
    // block does.
    qvtest::advance(0.5);
    gone = form;
  }
  // The window has to be closed first, since it still holds the navigator's view.
  screen.harness.close();
  EXPECT_TRUE(gone.expired());
}

TEST(TQSaleCarEditViewTests, MadeByNameFromAScriptItTakesTheCarsJson) {
  SaleCarEditScreen screen(Account::Personal);
  auto form = std::dynamic_pointer_cast<TQSaleCarEditView>(
      base::ClassRegistry::create("TQSaleCarEditView"));
  // A script can pass only plain values, so the car arrives as nested JSON and the form turns it
  // into a model of its own. The flag given as false must also replace the default.
  screen_arguments::set(
      *form,
      {{"isRootViewShow", false},
       {"mCarInfoEdit",
        {{"carid", 3100527}, {"seriesname", "捷达"}, {"productname", "2017款 1.5L 自动时尚型"}}}});
  // No navigator opens the form here, so the load is called by hand, after the arguments and
  // before the form is shown.
  form->viewdidLoad();
  screen.harness.show(form);
  EXPECT_FALSE(form->isRootViewShow());
  EXPECT_EQ(screen.textOf(TQSaleCarEditView::kTagCar), "捷达 2017款 1.5L 自动时尚型");
  EXPECT_EQ(base::integerValue(form->mCarInfoEdit()->carid), 3100527);
}

// ---- Dates, documents and dealer rows ----

TEST(TQSaleCarEditViewTests, LaterDateRowsShowOnceTheCarHasADate) {
  struct Case {
    const char* name;
    std::optional<std::string> firstregtime, insurancedate;
    double alpha;
    bool linesHidden;
  };
  // One later date is enough to show all three later rows, as the insurance-only case tells. The
  // lines follow the first registration instead: without it they stay hidden even though the rows
  // are visible.
  for (const Case& c : std::vector<Case>{{"all", "2013-5", "2016-11", 1, false},
                                         {"insurance only", std::nullopt, "2016-11", 1, true},
                                         {"none", std::nullopt, std::nullopt, 0, true}}) {
    SCOPED_TRACE(c.name);
    for (Account account : {Account::Dealer, Account::Personal}) {
      SaleCarEditScreen screen(account);
      auto car = fullCar();
      car->firstregtime = c.firstregtime;
      car->insurancedate = c.insurancedate;
      // Clears the other two dates, so that only the two named in the case decide what shows.
      car->verifytime = car->veticaltaxtime = std::nullopt;
      auto& form = screen.open(car);
      EXPECT_EQ(screen.textOf(11000), c.firstregtime.value_or(""));
      EXPECT_EQ(screen.textOf(11002), c.insurancedate.value_or(""));
      for (int n = 1; n <= 3; ++n) {
        // Hidden rows stay in the view tree with an alpha of 0, so they can still be found by tag;
        // only the layout below closes up.
        EXPECT_EQ(screen.tagged(11000 + n)->alpha(), c.alpha);
        EXPECT_EQ(screen.tagged(23400 + n)->isHidden(), c.linesHidden);
      }
      // What follows the dates sits right under the first-registration row without them.
      const double firstBottom = screen.tagged(11000)->frame().maxY();
      const double next =
          account == Account::Dealer
              ? screen.tagged(TQSaleCarEditView::kTagLicensePhotoRow)->frame().minY()
              : screen.tagged(11004)->frame().minY();
      // Three later rows of 50 make 150. When they show, the next row starts 150 under the first
      // date row, and otherwise directly at its bottom edge.
      EXPECT_EQ(next, firstBottom + c.alpha * 150);
      // A dealer has four date rows (200), the licence photos (95) and the closed report and
      // warranty rows (50 each), 395 in all. Other accounts have seven rows of 50, four dates and
      // three documents, so 350. Without the later dates that leaves 245 and 200.
      const double rowsHeight = account == Account::Dealer ? 200 + 95 + 50 + 50 : 350;
      EXPECT_EQ(form.vCarLicense()->frame().height(), rowsHeight - (c.alpha ? 0 : 150));
      EXPECT_EQ(form.vLicenseBottomLine()->frame().maxY(), form.vCarLicense()->frame().height());
    }
  }
}

TEST(TQSaleCarEditViewTests, DocumentCodesSelectTheirButton) {
  struct Case {
    base::Json code;
    uint64_t selected;
    long long stored;
  };
  // Codes and buttons run in a different order: code 3 is the second button and code 2 the third.
  // A code of 0 or null selects the first button and also writes 1 into the model, so the default
  // gets saved. An unknown code such as 5 selects nothing and is kept as it is.
  for (const Case& c : std::vector<Case>{{0, 0, 1},
                                         {nullptr, 0, 1},
                                         {1, 0, 1},
                                         {3, 1, 3},
                                         {2, 2, 2},
                                         {5, AMRadioButton::kNotFound, 5}}) {
    SCOPED_TRACE(c.code.dump());
    SaleCarEditScreen screen(Account::Personal);
    auto car = fullCar();
    car->drivingpermit = c.code;
    auto& form = screen.open(car);
    auto group = screen.tagged<AMRadioButton>(1004);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->groupId(), "行  驶  证");
    EXPECT_EQ(group->index(), c.selected);
    EXPECT_EQ(base::integerValue(form.mCarInfoEdit()->drivingpermit), c.stored);
    EXPECT_EQ(group->buttons().size(), 3u);
    EXPECT_EQ(group->buttons()[1]->titleForState(ui::ControlState::Normal), "丢失");
  }
  SaleCarEditScreen screen(Account::Personal);
  screen.open(fullCar());
  EXPECT_EQ(screen.tagged<AMRadioButton>(1005)->index(), 1u);  // registration 3: lost
  EXPECT_EQ(screen.tagged<AMRadioButton>(1006)->index(), 2u);  // invoice 2: being reissued
}

TEST(TQSaleCarEditViewTests, DealerRowsFollowTheReportStateAndFlags) {
  struct Case {
    const char* name;
    int reportState;
    base::Json certificatetype, isExtendedrepair;
    std::optional<double> reportHeight;
    double warrantyHeight;
  };
  // The report row is 50 high when closed and 140 when open, and both certificate types used here
  // open it. In the last case the account has no report row, so the car's certificate has no
  // effect and the warranty row moves up to the licence photos.
  for (const Case& c : std::vector<Case>{{"closed", 1, nullptr, nullptr, 50, 50},
                                         {"certificate 10", 1, 10, nullptr, 140, 50},
                                         {"certificate 30", 1, 30, true, 140, 140},
                                         {"no report", 0, 10, nullptr, std::nullopt, 50}}) {
    SCOPED_TRACE(c.name);
    SaleCarEditScreen screen(Account::Dealer, c.reportState);
    auto car = fullCar();
    car->certificatetype = c.certificatetype;
    car->isExtendedrepair = c.isExtendedrepair;
    auto& form = screen.open(car);
    EXPECT_EQ(form.isShowTestReportView(), c.reportState == 1);
    auto licence = screen.tagged(TQSaleCarEditView::kTagLicensePhotoRow);
    auto report = screen.tagged(TQSaleCarEditView::kTagReportRow);
    auto warranty = screen.tagged(TQSaleCarEditView::kTagWarrantyRow);
    EXPECT_EQ(licence->frame().height(), 95);
    // Asserted, since the checks that follow use the report row only when it exists.
    ASSERT_EQ(report != nullptr, c.reportHeight.has_value());
    if (report) {
      EXPECT_EQ(report->frame().height(), *c.reportHeight);
      EXPECT_EQ(report->frame().minY(), licence->frame().maxY());
    }
    // The warranty row hangs on whichever row is above it, so opening the report moves it down by
    // 90.
    EXPECT_EQ(warranty->frame().minY(), (report ? report : licence)->frame().maxY());
    EXPECT_EQ(warranty->frame().height(), c.warrantyHeight);
    auto warrantySwitch = screen.tagged<ui::TextSwitch>(TQSaleCarEditView::kTagWarrantySwitch);
    EXPECT_EQ(warrantySwitch->isOn(), c.warrantyHeight == 140);
    // The switch starts at 290 and ends at 365, which leaves a margin of 10 at the right edge.
    EXPECT_EQ(warrantySwitch->frame(), (ui::Rect{375 - 85, 9, 75, 32}));
    if (report) {
      EXPECT_EQ(screen.tagged<ui::TextSwitch>(TQSaleCarEditView::kTagReportSwitch)->shownText(),
                *c.reportHeight == 140 ? "是" : "否");
      EXPECT_EQ(form.vUploadTextReportPhoto()->tag(), TQSaleCarEditView::kTagReportPhotos);
      // The photo control belongs to the report row itself, so it moves and disappears together
      // with it.
      EXPECT_EQ(form.vUploadTextReportPhoto()->superview().get(), report.get());
    } else {
      EXPECT_EQ(form.vUploadTextReportPhoto(), nullptr);
    }
    EXPECT_EQ(form.vUploadDrivingLicense()->frame(), (ui::Rect{0, 7, 375, 80}));
    // A closed row is only made lower; its contents are not removed. Without clipping, whatever is
    // laid out below 50 would be drawn over the rows that follow.
    EXPECT_TRUE(warranty->clipsToBounds());
    EXPECT_EQ(form.vCarLicense()->frame().height(), warranty->frame().maxY());
  }
}

TEST(TQSaleCarEditViewTests, WarrantyFieldsShowValuesOrSmallPlaceholders) {
  struct Case {
    base::Json months, mileage;
    std::string monthsText, mileageText;
  };
  // A stored 0 counts as no value: the field stays empty and shows its hint in size 10, while a
  // real value is set in size 14. The hints name the limits, 24 months and 9.9 in units of ten
  // thousand kilometres.
  for (const Case& c : std::vector<Case>{{0, 0, "", ""}, {12, 1.5, "12", "1.5"}}) {
    SaleCarEditScreen screen(Account::Dealer);
    auto car = fullCar();
    car->qualityassdate = c.months;
    car->qualityassmile = c.mileage;
    screen.open(car);
    auto months = screen.tagged<ui::TextField>(TQSaleCarEditView::kTagWarrantyTime);
    auto mileage = screen.tagged<ui::TextField>(TQSaleCarEditView::kTagWarrantyMileage);
    EXPECT_EQ(months->text(), c.monthsText);
    EXPECT_EQ(mileage->text(), c.mileageText);
    EXPECT_EQ(months->placeholder(), "最多输入24个月");
    EXPECT_EQ(mileage->placeholder(), "最多输入9.9万公里");
    EXPECT_EQ(months->font().pointSize(), c.monthsText.empty() ? 10 : 14);
    EXPECT_EQ(mileage->font().pointSize(), c.mileageText.empty() ? 10 : 14);
    EXPECT_EQ(months->frame(), (ui::Rect{17, 50, 355, 50}));
    EXPECT_EQ(mileage->frame().minY(), 100);
  }
}

// ---- Photos ----

class SaleCarEditUploadTest : public qvtest::NetTest {
 protected:
  // The reset comes before the new address, so none set by an earlier test stays in use. All this
  // must happen before a form is opened.
  void SetUp() override {
    qvtest::NetTest::SetUp();
    APIServers::reset();
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    // Each upload is answered with the same remote address, which is what takes the place of the
    // local file in the form.
    server.on("POST", kUpload,
              qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {"img":
                                  "http://img.example/car/1.jpg"}})"));
  }
  // Uploads run on after the form is gone. The address goes back only when no operation is left,
  // otherwise a late request could go to the default server or reach into the next test.
  void TearDown() override {
    EXPECT_TRUE(qvtest::runUntil(
        [] { return KZNetworkManager::sharedManager().operationCount() == 0; }, 5));
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }
  static constexpr const char* kUpload = "/wdx/v1/uploadimage.ashx";
  qvtest::TestServer server;
};

TEST_F(SaleCarEditUploadTest, ComingToTheTopResumesAPendingCarPhotoUpload) {
  for (bool pending : {false, true}) {
    SCOPED_TRACE(pending);
    SaleCarEditScreen screen(Account::Dealer);
    auto car = fullCar();
    ui::Bitmap bitmap(40, 30);
    bitmap.fill({40, 120, 200, 255});
    // A car whose photo is still a local file counts as having an upload to finish. Without it the
    // car has no photos at all, and nothing should be sent.
    if (pending) car->imgurls = LocalPhotoFiles::save(ui::Image::create(std::move(bitmap)), true);
    auto& form = screen.open(car);
    EXPECT_EQ(form.vUploadPhotos()->frame(), (ui::Rect{0, 0, 375, 97}));
    EXPECT_EQ(form.vUploadPhotos()->tag(), TQSaleCarEditView::kTagCarPhotos);
    // Opening the form sends nothing by itself; only the call that tells it that it has come to
    // the top starts the upload.
    EXPECT_EQ(server.requestsFor(kUpload).size(), 0u);
    form.viewDidShow(true);
    if (pending) {
      // The upload is finished for the form when the local path has been replaced by the address
      // from the answer, so the wait is for that and not for the request.
      EXPECT_TRUE(qvtest::runUntil(
          [&] { return form.vUploadPhotos()->imgUrls().front().starts_with("http"); }, 5));
      EXPECT_EQ(server.requestsFor(kUpload).size(), 1u);
    } else {
      // Lets pending work run first; a count taken straight away could miss a request that was
      // about to start.
      screen.harness.settle();
      // Counts requests to any path, so this also rules out calls other than the upload.
      EXPECT_EQ(server.requestCount(), 0u);
      EXPECT_EQ(form.vUploadPhotos()->stringImageUrls(), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace saleedittest
