// The web publishing form against real pages on the loopback server: what the page gets of the
// car and the salespeople, the step editor driven by the page's messages, the values sent back
// per input kind, back with the page's key list, the page's publication and the sync screen.

#include <gtest/gtest.h>

#include "app/core/session/TQAreaModel.h"
#include "app/publishing/tests/SaleCarPageSupport.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQSalesCarInfoSubmitControllerDelegate.h"
#include "app/stats/log/KZCollectAgent.h"
#include "app/stats/log/KZLogFile.h"
#include "app/stats/log/KZLogManager.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/files.h"
#include "platform/base/notification_center.h"
#include "platform/base/sandbox.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/label.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/progress_alert_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "tests/support/ui/gallery.h"

namespace publishingtest {
namespace {

// The photo step below the form, as far as the form looks for it.
class TQUploadPhotoViewController : public TQView, public TQSalesCarInfoSubmitControllerDelegate {
  QV_CLASS(TQUploadPhotoViewController, TQView)

 public:
  // Notes the car's id together with the class on top of the stack at the moment of the call. That
  // second part lets a test see the order of things: the form still on top means the delegate was
  // told before the sync screen opened.
  void salesCarInfoSubmitController(TQSalesCarInfoSubmitController&,
                                    std::shared_ptr<TQCarInfoEditModel> car) override {
    auto navigator = TQViewController::sharedNavigator();
    told.push_back(std::string("published ") + base::stringValue(car->carid) + " under " +
                   navigator->vMain()->subviews().back()->className());
  }
  std::vector<std::string> told;
};

// The in-house statistics records written to the log files: id and parameters.
std::vector<std::string> inHouseEvents() {
  auto manager = KZLogManager::shareManage();
  // Records are written by a queue in the background, so the files are read once it has run empty;
  // reading sooner could miss the newest record.
  EXPECT_TRUE(qvtest::runUntil([&] { return manager->writeQueue().operationCount() == 0; }));
  const std::string folder = base::Sandbox::caches() + "/log_root/" + KZCollectAgent::kLogEvent;
  std::vector<std::string> events;
  for (const auto& name : base::files::contentsOfDirectory(folder)) {
    auto file = KZLogFile::logFileWithPath(folder + "/" + name);
    for (const auto& bytes : file->logs()) {
      const std::string record(bytes.begin(), bytes.end());  // "{...},"
      // Cuts the trailing comma, since "{...}," is not valid JSON while "{...}" is. A record that
      // does not parse is skipped and does not fail the test.
      auto fields = base::parseJson(std::string_view(record).substr(0, record.size() - 1));
      if (!fields) continue;
      events.push_back(base::stringValue(base::member(*fields, "3")) + " " +
                       base::stringValue(base::member(*fields, "9")));
    }
  }
  return events;
}

using SalesCarFormTest = SaleCarPageTest;

TEST_F(SalesCarFormTest, ThePageGetsTheCarAsOpenedWithTheDealersPlaceAndTheSalespeopleInOrder) {
  auto car = newCar();
  openForm(car);
  EXPECT_EQ(form->url(), server.url("/car/salecar.html?channelid=qvn"));
  ASSERT_TRUE(waitForStep("表显里程"));
  // waitForStep has returned by now, so the page has loaded and its request is on the server's
  // list. The query is checked on the first request for the page's path.
  const auto requests = server.requestsFor(kPagePath);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].query, "channelid=qvn");

  base::Json seen = evalJson("car");
  EXPECT_EQ(seen["provinceid"], 440000);
  EXPECT_EQ(seen["cityid"], 440100);
  EXPECT_EQ(seen["type"], 1);
  EXPECT_EQ(seen["isfreetrial"], 10);
  EXPECT_EQ(seen["kindid"], 3);
  EXPECT_EQ(seen["brandname"], "大众");
  EXPECT_EQ(seen["carid"], car->carid);
  EXPECT_TRUE(seen["salesPerson"].is_object());
  EXPECT_EQ(evalJson("sales.map(function (s) { return s.salesid + ' ' + s.salesname; })"),
            (base::Json{"3 王强", "4 李娜"}));
  // The model already holds the dealer's place, before any back.
  EXPECT_EQ(car->provinceid, 440000);

  // Later changes do not reach the page through "saleCarInfo".
  car->set(&TQCarInfoEditModel::vincode, std::optional<std::string>("LSVAB4182E2100001"));
  // The answer comes through a callback, so the script parks it in window.again and the test waits
  // for that variable before comparing.
  eval("KZJavascriptBridge.invoke('saleCarInfo', null, function (v) { window.again = v; })");
  ASSERT_TRUE(waitForPage("window.again"));
  EXPECT_EQ(evalJson("window.again"), seen);
  EXPECT_FALSE(evalJson("window.again").contains("vincode"));
}

// A licence shot as the document camera cuts it.
std::shared_ptr<ui::Image> licenceShot() {
  // One flat colour is enough, because the tests follow the photo's storage, upload and display
  // and never look at its content.
  ui::Bitmap bitmap(400, 300);
  bitmap.fill({200, 190, 170, 255});
  return ui::Image::create(std::move(bitmap));
}

// The camera the form presents, handed a shot as the document camera hands it.
void shootLicence(TQSalesCarInfoSubmitController& form, PublishingPhone& phone,
                  const std::shared_ptr<ui::Image>& shot) {
  phone.driver().tap(phone.driver().findOne<ui::Button>("拍照"));
  auto camera = std::dynamic_pointer_cast<AMPhotoPickerController>(
      phone.navigator->presentedViewController());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->vieStyle(), 13u);
  EXPECT_EQ(camera->maxPickerNumber(), 1u);
  auto entry = std::make_shared<PhotoEntry>();
  entry->originalImage = shot;
  PhotoEntries entries{entry};
  // Calls the form's delegate method directly, so no picture is really taken. The list lives on
  // this function's stack and is gone once the call returns.
  form.photoPickerControllerDidFinishPickingMediaWithInfos(*camera, &entries);
}

