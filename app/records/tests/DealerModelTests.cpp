// The seller record of a car detail and the tip-off record: what they read, archive and dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/records/DealerModel.h"
#include "app/records/TQReportModel.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using Json = base::Json;

// Lists the key names at the archive's root, sorted so that a comparison does not depend on the
// order they were written in. Bytes that cannot be opened give an empty list, which fails the
// caller's comparison instead of crashing.
std::vector<std::string> archiveKeys(const base::Bytes& bytes) {
  auto reader = base::archive::Reader::open(bytes);
  std::vector<std::string> keys;
  if (reader)
    reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  std::ranges::sort(keys);
  return keys;
}

// Twelve server keys with a value each. The kinds are mixed on purpose of the checks below:
// username is a number while kindid is a text made of a digit.
Json fullDealer() {
  return {{"cname", "北京"},        {"description", "十年老店"}, {"phone", "010-1234"},
          {"kindid", "2"},          {"latitude", "39.9"},        {"longtitude", "116.4"},
          {"logo", "http://x/l.png"}, {"address", "朝阳路1号"},   {"username", 8801},
          {"isbailcar", 1},         {"pname", "北京"},           {"phone400", "400-800-1234"}};
}

// The text arrives under "description" but is held and archived as descriptioninfo, so for this
// field the JSON key and the archive key differ.
TEST(DealerModel, ReadsTheDescriptionKeyAndArchivesItUnderItsOwnName) {
  auto dealer = DealerModel::initWithJson(fullDealer());
  EXPECT_EQ(dealer->descriptioninfo, "十年老店");
  // Values stay as given: a number in "username", a text in "kindid".
  EXPECT_EQ(dealer->username, 8801);
  EXPECT_EQ(dealer->kindid, "2");

  const auto bytes = base::archivedData(dealer);
  EXPECT_EQ(archiveKeys(bytes),
            (std::vector<std::string>{"address", "cname", "descriptioninfo", "isbailcar", "kindid",
                                      "latitude", "logo", "longtitude", "phone", "phone400",
                                      "pname", "username"}));
  auto decoded = base::unarchive<std::shared_ptr<DealerModel>>(bytes);
  // Both the result and the pointer inside it are checked, because the lines below dereference the
  // two in one go.
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_TRUE((*decoded)->isEqualToModel(*dealer));
  EXPECT_EQ((*decoded)->phone400, "400-800-1234");
}

TEST(DealerModel, KeysItDoesNotKnowLeaveFieldsEmpty) {
  // The property name is not accepted as a JSON key; only "description" fills this field.
  EXPECT_TRUE(base::isAbsentOrNull(
      DealerModel::initWithJson({{"descriptioninfo", "x"}})->descriptioninfo));
  EXPECT_TRUE(base::isAbsentOrNull(DealerModel::initWithJson({{"cname", "x"}})->phone400));
  // Null, an array and a plain text each give a record with no fields, not a null pointer.
  for (const Json& none : {Json(), Json::array({1}), Json("dealer")})
    EXPECT_TRUE(DealerModel::initWithJson(none)->dictionary().empty()) << none.dump();
}

// Twelve fields go in and eleven lines come out: phone400 is read and archived but has no line in
// the text.
TEST(DealerModel, DumpsElevenLinesWithoutTheHotline) {
  const std::string text = DealerModel::initWithJson(fullDealer())->description();
  EXPECT_EQ(text,
            "cname : 北京\ndescriptioninfo : 十年老店\nphone : 010-1234\nkindid : 2\n"
            "latitude : 39.9\nlongtitude : 116.4\nlogo : http://x/l.png\naddress : 朝阳路1号\n"
            "username : 8801\nisbailcar : 1\npname : 北京\n");
  // An empty model shows that the label itself is missing, not just its value.
  EXPECT_EQ(DealerModel().description().find("phone400"), std::string::npos);
}

TEST(TQReportModel, ReadsContextNotContentAndKeepsEveryValueThroughItsArchive) {
  const Json tipOff = {{"carid", 77},      {"uname", "张三"}, {"type", 2},
                       {"brandid", 33},    {"seriesid", 66}, {"specid", 99},
                       {"context", "套牌"}, {"mobile", "13800000000"}};
  auto report = TQReportModel::initWithJson(tipOff);
  // Eight keys in and eight out; a key the reader did not know would make the count fall short.
  EXPECT_EQ(report->dictionary().size(), 8u);
  const auto bytes = base::archivedData(report);
  EXPECT_EQ(archiveKeys(bytes),
            (std::vector<std::string>{"brandid", "carid", "context", "mobile", "seriesid", "specid",
                                      "type", "uname"}));
  auto decoded = base::unarchive<std::shared_ptr<TQReportModel>>(bytes);
  ASSERT_TRUE(decoded && *decoded);
  EXPECT_TRUE((*decoded)->isEqualToModel(*report));

  // "content" is the request's name for the text, and the record does not read it.
  EXPECT_TRUE(base::isAbsentOrNull(TQReportModel::initWithJson({{"content", "x"}})->context));
}

// The lines follow the record's own list and not the input: uname is given last here but printed
// fifth. Fields without a value still get a line, and specid is printed under the label specId.
TEST(TQReportModel, DumpsItsFieldsUnderTheirLabels) {
  auto report = TQReportModel::initWithJson({{"carid", 77}, {"specid", 99}, {"uname", "李四"}});
  EXPECT_EQ(report->description(),
            "carid : 77\nbrandid : (null)\nseriesid : (null)\nmobile : (null)\nuname : 李四\n"
            "type : (null)\nspecId : 99\ncontext : (null)\n");
}

}  // namespace
