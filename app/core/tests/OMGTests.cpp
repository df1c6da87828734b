// The static helpers: tap debounce, relative times, validators, filter titles, permissions,
// observation and dialling. Dates pinned to zh_CN and Asia/Shanghai on the manual clock.

#include <gtest/gtest.h>

#include <limits>

#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/ShownMessagesSupport.h"
#include "app/core/util/KZCore.h"
#include "app/core/util/KeyValueObserver.h"
#include "app/core/util/OMG.h"
#include "platform/base/calendar.h"
#include "platform/base/model.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"
#include "tests/support/base/date_support.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

// ------------------------------------------------------------------ tap debounce

struct Tap {
  // Times are absolute within a case and may run backwards, as from 10 to 9.5.
  double at;                       // seconds after the start
  std::optional<double> interval;  // none: isValidClick()
  bool accepted;
};

// The stamp is the time of the last accepted tap, and both overloads measure from it. The table
// brackets the default interval: a tap 0.25 s after the stamp is refused, one 0.301 s after it
// counts.
TEST(OMGTest, TapDebounceAcceptsOnlyTapsAnIntervalAfterTheLastAcceptedOne) {
  struct Case {
    const char* name;
    std::vector<Tap> taps;
  };
  // In the second case the tap at 0.5 counts because it is measured from 0; had the refused tap at
  // 0.25 become the stamp, it would come only 0.25 s later and be refused. An interval that has
  // just passed is enough, as 1.0 s with an interval of 1.0 shows. Distance counts in both
  // directions: a clock moved from 10 back to 9.5 frees the next tap, while at 9.9 it is still too
  // close.
  const Case cases[] = {
      {"second tap too soon, third late enough",
       {{0, {}, true}, {0.2, {}, false}, {0.35, {}, true}}},
      {"a refused tap does not move the stamp",
       {{0, {}, true}, {0.25, {}, false}, {0.5, {}, true}}},
      {"just after the interval", {{0, {}, true}, {0.301, {}, true}}},
      {"a zero interval always counts and moves the stamp",
       {{0, {}, true}, {0.1, 0.0, true}, {0.2, {}, false}, {0.45, {}, true}}},
      {"a longer interval of its own", {{0, {}, true}, {0.5, 1.0, false}, {1.0, 1.0, true}}},
      {"a clock set back by more than the interval", {{10, {}, true}, {9.5, {}, true}}},
      {"a clock set back by less than the interval", {{10, {}, true}, {9.9, {}, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts long after the previous one's taps.
    const double start = qvtest::clock().now() + 100;
    for (const auto& tap : c.taps) {
      // Set rather than advanced, because two of the cases move the clock backwards.
      qvtest::clock().set(start + tap.at);
      // The optional is tested for presence, not for its number, so an interval of 0.0 still
      // reaches the overload that takes one.
      bool accepted = tap.interval ? OMG::isValidClick(*tap.interval) : OMG::isValidClick();
      EXPECT_EQ(accepted, tap.accepted) << "tap at " << tap.at;
    }
  }
}

TEST(OMGTest, KZCoreKeepsItsOwnTapStamp) {
  EXPECT_TRUE(OMG::isValidClick());
  EXPECT_TRUE(KZCore::isValidClick());  // not blocked by the tap OMG accepted
  // Still inside the interval of both classes, so the two refusals below show that each had stored
  // its own accepted tap.
  qvtest::advance(0.1);
  EXPECT_FALSE(OMG::isValidClick());
  EXPECT_FALSE(KZCore::isValidClick());
}

// ------------------------------------------------------------------ dates

class OMGDateTest : public qvtest::PinnedDateTest {
 protected:
  // No time zone is passed to the calendar, so the hour is Shanghai's only while the fixture's
  // pinned zone is in force.
  static base::Date shanghai(int year, int month, int day, int hour, int minute, int second = 0) {
    return base::Calendar::gregorian().date({year, month, day, hour, minute, second});
  }
};

TEST_F(OMGDateTest, IntervalSinceNowNamesTheDistance) {
  qvtest::clock().set(kThursdayNoon.secondsSince1970);  // Thursday 2024-03-07 12:30:45
  struct Case {
    double secondsAgo;
    std::string text;
  };
  // Elapsed seconds decide, not midnights. 59:59 before 12:30:45 is 11:30:46 and gives the bare
  // time; one second more gives the 昨天 form. 47:59:59 earlier is Tuesday 12:30:46, yet still 昨天.
  // At 50 hours the date appears, at four days the weekday of Sunday 3 March, and ten days back,
  // across 29 February, it is a date again.
  const Case cases[] = {
      {30 * 60, "12:00"},         {-30 * 60, "13:00"},  // the future counts as the past
      {59 * 60 + 59, "11:30"},    {3600, "昨天11:30"},  // from one hour on, whatever the day
      {5 * 3600, "昨天07:30"},    {47 * 3600 + 3599, "昨天12:30"},
      {50 * 3600, "2024/03/05"},  // two days: the date
      {4 * 86400, "星期日12:30"}, {6 * 86400 + 3600, "星期五11:30"},
      {10 * 86400, "2024/02/26"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsAgo);
    EXPECT_EQ(OMG::intervalSinceNow(kThursdayNoon.addingTimeInterval(-c.secondsAgo)), c.text);
  }
}

// A pattern with the week-based year, YYYY, would write 2025-12-30 for this instant; the
// lower-case yyyy checked in the last line is what keeps 2024.
TEST_F(OMGDateTest, CurrentDateUsesTheCalendarYearAroundNewYear) {
  // 30 December 2024 already belongs to week 1 of 2025.
  qvtest::clock().set(shanghai(2024, 12, 30, 10, 0).secondsSince1970);
  EXPECT_EQ(OMG::getCurrentDate(), "2024-12-30 10:00:00");
  EXPECT_EQ(OMG::defaultDateFormatter().dateFormat(), "yyyy-MM-dd HH:mm:ss");
}

// The calls depend on their order, since a zone set by one carries over to the next. The first
// must run before Los Angeles is set, where the same instant falls on 6 March.
TEST_F(OMGDateTest, SharedFormatterKeepsTheZoneItWasLastGiven) {
  EXPECT_EQ(OMG::YMDStringOfNSDate(kThursdayNoon, std::nullopt), "2024年03月07日");
  // 12:30 in Shanghai is 04:30 UTC, which is 20:30 of the day before in Los Angeles, eight hours
  // behind UTC in early March.
  EXPECT_EQ(OMG::FormattedStringOfNSDate(kThursdayNoon, zone("America/Los_Angeles"), "MM-dd HH"),
            "03-06 20");
  // No zone given: the one set before stays.
  EXPECT_EQ(OMG::FormattedStringOfNSDate(kThursdayNoon, std::nullopt, "HH:mm"), "20:30");
  // KZCore's formatter is its own.
  EXPECT_EQ(KZCore::FormattedStringOfNSDate(kThursdayNoon, std::nullopt, "HH:mm"), "12:30");
}

TEST_F(OMGDateTest, ParsingAndWritingWithNewFormatters) {
  // The text carries no zone and is read in the pinned one, as 04:30:45 UTC. Read as UTC it would
  // give a date 28800 seconds later.
  EXPECT_EQ(OMG::dateFromStringWithFormat("yyyy-MM-dd HH:mm:ss", "2024-03-07 12:30:45"),
            base::Date{1709785845});
  // The day is not rolled over to 1 March: a date that does not exist gives none.
  EXPECT_EQ(OMG::dateFromStringWithFormat("yyyy-MM-dd", "2024-02-30"), std::nullopt);
  EXPECT_EQ(OMG::stringFromDateWithFormat("HH:mm", kThursdayNoon), "12:30");
  // No date: OMG answers none, KZCore the empty text.
  EXPECT_EQ(OMG::stringFromDateWithFormat("HH:mm", std::nullopt), std::nullopt);
  EXPECT_EQ(KZCore::stringFromDateWithFormat("HH:mm", std::nullopt), "");
}

// Both halves are needed: rounding halves up would also turn 3.5 into 4, but would make 2.5 a 3.
TEST(OMGTest, NumbersInThePlainStyleRoundHalvesToEven) {
  EXPECT_EQ(OMG::stringWithNumber(2.5), "2");
  EXPECT_EQ(OMG::stringWithNumber(3.5), "4");
  EXPECT_EQ(OMG::stringWithNumber(-0.4), "0");
  EXPECT_EQ(OMG::stringWithNumber(1234567), "1234567");
}

// ------------------------------------------------------------------ validators and titles

TEST(OMGTest, ValidatorsMatchTheWholeText) {
  struct Case {
    bool (*validate)(const std::optional<std::string>&);
    std::optional<std::string> text;
    bool valid;
  };
  // The rows sit on the edges of the rules. Eleven digits beginning with 1 make a mobile number,
  // so ten digits and the +86 form fail. A user name of three characters is too short, four pass
  // and 21 are too many. Numbers may begin with zero but need at least one digit.
  const Case cases[] = {
      {OMG::isValidateMobile, "13800138000", true},
      {OMG::isValidateMobile, "19912345678", true},
      {OMG::isValidateMobile, "23800138000", false},
      {OMG::isValidateMobile, "1380013800", false},
      {OMG::isValidateMobile, "+8613800138000", false},
      {OMG::isValidateMobile, std::nullopt, false},
      {OMG::isValidateUserName, "abc", false},
      {OMG::isValidateUserName, "abcd", true},
      {OMG::isValidateUserName, "四个汉字", true},
      {OMG::isValidateUserName, "user_2024", true},
      {OMG::isValidateUserName, std::string(21, 'a'), false},
      {OMG::isValidateUserName, "ab cd", false},
      {OMG::isValidateUserName, "ab-cd", false},
      {OMG::isValidateNumbers, "0123", true},
      {OMG::isValidateNumbers, "12a", false},
      {OMG::isValidateNumbers, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    EXPECT_EQ(c.validate(c.text), c.valid);
  }
}

TEST(OMGTest, FilterTitlesAndTheTypeATextNames) {
  EXPECT_EQ(OMG::getFilterTitle(-1), "地区");
  EXPECT_EQ(OMG::getFilterTitle(5), "里程");
  EXPECT_EQ(OMG::getFilterTitle(6), "");
  EXPECT_EQ(OMG::getTopFilterTitle(0), "选择车源");
  EXPECT_EQ(OMG::getTopFilterTitle(-2), "");

  struct Case {
    std::string text;
    long type;
  };
  // A word contained in the text decides, so 价格:10-20万 is type 2 despite the range behind it.
  // Without a known word the answer is the largest long, which a caller must test for before using
  // the result as an index.
  const Case cases[] = {
      {"选择品牌", 1},
      {"全部车源", 0},
      {"价格:10-20万", 2},
      {"按车龄排序", 3},  // "车龄" is tried before "排序"
      {"不限", std::numeric_limits<long>::max()},
      {"", std::numeric_limits<long>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OMG::getFilterType(c.text), c.type);
  }
}

// ------------------------------------------------------------------ permissions

TEST(OMGTest, LocationServiceChecksOfTheTwoClassesDiffer) {
  using Status = device::AuthorizationStatus;
  struct Case {
    bool enabled;
    Status status;
    bool omg;
    bool kzcore;
  };
  // OMG says yes when services are on and the status is not Denied. KZCore says no in one row,
  // services on with Denied, so with services off it answers true even for Denied.
  const Case cases[] = {
      {true, Status::AuthorizedWhenInUse, true, true}, {true, Status::NotDetermined, true, true},
      {true, Status::Restricted, true, true},          {true, Status::Denied, false, false},
      {false, Status::AuthorizedAlways, false, true},  {false, Status::Denied, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " status " << int(c.status));
    device::StandIns::location().setServicesEnabled(c.enabled);
    device::StandIns::location().setAuthorizationStatus(c.status);
    EXPECT_EQ(OMG::isOPenLocationService(), c.omg);
    EXPECT_EQ(KZCore::isOPenLocationService(), c.kzcore);
  }
}

TEST(OMGTest, MediaAccessIsRefusedOnlyWhenRestrictedOrDenied) {
  using Status = device::MediaAuthorization;
  // NotDetermined passes like Authorized, so a caller cannot take true to mean that the user has
  // already agreed.
  for (auto [status, allowed] : {std::pair{Status::NotDetermined, true},
                                 {Status::Authorized, true},
                                 {Status::Restricted, false},
                                 {Status::Denied, false}}) {
    SCOPED_TRACE(int(status));
    device::StandIns::photoLibrary().setAuthorizationStatus(status);
    device::StandIns::camera().setAuthorizationStatus(status);
    EXPECT_EQ(OMG::canAccessPH(), allowed);
    EXPECT_EQ(OMG::canAccessVideo(), allowed);
  }
  // Systems before 7 asked nobody for the camera.
  auto profile = device::Services::profile();
  // The loop ended with the camera Denied, so a true below can come from the version alone.
  profile.systemVersion = "6.1";
  device::Services::setProfile(profile);
  EXPECT_TRUE(OMG::canAccessVideo());
}

// ------------------------------------------------------------------ drawing and observation

TEST(OMGTest, ColourImageIsFilledAtScaleOne) {
  auto image = OMG::imageWithColor(ui::Color::fromRGB(11, 149, 255), {3, 2});
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->scale(), 1);
  EXPECT_EQ(image->bitmap().width(), 3);
  EXPECT_EQ(image->bitmap().height(), 2);
  EXPECT_EQ(image->bitmap().rgba(2, 1), (ui::Rgba{11, 149, 255, 255}));
  // A side of zero gives a null pointer, not an empty image, so callers have to check the result.
  EXPECT_EQ(OMG::imageWithColor(ui::Color::red(), {0, 5}), nullptr);
}

struct ObservedVehicle : base::Model {
  QV_MODEL(ObservedVehicle, base::Model)
  QV_FIELD(std::optional<std::string>, vin);
};
QV_DEFINE_MODEL(ObservedVehicle)

struct ObservedSaleCar : ObservedVehicle {
  QV_MODEL(ObservedSaleCar, ObservedVehicle)
  QV_FIELD(std::optional<std::string>, price);
  // Changed after observation was closed, so its absence from the log proves the closing.
  QV_FIELD(std::optional<std::string>, name);
};
QV_DEFINE_MODEL(ObservedSaleCar)

struct Recorder : KeyValueObserver {
  std::vector<std::string> log;
  // Logs key, old value, arrow and new value. A field that had no value is written as nothing,
  // hence "price ->12.5" for the first change.
  void observeValueForKeyPath(std::string_view key, base::Model&, const base::Json& oldValue,
                              const base::Json& newValue) override {
    log.push_back(std::string(key) + " " + base::stringValue(oldValue) + "->" +
                  base::stringValue(newValue));
  }
};

TEST(OMGTest, ObservationCoversOnlyTheModelsOwnFieldsUntilClosed) {
  auto car = std::make_shared<ObservedSaleCar>();
  auto recorder = std::make_shared<Recorder>();
  OMG::setKVOWithModel(car, true, recorder);
  car->set(&ObservedSaleCar::price, std::string("12.5"));
  car->set(&ObservedSaleCar::vin, std::string("LSVAU2180N2183294"));  // inherited: not watched
  car->set(&ObservedSaleCar::price, std::string("11.8"));
  OMG::setKVOWithModel(car, false, recorder);
  car->set(&ObservedSaleCar::name, std::string("轩逸"));
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"price ->12.5", "price 12.5->11.8"}));
}

