/*
 * Checks writing and reading of property lists in the binary and XML formats, first with a sample
 * that covers the supported kinds, then with input that must be refused. Both directions return an
 * empty result on failure and fill in an error when given one. Two helpers assemble binary lists
 * byte by byte to get shapes the writer would not produce, such as cycles, very deep nesting and
 * odd keys. The final test feeds in damaged data and accepts either a value or a proper read
 * error.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/base/property_list.h"
#include "platform/base/value.h"

namespace {

using base::Json;
using base::PropertyListFormat;

// There is no null, because a property list cannot hold one. 1.0 / 3 has no short decimal form and
// so shows rounding in the XML text, and the last entry has "b" before "a" to show any sorting of
// keys.
Json sample() {
  return Json{{"name", "王小明"},
              {"count", -5},
              {"ratio", 1.0 / 3},
              {"on", true},
              {"when", base::jsonDate(base::Date{1700000000.123456})},
              {"photo", base::jsonData({0, 1, 2, 255})},
              {"list", Json::array({1, "two", Json::object()})},
              {"zeta first", Json{{"b", 1}, {"a", 2}}}};
}

TEST(PropertyList, BinaryRoundTripsEveryKindExactly) {
  auto bytes = base::writePropertyList(sample(), PropertyListFormat::Binary);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 6), "bplist");
  // Starts as the other format, so the check below passes only if the reader really sets it.
  PropertyListFormat format = PropertyListFormat::Xml;
  auto again = base::readPropertyList(*bytes, nullptr, &format);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(format, PropertyListFormat::Binary);
  EXPECT_EQ(*again, sample());
  EXPECT_EQ(base::dumpJson((*again)["zeta first"]), R"({"b":1,"a":2})");  // order kept
}

TEST(PropertyList, XmlKeepsDatesToTheSecond) {
  auto bytes = base::writePropertyList(sample(), PropertyListFormat::Xml);
  ASSERT_TRUE(bytes.has_value());
  std::string text(bytes->begin(), bytes->end());
  EXPECT_NE(text.find("<key>name</key>"), std::string::npos);
  EXPECT_NE(text.find("<date>2023-11-14T22:13:20Z</date>"), std::string::npos);
  PropertyListFormat format = PropertyListFormat::Binary;
  auto again = base::readPropertyList(*bytes, nullptr, &format);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(format, PropertyListFormat::Xml);
  // XML dates have whole seconds, so the .123456 is lost. The original date is then put back so
  // that everything else can be compared in one go.
  EXPECT_EQ(base::dateValue((*again)["when"]), base::Date{1700000000});
  (*again)["when"] = sample()["when"];
  EXPECT_EQ(*again, sample());
}

TEST(PropertyList, ReadsHandWrittenXml) {
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleShortVersionString</key><string>3.4.1</string>
  <key>Items</key><array><integer>7</integer><real>2.5</real><false/></array>
</dict></plist>)";
  auto value = base::readPropertyList(
      std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, (Json{{"CFBundleShortVersionString", "3.4.1"},
                          {"Items", Json::array({7, 2.5, false})}}));
}

TEST(PropertyList, RefusesWhatAPropertyListCannotHold) {
  // A null is refused at the top and inside an array alike. The other cases are the absent marker,
  // text that is not valid UTF-8, and a date more than 31,000 years after 1970.
  const Json cases[] = {Json(nullptr), base::absent(), Json::array({1, nullptr}),
                        Json{{"bad", "\xff"}}, base::jsonDate(base::Date{1e12})};
  for (const Json& value : cases) {
    base::Error error;
    EXPECT_FALSE(base::writePropertyList(value, PropertyListFormat::Binary, &error).has_value())
        << value.dump();
    EXPECT_EQ(error.code, base::kPropertyListWriteError);
  }
}

// A binary list of `depth` nested arrays, each object referring to the next (`width` times); with
// `cycle` the innermost refers back to the outermost.
base::Bytes nestedBinaryList(std::uint32_t depth, bool cycle = false, int width = 1) {
  // The layout is header, objects, offset table and a 32-byte trailer. With depth 3 and width 1,
  // the objects start at 8, 13 and 18, and the table at 19.
  std::string bytes = "bplist00";
  std::vector<std::uint32_t> offsets;
  auto bigEndian = [&](std::uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  };
  for (std::uint32_t i = 0; i < depth; ++i) {
    offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
    if (i + 1 == depth && !cycle) {
      bytes.push_back('\x08');  // false
    } else {
      // The low four bits of the marker hold the element count, so width must stay below 15, the
      // value that announces a separate count. Width 2 gives 0xa2.
      bytes.push_back(static_cast<char>(0xa0 + width));  // array of `width`
      // References are object numbers and not byte positions. Each object points to the next one,
      // and with a cycle the last one points to object 0.
      for (int k = 0; k < width; ++k) bigEndian(i + 1 == depth ? 0 : i + 1, 4);
    }
  }
  std::uint64_t table = bytes.size();
  for (std::uint32_t offset : offsets) bigEndian(offset, 4);
  // The trailer is six zero bytes, the two sizes, and three 8-byte numbers: the object count, the
  // root's object number and the table's position.
  bytes.append(6, '\0');
  bytes.push_back(4);  // offset size
  bytes.push_back(4);  // reference size
  bigEndian(depth, 8);
  bigEndian(0, 8);
  bigEndian(table, 8);
  return base::Bytes(bytes.begin(), bytes.end());
}

TEST(PropertyList, RefusesNestingThatWouldExhaustTheStack) {
  auto shallow = base::readPropertyList(nestedBinaryList(100));
  ASSERT_TRUE(shallow.has_value());
  // Depth 100 means 99 arrays around a false. Three steps in there is still an array with one
  // element.
  EXPECT_EQ(base::valueAtKeyPath(*shallow, "[0][0][0]").size(), 1u);
  EXPECT_FALSE(base::readPropertyList(nestedBinaryList(200000)).has_value());
  EXPECT_FALSE(base::readPropertyList(nestedBinaryList(3, true)).has_value());
  // Shared references that would be copied out into 2^60 nodes.
  EXPECT_TRUE(base::readPropertyList(nestedBinaryList(10, false, 2)).has_value());
  // A file of under a thousand bytes: each of the 59 arrays names the next one twice, so the
  // copies double at every level. Depth 10 stays small, with 512 innermost values, and must still
  // be read.
  EXPECT_FALSE(base::readPropertyList(nestedBinaryList(60, false, 2)).has_value());

  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < 100000; ++i) xml += "<array>";
  for (int i = 0; i < 100000; ++i) xml += "</array>";
  xml += "</plist>";
  EXPECT_FALSE(base::readPropertyList(
      std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size())));
}

// A binary dictionary of one entry whose key is `key` (ASCII marker), valued true.
base::Bytes binaryDictionaryWithKey(const std::string& key) {
  // Offsets and references take one byte each here, so the key must stay short; its length also
  // has to fit into the low four bits of its marker. For "abc" the objects start at 8, 11 and 15,
  // and the table at 16.
  std::string bytes = "bplist00";
  std::vector<char> offsets;
  offsets.push_back(static_cast<char>(bytes.size()));
  // A dictionary with one pair: the key is object 1 and the value is object 2.
  bytes += "\xd1\x01\x02";
  offsets.push_back(static_cast<char>(bytes.size()));
  bytes.push_back(static_cast<char>(0x50 + key.size()));
  bytes += key;
  offsets.push_back(static_cast<char>(bytes.size()));
  bytes.push_back('\x09');
  char table = static_cast<char>(bytes.size());
  bytes.append(offsets.begin(), offsets.end());
  std::string trailer(32, '\0');
  // Sets both sizes to 1, the object count to 3 and the table's position. The root number stays 0,
  // which is the dictionary.
  trailer[6] = 1;
  trailer[7] = 1;
  trailer[15] = 3;
  trailer[31] = table;
  bytes += trailer;
  return base::Bytes(bytes.begin(), bytes.end());
}

TEST(PropertyList, RefusesKeysTheLibraryCannotHold) {
  EXPECT_EQ(base::readPropertyList(binaryDictionaryWithKey("abc")), (Json{{"abc", true}}));
  // The length is given explicitly because the zero byte would otherwise end the string after "a".
  // The next key holds bytes outside ASCII that also break off in the middle of a UTF-8 character.
  EXPECT_FALSE(base::readPropertyList(binaryDictionaryWithKey(std::string("a\0b", 3))).has_value());
  EXPECT_FALSE(base::readPropertyList(binaryDictionaryWithKey("\xe4\xb8")).has_value());
}

TEST(PropertyList, SurvivesTruncatedAndRandomInput) {
  std::mt19937 random(7);
  for (PropertyListFormat kind : {PropertyListFormat::Binary, PropertyListFormat::Xml}) {
    const base::Bytes valid = *base::writePropertyList(sample(), kind);
    for (int round = 0; round < 1500; ++round) {
      base::Bytes input = valid;
      // The rounds take turns: cut the data short, overwrite one to four bytes, or use random
      // bytes behind a genuine opening. The first may keep the full length and the second may
      // write the same byte again, so a successful read is allowed.
      switch (round % 3) {
        case 0:
          input.resize(random() % (valid.size() + 1));
          break;
        case 1:
          for (int flips = 1 + random() % 4; flips > 0; --flips)
            input[random() % input.size()] = static_cast<std::uint8_t>(random());
          break;
        default:
          // At least 8 bytes, because both openings copied in below are exactly 8 long.
          input.resize(8 + random() % 64);
          for (auto& byte : input) byte = static_cast<std::uint8_t>(random());
          std::copy_n(kind == PropertyListFormat::Binary ? "bplist00" : "<plist><", 8,
                      input.begin());
      }
      base::Error error;
      auto value = base::readPropertyList(input, &error);
      // A refusal must always come with the read error code, so callers can rely on it whatever
      // the damage was.
      if (!value) {
        EXPECT_EQ(error.code, base::kPropertyListReadError);
      }
    }
  }
}

}  // namespace