// The finished alert changes into its message, then fades away.
void letAlertGo() {
  qvtest::advance(ui::ProgressAlertView::kChangeDuration);
  qvtest::advance(ui::AlertView::kFadeDuration);
}

// Builds the answer that counts as a success, with returncode 0 and the photo's address under
// result.img. The refusal used in the retry test has returncode 1 and a null result.
std::string acceptedUpload(const std::string& img) {
  return base::Json{{"returncode", 0}, {"message", ""}, {"result", {{"img", img}}}}.dump();
}

TEST_F(SalesCarFormTest, TheSandboxPageIsWalkedFromTheFirstStepToTheSyncScreen) {
  // Set before the walk begins, since shootLicence later taps the camera button and expects a
  // camera to be presented.
  device::StandIns::camera().setAuthorizationStatus(device::MediaAuthorization::Authorized);
  server.on("POST", kUploadPath, qvtest::Reply::json(acceptedUpload("http://img.example/l.jpg")));
  server.on("POST", "/car/savecar.ashx",
            qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {"carid": 9001}})"));
  // The photo step has to be on the stack before the form opens over it; the end of this test
  // expects the sync screen to receive this very object as its preView.
  auto photoStep = ui::makeView<TQUploadPhotoViewController>(phone->bounds());
  phone->open(photoStep, 1, 0);
  auto car = newCar();
  openForm(car);
  ASSERT_TRUE(waitForStep("表显里程"));
  auto& driver = phone->driver();
  auto& editor = *form->inputView();
  // Looks the button up again on each call instead of keeping a pointer, as the editor moves from
  // step to step in between.
  auto next = [&] { driver.tap(driver.findOne<ui::Button>("下一项")); };
  EXPECT_EQ(editor.textField()->placeholder(), "请输入表显里程");

  // A value the page refuses: its message under the title, the step stays.
  driver.tap(editor.textField());
  driver.typeText("123.456");
  next();
  ASSERT_TRUE(qvtest::runUntil([&] { return !editor.errorLabel()->isHidden(); }, kPageWait));
  EXPECT_EQ(editor.errorLabel()->text(), "请填写正确的格式");
  EXPECT_EQ(form->jsModel()->title, "表显里程");
  driver.tap(editor.textField());
  // The refused text is still in the field, so its seven characters, "123.456", are deleted one by
  // one before the new value is typed.
  driver.deleteBackward(7);
  driver.typeText("3.5");
  next();
  ASSERT_TRUE(waitForStep("车架号(VIN)"));
  EXPECT_EQ(evalJson("values.drivemileage"), "3.5");

  // Back to the first step, which shows what the page took.
  driver.tap(driver.findOne<ui::Button>("上一项"));
  ASSERT_TRUE(waitForStep("表显里程"));
  EXPECT_EQ(editor.textField()->text(), "3.5");
  next();
  ASSERT_TRUE(waitForStep("车架号(VIN)"));

  driver.tap(editor.textField());
  driver.typeText("LSVAB4182E21000-01");  // the hyphen and an 18th character are refused
  EXPECT_EQ(editor.textField()->text(), "LSVAB4182E2100001");
  next();
  ASSERT_TRUE(waitForStep("首次上牌"));
  // The wheel opens at the car's model year, not at the first year it offers.
  EXPECT_EQ(form->jsModel()->recordValue, "2015-1");

  // A middle year: its third month goes out as "year-3".
  auto picker = editor.pickerView();
  ASSERT_EQ(picker->numberOfComponents(), 2);
  // Integer division picks the middle row: of nine years, for example, 9 / 2 gives row 4, with
  // four years on either side. The year is read from the same index, so the expected text follows
  // whatever range the page offers.
  const int row = int(form->jsModel()->yearArray.size()) / 2;
  const long long year = form->jsModel()->yearArray[size_t(row)];
  picker->selectRow(row, 0, false);
  // Selecting a row in code is followed by telling the editor by hand, as a turned wheel would.
  // This comes before the month is selected, so that the month row is chosen with the year already
  // known to the editor. Rows count from 0, which makes row 2 the third month.
  editor.pickerViewDidSelectRow(*picker, row, 0);
  picker->selectRow(2, 1, false);
  next();
  ASSERT_TRUE(waitForStep("联系人"));
  EXPECT_EQ(evalJson("values.firstregtime"), std::to_string(year) + "-3");

  // The salespeople of "getSales" as a choice.
  ASSERT_EQ(picker->numberOfRowsInComponent(0), 2);
  EXPECT_EQ(editor.pickerViewTitleForRow(*picker, 1, 0), "李娜");
  picker->selectRow(1, 0, false);
  next();
  ASSERT_TRUE(waitForStep("所在城市"));
  // Row 1 shows a name, but the page gets the id behind it: the salespeople are 3 and 4 in that
  // order, so the second row yields 4.
  EXPECT_EQ(evalJson("values.salesid"), 4);

  // The city row opens the picker; its choice shows in the row and goes out as an area.
  EXPECT_EQ(editor.textField()->text(), "");  // the car's place has no names
  driver.tap(editor.textField());
  auto cityPicker = std::dynamic_pointer_cast<TQSelectCityViewController>(phone->navigator->vTop());
  ASSERT_NE(cityPicker, nullptr);
  auto area = std::make_shared<TQAreaModel>();
  area->setValuesForKeys(
      {{"pid", "440000"}, {"pName", "广东"}, {"cid", "440300"}, {"cName", "深圳"}});
  // The chosen area is handed to the form as the picker would hand it, without tapping through the
  // picker's rows. The picker is then closed separately, and the wait below settles the phone on
  // each try until the form is on top again.
  form->selectCityViewController(*cityPicker, area);
  cityPicker->closeSelf();
  ASSERT_TRUE(qvtest::runUntil([&] {
    phone->settle();
    return phone->stack().back() == "TQSalesCarInfoSubmitController";
  }));
  EXPECT_EQ(editor.textField()->text(), "广东 深圳");
  next();
  ASSERT_TRUE(waitForStep("行驶证"));
  EXPECT_EQ(evalJson("values.caraddress.cid"), "440300");

  // Nothing uploaded: the page refuses the step's empty value.
  next();
  ASSERT_TRUE(qvtest::runUntil([&] { return !editor.errorLabel()->isHidden(); }, kPageWait));
  EXPECT_EQ(editor.errorLabel()->text(), "请上传行驶证照片");
  shootLicence(*form, *phone, licenceShot());
  // The photo is stored and sent after the alert has faded in. Without moving the clock past the
  // fade, the wait for the address below would run out.
  qvtest::advance(ui::AlertView::kFadeDuration);
  ASSERT_TRUE(qvtest::runUntil([&] { return form->remoteImageURL().has_value(); }, kPageWait));
  letAlertGo();
  next();
  ASSERT_TRUE(waitForStep("车况描述"));
  EXPECT_EQ(evalJson("values.driverlicenseimage"), "http://img.example/l.jpg");

  driver.tap(editor.textView());
  driver.typeText("一手车，按时保养");
  next();
  ASSERT_TRUE(waitForStep("售价"));
  driver.tap(editor.textField());
  driver.typeText("8.68");
  driver.tap(driver.findOne<ui::Button>("完成"));
  // The last step has no successor, so the sign that the page took the price is the editor going
  // away, not a new title.
  ASSERT_TRUE(qvtest::runUntil([&] { return editor.isHidden(); }, kPageWait));

  // The page's own submit posts the car with its values and hands the sync screen the id the
  // server gave.
  eval("submit()");
  // The page first needs the server's answer to its post, which arrives in its own time, so the
  // test polls for the new top screen instead of settling once.
  ASSERT_TRUE(qvtest::runUntil(
      [&] {
        return phone->navigator->vTop()->className() == std::string("TQAutoSyncVeiwController");
      },
      kPageWait));
  phone->settle();
  auto sync = phone->navigator->vTop();
  EXPECT_EQ(screen_arguments::of(*sync)["salesphone"], "13800000004");
  EXPECT_EQ(screen_arguments::of(*sync)["carid"], 9001);
  const auto posted = server.requestsFor("/car/savecar.ashx");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].formValue("bookprice"), "8.68");
  EXPECT_EQ(posted[0].formValue("vincode"), "LSVAB4182E2100001");
  // The city picked on the way, 440300, has replaced the dealer's 440100 that the car was given
  // when the form opened.
  EXPECT_EQ(posted[0].formValue("cityid"), "440300");
  EXPECT_EQ(posted[0].formValue("salesname"), "李娜");
  // The car's photo list is separate from the licence photo: this address ends in the digit 1,
  // while the licence uploaded above ends in the letter l.
  EXPECT_EQ(posted[0].formValue("imgurls"), "http://img.example/1.jpg");
  EXPECT_EQ(screen_arguments::delegate<TQView>(*sync, "preView"), photoStep);
  EXPECT_EQ(phone->stack(), (std::vector<std::string>{"TQView", "TQUploadPhotoViewController",
                                                      "TQSalesCarInfoSubmitController",
                                                      "TQAutoSyncVeiwController"}));
  EXPECT_TRUE(photoStep->told.empty());  // a new car: the photo step is not told
}