// ------------------------------------------------------------------ dialling

class OMGDialTest : public qvtest::PinnedDateTest {
 protected:
  // A test stopped by a failed assertion can leave its alert up, so whatever is still shown is
  // dismissed before the base fixture tears down.
  void TearDown() override {
    for (auto& alert : ui::AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    qvtest::advance(1);
    PinnedDateTest::TearDown();
  }

  static void setDevice(const char* model, device::UserInterfaceIdiom idiom,
                        const char* systemVersion = "9.3") {
    auto profile = device::Services::profile();
    profile.model = model;
    profile.idiom = idiom;
    profile.systemVersion = systemVersion;
    device::Services::setProfile(profile);
  }

  // The dial event draws on these values: cname becomes city, username both shop and name, and
  // kindid selects cate. The assertion returns from this helper alone, so a failed save does not
  // stop the calling test.
  static void signIn(long long kindid) {
    auto user = std::make_shared<UserInfoModel>();
    user->userid = 7;
    user->userkey = "key";
    user->username = "海淀二手车";
    user->cname = "北京";
    user->kindid = kindid;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }

  static std::vector<std::string> openedURLs() {
    std::vector<std::string> urls;
    for (const auto& opened : device::StandIns::application().openedURLs()) {
      urls.push_back(opened.url);
    }
    return urls;
  }

  static std::vector<device::AnalyticsStandIn::Record> events() {
    return device::StandIns::analytics().events();
  }

  // The waits let the alert fade in before its buttons are looked up and fade out after the tap.
  // Looking for the title first tells a missing alert from a missing button.
  static void answer(const char* button) {
    qvtest::ViewDriver driver;
    driver.wait(ui::AlertView::kFadeDuration);
    ASSERT_NE(driver.findByText("是否拨打电话"), nullptr);
    ASSERT_TRUE(driver.tap(driver.findByText(button)));
    driver.wait(ui::AlertView::kFadeDuration);
  }
};

// The device is checked before the number: without a number the message still appears here, while
// the next test gets a silent refusal.
TEST_F(OMGDialTest, DevicesWithoutAPhoneAreToldSoEvenWithoutANumber) {
  // An iPod touch reports the Phone idiom, so the idiom alone cannot tell it from a telephone.
  for (auto [model, idiom] : {std::pair{"iPad", device::UserInterfaceIdiom::Pad},
                              {"iPod touch", device::UserInterfaceIdiom::Phone}}) {
    SCOPED_TRACE(model);
    setDevice(model, idiom);
    ShownMessages shown;
    EXPECT_FALSE(OMG::callPhone(std::nullopt, "客服电话", std::nullopt));
    EXPECT_EQ(shown.messages(), std::vector<std::string>{"您的设备不支持拨打电话"});
    shown.clear();
    EXPECT_FALSE(OMG::callPhoneImmediatelyWithNum("4008001234", "客服电话", std::nullopt));
    EXPECT_EQ(shown.messages(), std::vector<std::string>{"您的设备不支持拨打电话"});
  }
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  EXPECT_TRUE(openedURLs().empty());
  EXPECT_TRUE(events().empty());
}

TEST_F(OMGDialTest, AnEmptyNumberIsRefusedSilently) {
  ShownMessages shown;
  EXPECT_FALSE(OMG::callPhone("", "收车联系", std::nullopt));
  EXPECT_FALSE(OMG::callPhoneImmediatelyWithNum(std::nullopt, "收车联系", std::nullopt));
  EXPECT_TRUE(shown.messages().empty());
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  EXPECT_TRUE(events().empty());
}

TEST_F(OMGDialTest, CancellingALeadContactReportsItAndDialsNothing) {
  // True means that the question was put to the user, not that a call was made.
  EXPECT_TRUE(OMG::callPhone("13800138000", OMG::kLeadContactFrom, "0"));
  EXPECT_TRUE(events().empty());  // nothing before the answer
  answer("取消");
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].id, "c_app_qvn_nav_buycar");
  EXPECT_EQ(events()[0].attributes, (base::Json{{"是否拨打电话", "取消"}}));
  EXPECT_TRUE(openedURLs().empty());
}

