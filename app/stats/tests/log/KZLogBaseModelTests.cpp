/*
 * These tests pin the exact text of the start, flow, event and error records, the numbering of
 * pages, the session id and the record times. Each case sets the shared collect agent and the
 * device services, makes a record, may stamp it through setItemType, and compares its
 * stringDescription with a template filled in by expand. The agent is shared, so key, channel,
 * session and start type must be in place before a record is made. A record of type 1 carries its
 * time in the beginning field and one of type 2 in the ending field.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/stats/KZDeviceInfo.h"
#include "app/stats/log/KZCollectAgent.h"
#include "app/stats/log/KZLogErrorModel.h"
#include "app/stats/log/KZLogEventModel.h"
#include "app/stats/log/KZLogFlowModel.h"
#include "app/stats/log/KZLogStartModel.h"
#include "app/stats/tests/log/LogSupport.h"
#include "platform/base/date_format.h"
#include "platform/base/locale.h"
#include "platform/base/text.h"
#include "platform/base/time_zone.h"
#include "platform/base/value.h"
#include "platform/device/services.h"
#include "platform/security/digest.h"
#include "tests/support/base/test_environment.h"

namespace {

using logtest::kDeviceId;

// Fills in the texts that depend on the build and the session: {V} version, {D} device id,
// {S} session id, {T} the clock's time.
std::string expand(std::string text) {
  // The session id is read from the agent at the moment of the call, so a template must be
  // expanded before the session is renewed, or it would name a different session than the record
  // does.
  const std::pair<std::string, std::string> values[] = {
      {"{V}", KZDeviceInfo::shareDevice().getVersion()},
      {"{D}", kDeviceId},
      {"{S}", KZCollectAgent::shareCollect()->sessionid()},
      {"{T}", logtest::kStartTime},
  };
  // The values go in one after another over the same text, so a value that itself held a later
  // placeholder would be expanded too.
  for (const auto& [placeholder, value] : values) text = base::replaceAll(text, placeholder, value);
  return text;
}

class LogRecordTest : public logtest::LogTest {
 protected:
  // The base set-up runs first and the key and channel are put on the agent after it. The
  // templates spell both out as fields "0" and "2".
  void SetUp() override {
    LogTest::SetUp();
    auto agent = KZCollectAgent::shareCollect();
    agent->setAppKey("bxdhii.niy");
    agent->setChannelid("qvn");
  }
};

// The makers are functions so that each record is built inside the loop, just before its
// comparison. The cases share one set-up and run in order: the page count, the start type and the
// device profile that one case leaves behind are still there for the next.
TEST_F(LogRecordTest, WritesEachKindExactly) {
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* expected;
  };
  const Case cases[] = {
      {"start, beginning, on Wi-Fi",
       [] {
         KZLogStartModel record;
         record.setItemType(1);
         return record.stringDescription();
       },
       R"({"0":"bxdhii.niy","1":"{V}","2":"qvn","3":0,"4":"iPhone 6","5":"375x667","6":0,"7":"9.3",)"
       R"("8":"zh-Hans-CN","9":0,"a":"Wifi","b":"46000","c":-1,"d":"{D}",)"
       R"("e":"6D9E2C4A-17B3-4F0E-9A58-3C21B7E4D805","f":-1,"g":"{T}","h":"","i":0,"j":"{S}","k":"1.0"},)"},
      {"start, end, from the background, on an unknown phone on 3G without SIM",
       [] {
         // The altered profile shows up field by field: the unlisted machine gives "(null)" in
         // "4", the missing carrier and languages give empty texts in "b" and "8", and the
         // jailbreak flag gives 1 in "9". The expected text needs the raw string delimiter x,
         // because the characters )" after null would end a plain raw string.
         auto profile = device::Services::profile();
         profile.machine = "iPhone8,1";
         profile.screenSize = {414, 736};
         profile.carrier.reset();
         profile.jailbroken = true;
         profile.preferredLanguages.clear();
         device::Services::setProfile(profile);
         logtest::LogTest::setNetwork(net::NetworkStatus::ReachableViaWWAN,
                                      net::CellularGeneration::G3);
         KZCollectAgent::shareCollect()->setStartType(2);
         KZLogStartModel record;
         record.setItemType(2);
         return record.stringDescription();
       },
       R"x({"0":"bxdhii.niy","1":"{V}","2":"qvn","3":0,"4":"(null)","5":"414x736","6":0,"7":"9.3",)x"
       R"("8":"","9":1,"a":"3G","b":"","c":-1,"d":"{D}",)"
       R"("e":"6D9E2C4A-17B3-4F0E-9A58-3C21B7E4D805","f":-1,"g":"","h":"{T}","i":2,"j":"{S}","k":"1.0"},)"},
      {"flow, beginning",
       [] {
         KZLogFlowModel record;
         record.page = "TQHomeView";
         record.setItemType(1);
         return record.stringDescription();
       },
       R"({"0":"bxdhii.niy","1":"{V}","2":"qvn","3":"TQHomeView","4":0,"5":"{T}","6":"","7":"{S}"},)"},
      {"flow, end",
       [] {
         // The beginning record before this one took page number 0, and the ending record reads 0
         // as well.
         KZLogFlowModel record;
         record.page = "TQHomeView";
         record.setItemType(2);
         return record.stringDescription();
       },
       R"({"0":"bxdhii.niy","1":"{V}","2":"qvn","3":"TQHomeView","4":0,"5":"","6":"{T}","7":"{S}"},)"},
      {"event of type 21 without page and parameters",
       [] {
         KZLogEventModel record("o_app_qvn_publish", 21, "", base::Json());
         record.setItemType(1);
         return record.stringDescription();
       },
       R"({"0":"bxdhii.niy","1":"{V}","2":"qvn","3":"o_app_qvn_publish","4":21,"5":"","6":"{T}","7":"",)"
       R"("8":"{S}","9":{}},)"},
      {"event with one parameter, ending",
       [] {
         // Parameters are written over several lines with two spaces of indentation, so this
         // template holds real line breaks. They stand between JSON tokens, which keeps the record
         // parseable.
         KZLogEventModel record("c_app_qvn_share", 1, "TQCarDetailView",
                                base::Json{{"carid", 8812}});
         record.setItemType(2);
         return record.stringDescription();
       },
       "{\"0\":\"bxdhii.niy\",\"1\":\"{V}\",\"2\":\"qvn\",\"3\":\"c_app_qvn_share\",\"4\":1,"
       "\"5\":\"TQCarDetailView\",\"6\":\"\",\"7\":\"{T}\",\"8\":\"{S}\",\"9\":{\n  \"carid\": "
       "8812\n}},"},
      {"event with parameters that are no JSON object",
       [] {
         // Without a call to setItemType both time fields, "6" and "7", stay empty. The array is
         // replaced by {} because field "9" has to be an object.
         KZLogEventModel record("c_app_qvn_x", 1, "P", base::Json::array({1, 2}));
         return record.stringDescription();
       },
       R"({"0":"bxdhii.niy","1":"{V}","2":"qvn","3":"c_app_qvn_x","4":1,"5":"P","6":"","7":"",)"
       R"("8":"{S}","9":{}},)"},
      {"bare event record", [] { return KZLogEventModel().stringDescription(); },
       R"({"0":"","1":"","2":"","3":"","4":-1,"5":"","6":"","7":"","8":"","9":{}},)"},
      {"error", [] { return KZLogErrorModel(-1001, "请求超时", base::Json()).stringDescription(); },
       R"({"0":"bxdhii.niy","1":"{V}","2":"qvn","3":"{S}","4":"{T}","5":-1001,"6":"请求超时","7":{}},)"},
      {"error whose message needs escaping",
       [] { return KZLogErrorModel(3, "say \"hi\"\\\n\tnow", base::Json()).stringDescription(); },
       R"({"0":"bxdhii.niy","1":"{V}","2":"qvn","3":"{S}","4":"{T}","5":3,)"
       R"("6":"say \"hi\"\\\n\tnow","7":{}},)"},
      {"event whose page is broken UTF-8",
       [] { return KZLogEventModel("c", 1, "ab\xff", base::Json()).stringDescription(); },
       "{\"0\":\"bxdhii.niy\",\"1\":\"{V}\",\"2\":\"qvn\",\"3\":\"c\",\"4\":1,"
       "\"5\":\"ab\xef\xbf\xbd\",\"6\":\"\",\"7\":\"\",\"8\":\"{S}\",\"9\":{}},"},
  };
  // The template is expanded after the record is made, against the same session. The last byte,
  // the comma that separates records, is cut off before parsing. The broken UTF-8 case passes
  // because the stray byte 0xff has become the three bytes of U+FFFD.
  for (const auto& c : cases) {
    std::string text = c.make();
    EXPECT_EQ(text, expand(c.expected)) << c.name;
    // Whatever went in, the record stays one JSON object (and a comma).
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(base::parseJson(std::string_view(text).substr(0, text.size() - 1))) << c.name;
  }
}

// Only beginning records use up a number: after 0 and 1 the ending record reads 0, and the next
// beginning still gets 2. Renewing the session starts the count again at 0.
TEST_F(LogRecordTest, PagesBegunInOneSessionAreNumberedFromZero) {
  auto begin = [] {
    KZLogFlowModel record;
    record.setItemType(1);
    return logtest::field(record.stringDescription(), "4");
  };
  EXPECT_EQ(begin(), "0");
  EXPECT_EQ(begin(), "1");
  KZLogFlowModel ending;
  ending.setItemType(2);
  EXPECT_EQ(logtest::field(ending.stringDescription(), "4"), "0");
  EXPECT_EQ(begin(), "2");

  KZCollectAgent::shareCollect()->updateNeedInitData();
  EXPECT_EQ(begin(), "0");
}

// A date, a NaN and a bare text each yield {} instead of an error, so the caller can paste the
// result into a record unconditionally. The nested array shows the indentation growing by two
// spaces a level.
TEST_F(LogRecordTest, ParametersThatJsonCannotHoldGiveAnEmptyObject) {
  EXPECT_EQ(
      KZLogBaseModel::getDataTOjsonString(base::Json{{"when", base::jsonDate(base::Date::now())}}),
      "{}");
  EXPECT_EQ(KZLogBaseModel::getDataTOjsonString(base::Json{{"x", std::nan("")}}), "{}");
  EXPECT_EQ(KZLogBaseModel::getDataTOjsonString(base::Json("text")), "{}");
  EXPECT_EQ(KZLogBaseModel::getDataTOjsonString(base::Json{{"a", {1, "b"}}}),
            "{\n  \"a\": [\n    1,\n    \"b\"\n  ]\n}");
}

TEST(LogSession, IdsAreTheDigestOfDeviceAndMillisecondsAndDifferOverTime) {
  auto agent = KZCollectAgent::shareCollect();
  const std::string device = KZDeviceInfo::shareDevice().getdeviceDeviceid();
  ASSERT_EQ(device.size(), 40u);
  // The clock then stands at 1700000000.0126 s, that is 1700000000012.6 ms. The digest expects
  // ...013, so the milliseconds are rounded where cutting them off would give ...012.
  qvtest::clock().advance(0.0126);
  agent->updateNeedInitData();
  EXPECT_EQ(agent->sessionid(), security::md5Hex(device + "1700000000013"));
  std::string first = agent->sessionid();
  // The id depends on the device and the time alone, so without this step the second id would
  // equal the first.
  qvtest::clock().advance(1);
  agent->updateNeedInitData();
  EXPECT_NE(agent->sessionid(), first);
  for (const auto& id : {first, agent->sessionid()}) {
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

// This is a plain test without the fixture, so no key or channel is set here. The record still has
// a session id, since the agent has one before any start is logged.
TEST(LogSession, ARecordMadeBeforeTheStartCarriesTheAgentsDefaults) {
  KZLogFlowModel record;
  EXPECT_EQ(logtest::field(record.stringDescription(), "0"), "");
  EXPECT_EQ(logtest::field(record.stringDescription(), "2"), "");
  EXPECT_EQ(logtest::field(record.stringDescription(), "7"),
            KZCollectAgent::shareCollect()->sessionid());
  EXPECT_EQ(KZCollectAgent::shareCollect()->startType(), 0u);
}

}  // namespace

namespace {

// Record times are formatted once a second and given their milliseconds by hand: at every
// instant they must read as the formatter itself writes them, in any locale and zone.
TEST(LogTime, ReadsAsTheFormatterWritesIt) {
  // Locale and zone are process-wide, so they are kept here and put back at the end. The checks in
  // between do not leave the test early, so the restoring lines are reached.
  const std::string locale = base::currentLocale();
  const base::TimeZone zone = base::TimeZone::system();
  // The fractions sit where rounding matters: 0.0005 is half a millisecond, and 0.9999 is 999.9
  // ms, which would round to a fourth digit. The step from 1'700'000'001.5 back to
  // 1'700'000'000.25 makes time run backwards, so text kept from the later second must not be
  // reused.
  const double instants[] = {1'700'000'000.0,    1'700'000'000.0005, 1'700'000'000.0994,
                             1'700'000'000.9999, 1'700'000'001.0,    1'700'000'001.5,
                             1'700'000'000.25,   86'399.999,         1'700'000'059.9991};
  for (const char* place : {"zh_CN", "en_US", "ar_EG"}) {
    for (const char* zoneName : {"Asia/Shanghai", "America/New_York"}) {
      base::setCurrentLocale(place);
      base::TimeZone::setSystem(base::TimeZone::named(zoneName));
      // The formatter is given its locale and zone explicitly, while currentTime has to pick up
      // the system settings changed just above.
      base::DateFormatter formatter("yyyy-MM-dd HH:mm:ss:SSS zzz");
      formatter.setLocale(place);
      formatter.setTimeZone(*base::TimeZone::named(zoneName));
      for (double instant : instants) {
        qvtest::clock().set(instant);
        EXPECT_EQ(KZLogBaseModel::currentTime(), formatter.stringFromDate(base::Date::now()))
            << place << " " << zoneName << " " << std::to_string(instant);
      }
    }
  }
  base::setCurrentLocale(locale);
  base::TimeZone::setSystem(zone);
}

}  // namespace