TEST_F(SalesCarFormTest, WidgetCallbackSendsTheButtonsTitleAndTheValueByInputKind) {
  openRecordingPage(newCar());
  auto& editor = *form->inputView();
  const base::Json area = {{"pid", "440000"}, {"cid", "440100"}, {"cName", "广州"}};
  auto pickArea = [&] {
    auto picked = std::make_shared<TQAreaModel>();
    picked->setValuesForKeys(
        {{"pid", "110000"}, {"pName", "北京"}, {"cid", "110100"}, {"cName", "北京"}});
    // The picker made here is never opened. It merely fills the delegate method's first parameter,
    // and the area is what the step should send.
    form->selectCityViewController(*TQSelectCityViewController::create(phone->bounds()), picked);
  };
  // Each entry is one wheel column with a key of its own. The step therefore answers with two
  // items, qualityassdate and qualityassmile, and its own key "warranty" does not appear in the
  // result.
  const base::Json twoColumns = base::Json::array(
      {{{"key", "qualityassdate"},
        {"unit", "月"},
        {"subvalue", {{{"title", "3个月"}, {"value", 3}}, {{"title", "6个月"}, {"value", 6}}}}},
       {{"key", "qualityassmile"},
        {"unit", "万公里"},
        {"subvalue", {{{"title", "1万"}, {"value", 1}}, {{"title", "2万"}, {"value", 2}}}}}});
  struct Case {
    const char* name;
    base::Json step;
    std::function<void()> edit;
    base::Json result;  // null: no "result"
  } cases[] = {
      {"text field",
       {{"inputtype", 1}, {"key", "vincode"}, {"data", {{{"value", "L1"}}}}},
       [&] {
         // The field already holds "L1" from the step's data, and typing adds to it, so "23" makes
         // the expected "L123".
         phone->driver().tap(editor.textField());
         phone->driver().typeText("23");
       },
       {{{"key", "vincode"}, {"value", "L123"}}}},
      {"text view",
       {{"inputtype", 2}, {"key", "usercomment"}},
       [&] {
         phone->driver().tap(editor.textView());
         phone->driver().typeText("车况好");
       },
       {{{"key", "usercomment"}, {"value", "车况好"}}}},
      {"date",
       {{"inputtype", 3},
        {"key", "firstregtime"},
        {"data", {{{"value", "2016-03"}}}},
        {"datepicker", {{"min", "2008-3"}, {"max", "2016-5"}, {"format", "yyyy-MM"}}}},
       [&] {
         auto picker = editor.pickerView();
         // The range starts in 2008, so row 8 is 2008 + 8 = 2016, and row 2 of the months is
         // March. The step came in as "2016-03" but goes out as "2016-3", without the leading
         // zero.
         picker->selectRow(8, 0, false);
         editor.pickerViewDidSelectRow(*picker, 8, 0);
         picker->selectRow(2, 1, false);
       },
       {{{"key", "firstregtime"}, {"value", "2016-3"}}}},
      {"two columns",
       {{"inputtype", 3},
        {"key", "warranty"},
        {"option", twoColumns},
        {"data", {{{"value", 6}}, {{"value", 6}}}}},
       [&] { editor.pickerView()->selectRow(1, 1, false); },
       {{{"key", "qualityassdate"}, {"value", 6}}, {{"key", "qualityassmile"}, {"value", 2}}}},
      {"photo not uploaded",
       {{"inputtype", 5},
        {"key", "driverlicenseimage"},
        {"data", {{{"value", "http://img.example/old.jpg"}}}}},
       [] {},
       {{{"key", "driverlicenseimage"}, {"value", "http://img.example/old.jpg"}}}},
      {"city as text",
       {{"inputtype", 6}, {"key", "caraddress"}, {"data", {{{"value", area.dump()}}}}},
       [] {},
       {{{"key", "caraddress"}, {"value", area}}}},
      {"city as object",
       {{"inputtype", 6}, {"key", "caraddress"}, {"data", {{{"value", area}}}}},
       [] {},
       {{{"key", "caraddress"}, {"value", area}}}},
      {"city picked",
       {{"inputtype", 6}, {"key", "caraddress"}, {"data", {{{"value", area}}}}},
       pickArea,
       {{{"key", "caraddress"},
         {"value", {{"pid", "110000"}, {"pName", "北京"}, {"cid", "110100"}, {"cName", "北京"}}}}}},
      {"no input", {{"inputtype", 4}, {"key", "confirm"}}, [] {}, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.step["title"] = c.name;
    // Both labels matter: the next button's is the status expected from each tap in the loop, and
    // the previous button's is tapped once the loop is over.
    c.step["btn_pre"] = "上一项";
    c.step["btn_next"] = "下一项";
    showStep(c.step);
    c.edit();
    base::Json sent = tapNext();
    EXPECT_EQ(sent["status"], "下一项");
    // A null expectation means that the key must be missing altogether; a "result" that is present
    // but empty would fail.
    if (c.result.is_null()) {
      EXPECT_FALSE(sent.contains("result")) << sent;
    } else {
      // Areas are compared by their entries, whatever their order.
      EXPECT_EQ(nlohmann::json::parse(sent["result"].dump()),
                nlohmann::json::parse(c.result.dump()));
    }
  }
  // The previous button sends its own title.
  phone->driver().tap(phone->driver().findOne<ui::Button>("上一项"));
  ASSERT_TRUE(waitForPage("record[record.length - 1].status === '上一项'"));
}

TEST_F(SalesCarFormTest, HandlersActOnNonEmptyObjectsAndNotifyHidesOrShowsTheMessage) {
  openRecordingPage(newCar());
  auto& editor = *form->inputView();
  const base::Json step = {
      {"inputtype", 1}, {"title", "售价"}, {"key", "bookprice"}, {"btn_next", "下一项"}};
  // Covers an empty object, an empty array, a string, null and an array that wraps a usable step.
  // The last one shows that an array is refused even when it is not empty. Each value goes to all
  // three handlers in one script.
  for (const char* ignored : {"{}", "[]", "'showWidget'", "null", "[{\"inputtype\": 1}]"}) {
    eval(std::string("call('showWidget', ") + ignored + "); call('floatlayer', " + ignored +
         "); call('saleCar', " + ignored + ")");
  }
  // A later call runs after the ones before it: once it is through, they were ignored.
  showStep(step);
  // The form on top shows that none of the ignored saleCar calls opened the sync screen.
  EXPECT_EQ(phone->stack().back(), "TQSalesCarInfoSubmitController");

  eval("call('widgetNotify', {status: 2, message: '价格不能低于0.1万'})");
  ASSERT_TRUE(qvtest::runUntil([&] { return !editor.errorLabel()->isHidden(); }, kPageWait));
  EXPECT_EQ(editor.errorLabel()->text(), "价格不能低于0.1万");
  // The empty array must not disturb the call after it. That one gives its status as the text '0',
  // and it hides the editor just as the number 0 does in the gallery test.
  eval("call('widgetNotify', [])");
  eval("call('widgetNotify', {status: '0', message: ''})");
  ASSERT_TRUE(qvtest::runUntil([&] { return editor.isHidden(); }, kPageWait));

  // A tap on the dimmed surround hides the editor without a word to the page.
  showStep(step);
  phone->driver().tapAt({20, 20});
  EXPECT_TRUE(editor.isHidden());
  // Nothing at all was recorded, so neither the ignored calls nor the tap beside the editor sent
  // the page an answer.
  EXPECT_EQ(evalJson("record.length"), 0);
}

TEST_F(SalesCarFormTest, TheWaitLayerBlocksTheScreenUntilThePageOrATapLiftsIt) {
  openRecordingPage(newCar());
  // One layer is lifted by the page and the next by a tap, so the second round also shows that the
  // layer can come back after having been lifted.
  for (bool byTap : {false, true}) {
    SCOPED_TRACE(byTap);
    eval("call('floatlayer', {status: '1', message: '正在发布...'})");
    ASSERT_TRUE(qvtest::runUntil(
        [&] { return phone->driver().findByText("正在发布...") != nullptr; }, kPageWait));
    if (byTap) {
      phone->driver().tapAt({187, 600});
    } else {
      eval("call('floatlayer', {status: 0})");
    }
    ASSERT_TRUE(qvtest::runUntil(
        [&] {
          // The page's message arrives in real time, while the toast leaves on the test's clock.
          // Each poll therefore moves that clock by a whole hide delay; advancing once before the
          // wait could come too early, with the message still on its way.
          qvtest::advance(AMToastView::kHideDelay);
          return phone->driver().findByText("正在发布...") == nullptr;
        },
        kPageWait));
  }
}

TEST_F(SalesCarFormTest, BackTakesThePagesKeyListIntoTheCarAndCloses) {
  auto car = newCar();
  car->usercomment = "原有描述";
  // The key list below names salesperson 7, but the dealer's people are 3 and 4. An id that
  // matches nobody must leave the person already on the car in place.
  auto kept = car->salesPerson;
  openRecordingPage(car);
  // Each item tries a rule of its own: "5" arrives as text and becomes the number 5, an item
  // without a value keeps what the car had, and an unknown key is passed over. Some page keys land
  // in fields of another name: saledealerprice in pifaprice, isselldealer in isSellDealer and
  // iswarranty in isExtendedrepair. drivemileage appears twice on purpose, first as a number and
  // then as text.
  const base::Json keyList = base::Json::parse(R"([
    {"key": "colorid", "value": "5"},
    {"key": "salesid", "value": "7"},
    {"key": "caraddress", "value": {"pid": "440000", "cid": "440100"}},
    {"key": "usercomment"},
    {"key": "drivemileage", "value": 3.5},
    {"key": "vincode", "value": "LSVAB4182E2100001"},
    {"key": "isselldealer", "value": 1},
    {"key": "saledealerprice", "value": "7.5"},
    {"key": "iswarranty", "value": 1},
    {"key": "unknown", "value": "x"},
    {"key": "drivemileage", "value": "4"}
  ])");
  eval("window.back = " + keyList.dump());
  // The page has a history of its own, which back does not walk.
  eval("history.pushState({}, '', '#photos')");
  // Waits until the web view really has somewhere to go back to. Otherwise back closing the form
  // would prove nothing about the page's history being left alone.
  ASSERT_TRUE(
      qvtest::runUntil([&] { return form->wvMain()->wvBaseMain()->canGoBack(); }, kPageWait));
  // Puts another province on the car, so that the 440000 expected after back shows that the
  // caraddress item was read and not that an old value survived.
  car->set(&TQCarInfoEditModel::provinceid, base::Json(110000));
  phone->driver().tap(form->btnBack());
  // The list is also kept whole in extension, so that field turning into an array tells that the
  // page's answer has reached the car.
  ASSERT_TRUE(qvtest::runUntil([&] { return car->extension.is_array(); }, kPageWait));
  // The page's back method is called with an empty object, not with null or with the car.
  EXPECT_EQ(evalJson("record[0]"), (base::Json{{"back", base::Json::object()}}));
  EXPECT_EQ(car->colorid, 5);
  EXPECT_EQ(car->salesPerson, kept);
  EXPECT_EQ(car->provinceid, 440000);
  EXPECT_EQ(car->cityid, 440100);
  EXPECT_EQ(car->usercomment, "原有描述");
  EXPECT_EQ(car->drivemileage, "4");  // a later item overrides an earlier one
  EXPECT_EQ(car->vincode, "LSVAB4182E2100001");
  EXPECT_EQ(car->isSellDealer, 1);
  EXPECT_EQ(car->pifaprice, "7.5");
  EXPECT_EQ(car->isExtendedrepair, 1);
  EXPECT_EQ(car->extension, keyList);
  phone->settle();
  EXPECT_EQ(phone->stack(), (std::vector<std::string>{"TQView"}));
}