TEST_F(OMGDialTest, ConfirmingALeadContactReportsItThenTheDialEventThenDials) {
  qvtest::clock().set(kThursdayNoon.secondsSince1970);
  signIn(3);
  EXPECT_TRUE(OMG::callPhone("13800138000", OMG::kLeadContactFrom, "0"));
  answer("确定");

  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[0].id, "c_app_qvn_nav_buycar");
  EXPECT_EQ(events()[0].attributes, (base::Json{{"是否拨打电话", "确定"}}));
  EXPECT_EQ(events()[1].id, "dialAction");
  // Compared as a whole, so an extra entry fails too. The third argument "0" arrives as type and
  // there is no from; in the next test it is the other way round.
  EXPECT_EQ(events()[1].attributes, (base::Json{{"type", "0"},
                                                {"city", "北京"},
                                                {"shop", "海淀二手车"},
                                                {"name", "海淀二手车"},
                                                {"cate", "经销商"},
                                                {"time", "12"},
                                                {"step", "点击按钮"}}));
  EXPECT_EQ(openedURLs(), std::vector<std::string>{"tel://13800138000"});
}

TEST_F(OMGDialTest, DialEventCarriesThePlaceAndOnlyKnownDealerKinds) {
  struct Case {
    long long kindid;
    std::optional<std::string> cate;
  };
  const Case cases[] = {
      {1, std::nullopt}, {2, "4S店"}, {4, "个人经纪"}, {5, "中介公司"}, {6, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kindid);
    signIn(c.kindid);
    // Events pile up across rows; after clearing, the single one expected below belongs to this
    // row.
    device::StandIns::analytics().clear();
    EXPECT_TRUE(OMG::callPhoneImmediatelyWithNum("4008001234", "客服电话", std::nullopt));
    ASSERT_EQ(events().size(), 1u);
    const base::Json attributes = events()[0].attributes;
    EXPECT_EQ(base::member(attributes, "from"), "客服电话");
    EXPECT_TRUE(base::isAbsent(base::member(attributes, "type")));
    if (c.cate) {
      EXPECT_EQ(base::member(attributes, "cate"), *c.cate);
    } else {
      EXPECT_TRUE(base::isAbsent(base::member(attributes, "cate")));
    }
  }
}

