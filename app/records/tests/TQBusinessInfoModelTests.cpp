// The business record: read leniently from an answer, coordinates in single precision, described
// and archived field by field.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/records/TQBusinessInfoModel.h"
#include "platform/base/archive_format.h"
#include "platform/base/keyed_archive.h"

namespace {

using Json = base::Json;

// The two coordinates differ in kind: latitude is a number with more digits than a float can hold,
// longtitude is a text.
const Json kBusiness = {{"address", "海淀区中关村大街1号"}, {"cname", "北京"},
                        {"latitude", 39.915123456},      {"longtitude", "116.404"},
                        {"managetype", "二手车经销"},     {"phone", "010-62345678"},
                        {"pname", "北京"},                {"username", "海淀诚信二手车"},
                        {"money", "1200.50"}};

TEST(TQBusinessInfoModel, ReadsCoordinatesInSinglePrecisionAndMissingOnesAsZero) {
  auto business = TQBusinessInfoModel::initWithJson(kBusiness);
  // Widened to double to show what is really stored: 39.915123456 becomes 39.915122985839844,
  // which a field of double precision would not match.
  EXPECT_EQ(double(business->latitude), 39.915122985839844) << "the nearest float";
  // The f suffix matters, since the float nearest to 116.404 is not equal to the double.
  EXPECT_EQ(business->longtitude, 116.404f) << "a coordinate sent as text";
  EXPECT_EQ(business->money, "1200.50");

  Json withoutLongitude = kBusiness;
  withoutLongitude.erase("longtitude");
  // A missing coordinate reads as zero, so it can't be told from a zero that was sent.
  EXPECT_EQ(TQBusinessInfoModel::initWithJson(withoutLongitude)->longtitude, 0.0f);

  // An array is not unwrapped, even when its one element is a complete business; like null and
  // text it gives a record equal to a new one.
  for (const Json& nothing : {Json(), Json::array({kBusiness}), Json("text")}) {
    auto empty = TQBusinessInfoModel::initWithJson(nothing);
    EXPECT_TRUE(empty->isEqualToModel(TQBusinessInfoModel())) << nothing;
  }
}

// On an empty record the coordinates print 0 where the other fields print "(null)", because a
// plain float has no absent state. Filled ones print with the digits of the widened float, so
// 116.404 shows as 116.40399932861328.
TEST(TQBusinessInfoModel, DescribesAndArchivesItsNineFieldsByName) {
  EXPECT_EQ(TQBusinessInfoModel().description(),
            "address : (null)\ncname : (null)\nlatitude : 0\nlongtitude : 0\n"
            "managetype : (null)\nphone : (null)\npname : (null)\nusername : (null)\n"
            "money : (null)\n");
  auto business = TQBusinessInfoModel::initWithJson(kBusiness);
  EXPECT_EQ(business->description(),
            "address : 海淀区中关村大街1号\ncname : 北京\nlatitude : 39.915122985839844\n"
            "longtitude : 116.40399932861328\nmanagetype : 二手车经销\nphone : 010-62345678\n"
            "pname : 北京\nusername : 海淀诚信二手车\nmoney : 1200.50\n");

  const base::Bytes bytes = base::archivedData(business);
  const auto back = base::unarchive<std::shared_ptr<TQBusinessInfoModel>>(bytes);
  ASSERT_TRUE(back && *back);
  EXPECT_TRUE((*back)->isEqualToModel(*business));
  // Exact equality is meant here: the archive must bring the float back without further rounding.
  EXPECT_EQ((*back)->latitude, business->latitude);
  std::vector<std::string> keys;
  auto reader = base::archive::Reader::open(bytes);
  ASSERT_TRUE(reader);
  reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  // Sorted so that the check covers which keys exist, not the order they were written in.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"address", "cname", "latitude", "longtitude",
                                            "managetype", "money", "phone", "pname", "username"}));
}

}  // namespace