TEST_F(SalesCarFormTest, KeyListValuesAreReadByTheirRows) {
  struct Case {
    base::Json item;
    const char* field;
    // Null stands for a field that must stay absent, not for a value to compare. The salesperson
    // row is the exception and has its own check below.
    base::Json expected;
  } cases[] = {
      {{{"key", "colorid"}, {"value", 5}}, "colorid", 5},
      {{{"key", "colorid"}, {"value", "红色"}}, "colorid", 0},
      {{{"key", "salesid"}, {"value", 4}}, "salesPerson", nullptr},  // checked below
      {{{"key", "caraddress"}, {"value", {{"pid", "广东"}, {"cid", "440100"}}}},
       "provinceid",
       nullptr},
      {{{"key", "colorid"}}, "colorid", nullptr},  // one entry: skipped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item.dump());
    auto car = TQCarInfoEditModel::create();
    form = TQSalesCarInfoSubmitController::create(phone->bounds(), car, 1);
    phone->open(form, 0, 0);
    // Hands the list over directly, without a page having to answer. The form is expected to close
    // afterwards, which is why the stack is checked for every case, the skipped item included.
    form->saveDataFromJS(base::Json::array({c.item}));
    phone->settle();
    if (std::string(c.field) == "salesPerson") {
      ASSERT_NE(car->salesPerson, nullptr);
      // An id in the list puts the whole matching person on the car: 4 brings the name along,
      // though the item carried nothing but the number.
      EXPECT_EQ(car->salesPerson->salesname, "李娜");
    } else {
      if (c.expected.is_null()) {
        // Unreadable values differ by row: a colour given as a name ends up as 0, while a province
        // given as a name leaves provinceid absent.
        EXPECT_TRUE(base::isAbsent(car->valueForKey(c.field)));
      } else {
        EXPECT_EQ(car->valueForKey(c.field), c.expected);
      }
    }
    EXPECT_EQ(phone->stack(), (std::vector<std::string>{"TQView"}));
  }
  form.reset();
}