TEST_F(OMGDialTest, NobodySignedInLeavesTheUsersAttributesOut) {
  EXPECT_TRUE(OMG::callPhoneImmediatelyWithNum("4008001234", "车辆详细", "车辆详细"));
  ASSERT_EQ(events().size(), 1u);
  const base::Json attributes = events()[0].attributes;
  for (const char* key : {"city", "shop", "name", "cate"}) {
    EXPECT_TRUE(base::isAbsent(base::member(attributes, key))) << key;
  }
  EXPECT_EQ(base::member(attributes, "step"), "点击按钮");
}

TEST_F(OMGDialTest, TelAddressFollowsTheSystemVersionAndEscapesAllButDialCharacters) {
  struct Case {
    const char* systemVersion;
    std::string number;
    std::string url;
  };
  // In "400;ext=1" the digits pass, ; becomes %3B, the letters become %65%78%74 and = becomes %3D.
  // Letters and full stops are escaped although a URL would allow them, which ordinary percent
  // encoding does not do. The row for 10.2 guards against comparing versions as text, where "10"
  // sorts below "6" and would choose telprompt.
  const Case cases[] = {
      {"10.2", "13800138000", "tel://13800138000"},
      {"6.1", "13800138000", "telprompt://13800138000"},
      {"9.3", "+86 138-0013-8000", "tel://+86%20138%2D0013%2D8000"},
      {"9.3", "*#06#", "tel://*#06#"},
      {"9.3", "10086/../sms?body=x", "tel://10086%2F%2E%2E%2F%73%6D%73%3F%62%6F%64%79%3D%78"},
      {"9.3", "400;ext=1", "tel://400%3B%65%78%74%3D1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    setDevice("iPhone", device::UserInterfaceIdiom::Phone, c.systemVersion);
    EXPECT_TRUE(OMG::callPhoneImmediatelyWithNum(c.number, std::nullopt, std::nullopt));
    // Addresses pile up across rows, so the last one is this row's.
    EXPECT_EQ(openedURLs().back(), c.url);
  }
}

}  // namespace