TEST_F(SalesCarFormTest, BackClosesOnceWhateverThePageAnswers) {
  struct Case {
    const char* name;
    const char* page;  // what the recording page is changed into
    bool advance;      // the page never answers: the wait runs out
  } cases[] = {
      {"no back method", "KZJavascriptBridge.unbindMethod('saleCarInfoCallback')", false},
      {"an object", "window.back = {key: 'colorid', value: 5}", false},
      {"nothing", "window.back = undefined", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto car = newCar();
    openRecordingPage(car);
    eval(c.page);
    // None of the three answers is a usable key list, so the car must come out of back exactly as
    // it is at this point.
    const base::Json before = car->dictionary();
    phone->driver().tap(form->btnBack());
    if (c.advance) {
      // The recorded call proves that the page was asked and the form is now waiting. Moving the
      // clock before that could use up the delay before the wait had even begun. The form must
      // still be on top until then.
      ASSERT_TRUE(waitForPage("record.length > 0"));
      EXPECT_EQ(phone->stack().back(), "TQSalesCarInfoSubmitController");
      qvtest::advance(TQSalesCarInfoSubmitController::kBackAnswerWait);
    }
    // In the first two cases the form has to go without the clock being moved to the time limit: a
    // missing method or a wrong kind of answer ends the wait early.
    ASSERT_TRUE(qvtest::runUntil([&] { return phone->navigator->vTop() != form; }, kPageWait));
    phone->settle();
    // A second answer or the wait running out closes nothing more.
    qvtest::advance(TQSalesCarInfoSubmitController::kBackAnswerWait);
    phone->settle();
    EXPECT_EQ(phone->stack(), (std::vector<std::string>{"TQView"}));
    EXPECT_EQ(car->dictionary(), before);
    form.reset();
  }
}

// A publication also tells the tabs that count the dealer's cars, whether the car was new or a
// draft resumed.
TEST_F(SalesCarFormTest, APublicationIsCountedAndOpensTheSyncScreenOverTheForm) {
  KZLogManager::shareManage()->afterDelay(-1);  // records go to the files
  std::vector<base::Json> statuses;
  // The observer appends to statuses for the whole test, so the list is cleared before each
  // publication and a case sees just its own notices.
  auto token = base::NotificationCenter::defaultCenter().observe(
      &statuses, "refreshCarStatus", nullptr,
      [&](const base::Notification& note) { statuses.push_back(note.userInfo()); });
  // The rows separate two conditions. The photo step is told when the form was opened with
  // fromType 2 and the page reports status 1; with fromType 1 the sync screen opens but nobody is
  // told. Status 0 leaves the form on top and tells nobody.
  struct Case {
    unsigned fromType;
    int status;
    std::vector<std::string> told;
    std::vector<std::string> stack;
  } cases[] = {
      {2,
       1,
       {"published -5 under TQSalesCarInfoSubmitController"},
       {"TQView", "TQUploadPhotoViewController", "TQSalesCarInfoSubmitController",
        "TQAutoSyncVeiwController"}},
      {1,
       1,
       {},
       {"TQView", "TQUploadPhotoViewController", "TQSalesCarInfoSubmitController",
        "TQAutoSyncVeiwController"}},
      {2, 0, {}, {"TQView", "TQUploadPhotoViewController", "TQSalesCarInfoSubmitController"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromType) + " " + std::to_string(c.status));
    // Both files are written again for each case, since a successful publication deletes the
    // first. Both are also named in the car's localImgurls, so the difference in their fate comes
    // from the name and not from the list.
    ASSERT_TRUE(TQCacheManager::saveImageWhitName("local7.jpg", base::Bytes{1, 2, 3}));
    ASSERT_TRUE(TQCacheManager::saveImageWhitName("kept.jpg", base::Bytes{1, 2, 3}));
    auto photoStep = ui::makeView<TQUploadPhotoViewController>(phone->bounds());
    phone->open(photoStep, 1, 0);
    auto car = newCar();
    // The photo step is told "published -5", so at that moment the car still carries this id and
    // not the 8801 from the page's message.
    car->carid = -5;
    car->localImgurls = "local7.jpg,kept.jpg";
    form = TQSalesCarInfoSubmitController::create(phone->bounds(), car, c.fromType);
    form->setReleaseCarDelegate(photoStep);
    // The recording page must be in place before the form opens, because opening is what loads it.
    servePage(kRecordingPage);
    phone->open(form, 1, 0);
    ASSERT_TRUE(waitForPage("window.ready"));
    // The log files keep the records of earlier cases, so the test waits for the count to grow
    // instead of for a first record.
    const size_t eventsBefore = inHouseEvents().size();
    statuses.clear();

    eval("call('saleCar', {status: " + std::to_string(c.status) +
         ", carid: 8801, salesphone: '13800000003', extra: 'x'})");
    ASSERT_TRUE(qvtest::runUntil([&] { return inHouseEvents().size() > eventsBefore; }, kPageWait));
    phone->settle();
    // The statistics record is written for a failed publication too, with the page's status
    // inside. It is also what the status 0 case waits for, as no screen changes there.
    EXPECT_EQ(inHouseEvents().back(), "c_app_qvn_publicar_submit {\"status\":" +
                                          std::to_string(c.status) + ",\"channelid\":\"qvn\"}");
    EXPECT_EQ(photoStep->told, c.told);
    EXPECT_EQ(phone->stack(), c.stack);
    const std::vector<base::Json> told =
        c.status == 1 ? std::vector<base::Json>{{{"style", 1}}} : std::vector<base::Json>{};
    EXPECT_EQ(statuses, told);
    if (c.status == 1) {
      auto sync = phone->navigator->vTop();
      // The page's message travels on as a whole: even "extra", which the form has no use for,
      // reaches the sync screen's arguments.
      EXPECT_EQ(
          screen_arguments::of(*sync),
          (base::Json{
              {"status", 1}, {"carid", 8801}, {"salesphone", "13800000003"}, {"extra", "x"}}));
      EXPECT_EQ(screen_arguments::delegate<TQView>(*sync, "preView"), photoStep);
      // Only the local photo file goes, off the main thread.
      EXPECT_TRUE(qvtest::runUntil(
          [] { return !TQCacheManager::loadImageWhitName("local7.jpg").has_value(); }, kPageWait));
    }
    EXPECT_TRUE(TQCacheManager::loadImageWhitName("kept.jpg").has_value());
    // Closing the photo step also removes the form and any sync screen above it, so the next case
    // starts from the bottom screen again.
    phone->navigator->closeView(photoStep, 0);
    phone->settle();
    form.reset();
  }
}

TEST_F(SalesCarFormTest, TheCityRowShowsProvinceAndCityOfAnAreaWithACity) {
  openRecordingPage(newCar());
  showStep({{"inputtype", 6}, {"title", "所在城市"}, {"key", "caraddress"}});
  auto& editor = *form->inputView();
  phone->driver().tap(editor.textField());
  auto picker = std::dynamic_pointer_cast<TQSelectCityViewController>(phone->navigator->vTop());
  ASSERT_NE(picker, nullptr);
  struct Case {
    base::Json area;
    // The province is left out when its name equals the city's or is missing, but the separating
    // space stays, hence the leading blank. The order of the rows matters: the last area has no
    // city, so the row goes on showing the one before it.
    const char* shown;
  } cases[] = {
      {{{"pid", "440000"}, {"pName", "广东"}, {"cid", "440100"}, {"cName", "广州"}}, "广东 广州"},
      {{{"pid", "110000"}, {"pName", "北京"}, {"cid", "110100"}, {"cName", "北京"}}, " 北京"},
      {{{"cid", "310100"}, {"cName", "上海"}}, " 上海"},
      {{{"pid", "440000"}, {"pName", "广东"}}, " 上海"},  // no city: ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area.dump());
    auto area = std::make_shared<TQAreaModel>();
    area->setValuesForKeys(c.area);
    form->selectCityViewController(*picker, area);
    EXPECT_EQ(editor.textField()->text(), c.shown);
  }
  // The area without a city changed neither the text nor the stored choice, which is still the
  // third one.
  EXPECT_EQ(form->areaModel()->cid, "310100");
  picker->closeSelf();
  phone->settle();
}

TEST_F(SalesCarFormTest, TheLicenceUploadShowsItsProgressAndAFailureIsRetriedUnderANewName) {
  device::StandIns::camera().setAuthorizationStatus(device::MediaAuthorization::Authorized);
  qvtest::Reply gated = qvtest::Reply::json(acceptedUpload("http://img.example/first.jpg"));
  // The gate holds the server's answer back until openGate is called. That gives the test a steady
  // moment in which the photo is fully sent but not yet accepted, to read the progress and the
  // request.
  gated.gate = "upload";
  server.on("POST", kUploadPath, gated);
  openRecordingPage(newCar());
  showStep({{"inputtype", 5}, {"title", "行驶证"}, {"key", "driverlicenseimage"}});
  auto& editor = *form->inputView();

  shootLicence(*form, *phone, licenceShot());
  // Nothing is stored or sent before the alert has appeared.
  auto alert = form->progressAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "处理图片中");
  EXPECT_EQ(alert->message(), "请稍后...");
  EXPECT_EQ(alert->progressText(), "0 %");
  EXPECT_FALSE(form->localImageURL().has_value());
  qvtest::advance(ui::AlertView::kFadeDuration);
  ASSERT_TRUE(
      qvtest::runUntil([&] { return server.requestsFor(kUploadPath).size() == 1; }, kPageWait));
  // The body has gone out; the answer waits at the gate.
  ASSERT_TRUE(qvtest::runUntil([&] { return alert->progressText() == "100%"; }, kPageWait));
  const auto firstName = form->localImageURL();
  // The stored copy gets a name beginning with "local", the same beginning as the file that the
  // publication test expects to be removed.
  ASSERT_TRUE(firstName && firstName->starts_with("local") && firstName->ends_with(".jpg"));
  const auto request = server.requestsFor(kUploadPath)[0];
  ASSERT_NE(request.part("imagefile"), nullptr);
  // The name sent to the server is fixed and is not the name of the stored copy.
  EXPECT_EQ(request.part("imagefile")->filename, "release_car.jpg");
  ASSERT_NE(request.part("userkey"), nullptr);
  EXPECT_EQ(request.part("userkey")->data, kDealerKey);
  ASSERT_NE(request.part("serialnum"), nullptr);
  EXPECT_EQ(request.part("serialnum")->data, "1");
  EXPECT_NE(request.part("udid"), nullptr);
  server.openGate("upload");
  ASSERT_TRUE(qvtest::runUntil([&] { return alert->isFinishing(); }, kPageWait));
  EXPECT_EQ(alert->message(), "图片处理完成");
  // Accepts either form of having no title, an absent one or an empty one.
  EXPECT_FALSE(alert->title().has_value() && !alert->title()->empty());
  EXPECT_EQ(form->remoteImageURL(), "http://img.example/first.jpg");
  EXPECT_NE(editor.licenseButton()->currentBackgroundImage(), nullptr);
  letAlertGo();
  EXPECT_FALSE(alert->isVisible());

  // A refused photo: the earlier address stays and the slot offers a retry.
  server.on("POST", kUploadPath,
            qvtest::Reply::json(R"({"returncode": 1, "message": "失败", "result": null})"));
  // With a photo in place the choice of camera sits behind this button, so it is tapped first;
  // shootLicence then finds the camera button it looks for.
  phone->driver().tap(phone->driver().findOne<ui::Button>("更换照片"));
  shootLicence(*form, *phone, licenceShot());
  qvtest::advance(ui::AlertView::kFadeDuration);
  // Asks the form for its alert again, because the pointer taken earlier belongs to the first
  // upload, whose alert has already gone.
  ASSERT_TRUE(qvtest::runUntil([&] { return form->progressAlert()->isFinishing(); }, kPageWait));
  EXPECT_EQ(form->progressAlert()->message(), "图片上传失败");
  EXPECT_EQ(form->remoteImageURL(), "http://img.example/first.jpg");
  EXPECT_EQ(editor.licenseButton()->currentTitle(), TQSalesCarCoverView::kRetryTitle);
  letAlertGo();
  const auto failedName = form->localImageURL();

  server.on("POST", kUploadPath, qvtest::Reply::json(acceptedUpload("http://img.example/2.jpg")));
  // In the retry state the slot itself starts the upload again, with the photo already taken and
  // no camera in between.
  phone->driver().tap(editor.licenseButton());
  qvtest::advance(ui::AlertView::kFadeDuration);
  ASSERT_TRUE(qvtest::runUntil([&] { return form->remoteImageURL() == "http://img.example/2.jpg"; },
                               kPageWait));
  // One request was accepted, one refused and one sent by the retry. The stored name differs from
  // that of the failed attempt, so a retry stores the photo afresh instead of reusing the earlier
  // file.
  EXPECT_EQ(server.requestsFor(kUploadPath).size(), 3u);
  EXPECT_NE(form->localImageURL(), failedName);
  EXPECT_TRUE(form->localImageURL()->starts_with("local"));
  letAlertGo();
}

TEST_F(SalesCarFormTest, APhotoThatCannotBeStoredFailsAtOnceWithoutAnUpload) {
  openRecordingPage(newCar());
  showStep({{"inputtype", 5}, {"title", "行驶证"}, {"key", "driverlicenseimage"}});
  // A null image stands in for a photo that cannot be turned into a file. The call skips the
  // camera and enters where a finished shot would.
  form->startSavingImage(nullptr);
  qvtest::advance(ui::AlertView::kFadeDuration);
  // Moving the clock past the fade is enough here. The failure needs no answer from a server, so
  // there is nothing to poll for.
  ASSERT_TRUE(form->progressAlert()->isFinishing());
  EXPECT_EQ(form->progressAlert()->message(), "图片上传失败");
  EXPECT_FALSE(form->localImageURL().has_value());
  EXPECT_EQ(form->inputView()->licenseButton()->currentTitle(), TQSalesCarCoverView::kRetryTitle);
  letAlertGo();
  EXPECT_TRUE(server.requestsFor(kUploadPath).empty());
}

TEST_F(SalesCarFormTest, OpenedByNameItTakesItsArgumentsWhenShown) {
  auto photoStep = ui::makeView<TQUploadPhotoViewController>(phone->bounds());
  phone->open(photoStep, 1, 0);
  auto car = newCar();
  servePage(kRecordingPage);
  form = std::dynamic_pointer_cast<TQSalesCarInfoSubmitController>(
      base::ClassRegistry::create("TQSalesCarInfoSubmitController"));
  ASSERT_NE(form, nullptr);
  form->setFrame(phone->bounds());
  // All three arguments have to be in place before the form opens, as it reads them when it is
  // shown: a plain value, a shared object and a delegate, each through a setter of its own.
  screen_arguments::set(*form, {{"fromType", 2}});
  screen_arguments::setObject(*form, "carInfoModel", car);
  screen_arguments::setDelegate(*form, "releaseCarDelegate", photoStep);
  phone->open(form, 1, 0);
  EXPECT_EQ(form->carInfoModel(), car);
  EXPECT_EQ(form->fromType(), 2u);
  EXPECT_EQ(form->releaseCarDelegate(), photoStep);
  EXPECT_EQ(form->inputView()->frame(), phone->bounds());
  ASSERT_TRUE(waitForPage("window.ready"));
  eval("ask('saleCarInfo', 'info')");
  ASSERT_TRUE(waitForPage("window.info"));
  // The type the page sees is the form's fromType, 2 here; the car opened with 1 in the first test
  // gave the page 1.
  EXPECT_EQ(evalJson("info.type"), 2);
  EXPECT_EQ(car->cityid, 440100);
  form.reset();

  // A script hands the new car's fields.
  form = TQSalesCarInfoSubmitController::create(phone->bounds());
  // The car arrives as plain fields rather than as an object, and the form has to build a model
  // from them. The new model gets a negative id, as a car that the server has not numbered yet.
  screen_arguments::set(*form, {{"fromType", 1}, {"carInfoModel", {{"brandname", "大众"}}}});
  phone->open(form, 1, 0);
  ASSERT_NE(form->carInfoModel(), nullptr);
  EXPECT_EQ(form->carInfoModel()->brandname, "大众");
  EXPECT_LT(base::integerValue(form->carInfoModel()->carid), 0);
}

}  // namespace
}  // namespace publishingtest

namespace publishingtest {
namespace {

// The form over the sandbox's page with the editor of each step the page has, and the page's
// wait layer, written to <build>/gallery/publishing/.
TEST_F(SalesCarFormTest, GalleryOfTheFormWithTheEditorPerKind) {
  qvtest::Gallery gallery("publishing");
  openForm(newCar());
  ASSERT_TRUE(waitForStep("表显里程"));
  auto& editor = *form->inputView();
  // step is the index that the page's own showStep takes, and title is what tells the test that
  // the editor has arrived there.
  struct Shot {
    int step;
    const char* title;
    const char* state;
  } shots[] = {
      {0, "表显里程", "kind1-mileage"}, {1, "车架号(VIN)", "kind1-vin"},
      {2, "首次上牌", "kind3-date"},    {3, "联系人", "kind3-choice"},
      {4, "所在城市", "kind6-city"},    {5, "行驶证", "kind5-camera-album"},
      {6, "车况描述", "kind2-comment"}, {7, "售价", "kind1-price"},
  };
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.state);
    eval("showStep(" + std::to_string(shot.step) + ")");
    ASSERT_TRUE(waitForStep(shot.title));
    // The car carries no place names, so the city row would be empty in the picture; the text is
    // filled in by hand.
    if (shot.step == 4) editor.showSelectCityName("广东 广州");
    phone->settle();
    gallery.addScreen("TQSalesCarInfoSubmitController", shot.state);
  }
  // The loop ended on the price step, so the page is sent back to the licence step before its
  // other two looks are taken.
  eval("showStep(5)");
  ASSERT_TRUE(waitForStep("行驶证"));
  auto shot = licenceShot();
  // The editor is given a stored file's name, so the picture must be saved under that name first.
  // The same file then serves both looks: true shows the plain photo, false the retry state.
  ASSERT_TRUE(TQCacheManager::saveImageWhitName("local1.jpg", *shot->jpegData(0.9)));
  editor.showLisicenWithImageURL("local1.jpg", true);
  phone->settle();
  gallery.addScreen("TQSalesCarInfoSubmitController", "kind5-photo");
  editor.showLisicenWithImageURL("local1.jpg", false);
  phone->settle();
  gallery.addScreen("TQSalesCarInfoSubmitController", "kind5-retry");

  eval(
      "KZJavascriptBridge.invoke('widgetNotify', {status: 0}); "
      "KZJavascriptBridge.invoke('floatlayer', {status: 1, message: '正在发布...'})");
  // The script sends two messages, one hiding the editor and one raising the wait layer, so the
  // picture shows the layer over the bare page.
  ASSERT_TRUE(qvtest::runUntil([&] { return editor.isHidden(); }, kPageWait));
  phone->settle();
  gallery.addScreen("TQSalesCarInfoSubmitController", "page-waiting");
  // The toast is reached through a static accessor and is not tied to this form, so it is removed
  // here rather than left showing for whatever runs next.
  AMToastView::toastView()->hideImmediately();
}

}  // namespace
}  // namespace publishingtest
