/*
 * Checks that records, lists and JSON values survive the trip through archivedData to bytes and
 * back through unarchive, unarchiveModel or the file functions. A wrong root kind, a missing file
 * or damaged bytes must come back as an empty result or null, which the tests tell apart from a
 * value that reads as defaults. sampleCar supplies the densely filled record that several tests
 * share. Where a round trip would hide a detail, such as the key a field is stored under, a test
 * inspects nodes through Reader or assembles bytes with Writer or by hand.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/base/keyed_archive.h"
#include "platform/base/sandbox.h"
#include "platform/base/tests/records_support.h"

namespace {

using base::Json;
using namespace testrecords;

// The values are picked to show losses: non-ASCII text, a negative number, a fractional time, a
// zero byte and 0xff inside binary data, and a shared owner next to embedded records. A field left
// at its default would compare equal even if the archive dropped it, so a new kind of field needs
// a non-default value here.
DealerCar sampleCar() {
  DealerCar car;
  car.carid = -1700000000.123456;  // a draft's id keeps its fraction
  car.carname = "宝马 3系";
  car.pifaprice = 5.5;
  car.isnewcar = true;
  car.views = -42;
  car.seats = 7;
  car.bookprice = 12.75;
  car.imgurls = {"a.jpg", "b.jpg"};
  car.salesPerson.salesid = "s1";
  car.salesPerson.salesname = "王";
  car.history.resize(2);
  car.history[1].salesname = "second";
  car.history[1].salesid = std::nullopt;
  car.owner = std::make_shared<SalesPerson>();
  car.owner->salestype = 2;
  car.verifytime = base::Date{1700000000.123456};
  car.thumbnail = {0x89, 'P', 'N', 'G', 0, 0xff};
  car.state = CarState::Sold;
  car.dealerName = "east";
  // This DealerCar goes into a list that also holds plain Cars, so its class has to come from the
  // archive and not from the list's type. It carries a Car in its own list, which makes the
  // nesting two levels deep.
  auto similar = std::make_shared<DealerCar>();
  similar->dealerName = "nested";
  similar->similar.push_back(std::make_shared<Car>());
  car.similar = {similar, std::make_shared<Car>()};
  return car;
}

TEST(KeyedArchive, RecordsReadBackEqualWithNestedRecordsAndExactDates) {
  DealerCar car = sampleCar();
  auto again = base::unarchive<DealerCar>(base::archivedData(car));
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->isEqualToModel(car));
  // Compared with EXPECT_EQ and not with a tolerance: doubles near 1.7e9 lie about 2.4e-7 apart,
  // so a detour through rounded decimal text or whole milliseconds would fail here.
  EXPECT_EQ(again->verifytime.secondsSince1970, 1700000000.123456);
  EXPECT_EQ(again->carid, Json(-1700000000.123456));
  ASSERT_EQ(again->similar.size(), 2u);
  EXPECT_STREQ(again->similar[0]->className(), "DealerCar");  // shared records keep their class
  EXPECT_STREQ(again->similar[1]->className(), "Car");
  EXPECT_EQ(std::static_pointer_cast<DealerCar>(again->similar[0])->dealerName, "nested");
}

TEST(KeyedArchive, ArraysOfRecordsAndAnyRecordByClassName) {
  // The second draft is left at its defaults, so the list also proves that a record with hardly
  // anything set keeps its place and compares equal.
  std::vector<DealerCar> drafts = {sampleCar(), DealerCar()};
  auto bytes = base::archivedData(drafts);
  auto again = base::unarchive<std::vector<DealerCar>>(bytes);
  ASSERT_TRUE(again.has_value());
  ASSERT_EQ(again->size(), 2u);
  EXPECT_TRUE((*again)[0].isEqualToModel(drafts[0]));
  EXPECT_TRUE((*again)[1].isEqualToModel(drafts[1]));

  // The root's kind decides what it can be read as: a list of records is no list of dictionaries,
  // and the other way round.
  EXPECT_FALSE(base::unarchive<std::vector<Json>>(bytes).has_value());
  // The root here is an array holding one empty object. It looks like a list with one record whose
  // fields are all missing, yet it must be refused, because plain dictionaries do not stand in for
  // records.
  EXPECT_FALSE(
      base::unarchive<std::vector<DealerCar>>(base::archivedData(Json::array({Json::object()})))
          .has_value());
  // The same bytes that read well as a list are refused as a single record, and a DealerCar
  // archive is refused for the unrelated class SalesPerson, so neither read falls back to a record
  // full of defaults.
  EXPECT_FALSE(base::unarchive<DealerCar>(bytes).has_value());
  EXPECT_FALSE(base::unarchive<SalesPerson>(base::archivedData(sampleCar())).has_value());

  // unarchiveModel is given no type. It takes the class from the archive, so the caller learns
  // what it got from className(), and a root that is not a record, such as the text below, gives
  // null.
  auto model = base::unarchiveModel(base::archivedData(std::make_shared<DealerCar>(sampleCar())));
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->className(), "DealerCar");
  EXPECT_EQ(base::unarchiveModel(base::archivedData(Json("text"))), nullptr);
}

TEST(KeyedArchive, ValuesRoundTripWithTheirKinds) {
  // The big value is the largest 64-bit unsigned number, which neither a signed integer nor a
  // double can hold exactly. Dates and binary data use the wrappers jsonDate and jsonData, and
  // must come back as such and not as plain numbers or arrays.
  Json value = {{"text", "文字"},
                {"int", -5},
                {"big", 18446744073709551615ull},
                {"double", 0.1},
                {"flag", false},
                {"null", nullptr},
                {"date", base::jsonDate(base::Date{1.5})},
                {"image", base::jsonData({1, 2, 3})},
                {"list", Json::array({1, "2", Json::object()})}};
  auto again = base::unarchive<Json>(base::archivedData(value));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, value);
  // The prefix reaches past the first key into the second. Had the keys been sorted, "big" would
  // come first and the two prefixes would differ.
  EXPECT_EQ(base::dumpJson(*again).substr(0, 30),
            base::dumpJson(value).substr(0, 30));  // order kept

  // The optional result is compared directly with the expected value, so an empty result fails the
  // check too.
  EXPECT_EQ(base::unarchive<std::string>(base::archivedData(std::string("x"))), "x");
  EXPECT_EQ(base::unarchive<base::Date>(base::archivedData(base::Date{2.25})), base::Date{2.25});
  // Archives do not convert between kinds: the number 5 is not read as the text "5", whereas
  // mapJson does turn numbers into text.
  EXPECT_FALSE(base::unarchive<std::string>(base::archivedData(5)).has_value());
  EXPECT_EQ(base::unarchive<std::vector<std::string>>(
                base::archivedData(std::vector<std::string>{"a", "b"})),
            (std::vector<std::string>{"a", "b"}));
}

// MirrorDomain supplies its own coding, so what is stored is what its coder writes. The
// runtime-only field is set beforehand to show that it comes back empty because it was left out
// and not because it was never filled.
TEST(KeyedArchive, OwnCodingWritesItsKeysAndReadsDefaults) {
  MirrorDomain domain;
  domain.host = "api.example.com";
  domain.port = 8080;
  domain.notArchived = "runtime only";
  domain.mirrors = {"m1"};
  auto again = base::unarchive<MirrorDomain>(base::archivedData(domain));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->host, "api.example.com");
  EXPECT_EQ(again->port, 8080);
  EXPECT_EQ(again->notArchived, "");  // its class's own coder leaves it out
  EXPECT_EQ(again->mirrors, domain.mirrors);

  // An archive without those keys (or with another kind under them) reads the defaults.
  base::archive::Writer writer;
  // Writes a record by hand: beginRecord returns a token, each entry is a key followed by its
  // value, and endContainer takes the token with the number of entries, here 1. The host entry is
  // missing and "p" holds text, so the read succeeds with host "m.example.com" and port 443.
  std::size_t token = writer.beginRecord("DomainModel");
  writer.writeKey("p");
  writer.writeText("not a number");
  writer.endContainer(token, 1);
  auto defaults = base::unarchive<DomainModel>(writer.finish());
  ASSERT_TRUE(defaults.has_value());
  EXPECT_EQ(defaults->host, "m.example.com");
  EXPECT_EQ(defaults->port, 443);
}

// One field goes by three names: the member is pifaprice, the archive key is selldealerprice, and
// server JSON uses saledealerprice. Changing the archive key would make existing archives read as
// if the price were missing, so the stored name is checked on the raw node.
TEST(KeyedArchive, FieldsReadByTheirArchiveKeys) {
  Car car;
  car.pifaprice = 3.25;
  auto bytes = base::archivedData(car);
  auto reader = base::archive::Reader::open(bytes);
  ASSERT_TRUE(reader.has_value());
  auto root = reader->root();
  EXPECT_EQ(root.className(), "Car");
  ASSERT_TRUE(root.find("selldealerprice").has_value());
  EXPECT_EQ(root.find("selldealerprice")->number(), 3.25);
  EXPECT_FALSE(root.find("pifaprice").has_value());
}

// orderId and area are given values first, so their absence from the archive can only come from
// the fields being marked as left out. Copying follows a separate rule, under which orderId is
// kept and pageSize is not.
TEST(KeyedArchive, FieldsLeftOutOfArchivesAreNeitherWrittenNorRead) {
  SearchFilter filter;
  filter.brandid = "3";
  filter.orderId = "2";
  filter.area = std::make_shared<SalesPerson>();
  filter.pageSize = 50;
  filter.brandidText = "宝马";
  auto bytes = base::archivedData(filter);
  auto reader = base::archive::Reader::open(bytes);
  ASSERT_TRUE(reader.has_value());
  std::vector<std::string> keys;
  reader->root().forEachChild([&](base::archive::Node child) { keys.emplace_back(child.key()); });
  // The whole key list is compared, so an additional key or a changed order fails as well as a
  // missing one.
  EXPECT_EQ(keys, (std::vector<std::string>{"brandid", "pageSize", "brandidText"}));

  auto again = base::unarchive<SearchFilter>(bytes);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->brandid, "3");
  EXPECT_EQ(again->pageSize, 50);
  EXPECT_EQ(again->brandidText, "宝马");
  EXPECT_EQ(again->orderId, std::nullopt);
  EXPECT_EQ(again->area, nullptr);

  // An archive that holds such a key anyway (an older writer's) does not set the field.
  base::archive::Writer writer;
  // Reading needs its own check, because leaving a key out when writing does not prove that it is
  // ignored when found. The hand-made record holds orderId "5", and the field must still be empty.
  std::size_t token = writer.beginRecord("SearchFilter");
  writer.writeKey("orderId");
  writer.writeText("5");
  writer.endContainer(token, 1);
  auto older = base::unarchive<SearchFilter>(writer.finish());
  ASSERT_TRUE(older.has_value());
  EXPECT_EQ(older->orderId, std::nullopt);
}

TEST(KeyedArchive, FilesAreReplacedAtomically) {
  std::string path = base::Sandbox::caches() + "/car.archive";
  DealerCar first = sampleCar();
  ASSERT_TRUE(base::archiveToFile(first, path));
  // The hook returns false to make the save fail just before the rename, when the new content has
  // not yet taken the place of the old. The failed save must report false and leave the first car
  // readable under the path.
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(base::archiveToFile(DealerCar(), path));
  // The hook is shared state that outlives this test, so it has to be cleared or later saves would
  // fail too.
  base::files::setBeforeRenameHookForTesting(nullptr);
  auto kept = base::unarchiveFromFile<DealerCar>(path);
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(kept->isEqualToModel(first));
  EXPECT_FALSE(base::unarchiveFromFile<DealerCar>(path + ".missing").has_value());
}

// Truncated, bit-flipped, foreign and random bytes read as nothing or as some value: never a crash
// or an exception.
TEST(KeyedArchive, DamagedAndForeignBytesReadAsNothing) {
  const base::Bytes valid = base::archivedData(std::vector<DealerCar>{sampleCar(), sampleCar()});
  // The step grows with the length: every length up to 16 is tried, then 18, 20 and so on, which
  // covers the header closely and keeps the loop short. The full size is never reached, so every
  // input really is cut off and must be refused.
  for (std::size_t size = 0; size < valid.size(); size += 1 + size / 16) {
    base::Bytes truncated(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(base::unarchive<std::vector<DealerCar>>(truncated).has_value()) << size;
  }
  // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 2000; ++round) {
    base::Bytes input = valid;
    // Even rounds flip one to three bits of a valid archive. Odd rounds use up to 63 random bytes,
    // and every second one of those gets the real five-byte header if it is long enough, so that
    // the input gets past the header check.
    if (round % 2 == 0) {
      for (int flips = 1 + random() % 3; flips > 0; --flips)
        input[random() % input.size()] ^= 1 << (random() % 8);
    } else {
      input.resize(random() % 64);
      for (auto& byte : input) byte = static_cast<std::uint8_t>(random());
      if (round % 4 == 1 && input.size() >= 5) std::copy_n("QVKA\1", 5, input.begin());
    }
    // The results are ignored on purpose: two flips may hit the same bit and restore the valid
    // archive, so a value is a legitimate outcome here.
    EXPECT_NO_THROW({
      base::unarchive<std::vector<DealerCar>>(input);
      base::unarchive<Json>(input);
      base::unarchiveModel(input);
    });
  }
}

// Structurally damaged archives with a correct checksum: the reader's own checks must hold.
TEST(KeyedArchive, LyingLengthsAndCountsReadAsNothing) {
  // Header, body and the CRC-32 the format defines, computed here independently of the writer.
  auto seal = [](const base::Bytes& body) {
    // The checksum covers the header as well as the body, and its four bytes follow with the
    // lowest first.
    base::Bytes bytes = {'Q', 'V', 'K', 'A', 1};
    for (std::uint8_t byte : body) bytes.push_back(byte);
    std::uint32_t crc = 0xffffffffu;
    for (std::uint8_t byte : bytes) {
      crc ^= byte;
      // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
      // the polynomial is applied without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    crc ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    return bytes;
  };
  // Proves that seal builds an archive the reader accepts: text of length 1 holding "a". Without
  // this, a mistake in the checksum would make every case below pass for the wrong reason.
  ASSERT_TRUE(base::archive::Reader::open(seal({6, 1, 'a'})).has_value());
  struct Case {
    const char* name;
    base::Bytes body;
  };
  // Each body breaks one rule and is otherwise sealed properly. For example, {11, 50, 'A'}
  // announces a class name of 50 bytes and supplies one, and {0, 0} is a complete root with one
  // byte left over. The endless varint has eleven bytes with the continuation bit set, while 64
  // bits need at most ten.
  const Case cases[] = {
      {"text longer than the archive", {6, 0xff, 0xff, 0xff, 0x0f, 'a'}},
      {"array count beyond the bytes", {9, 0xff, 0xff, 0xff, 0x7f, 0}},
      {"unknown tag", {42}},
      {"record class name beyond the bytes", {11, 50, 'A'}},
      {"varint without end", {3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {"trailing bytes after the root", {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(base::archive::Reader::open(seal(c.body)).has_value()) << c.name;

  // Nesting beyond the limit.
  base::archive::Writer writer;
  std::vector<std::size_t> tokens;
  // Opens kMaxDepth + 2 arrays, since the loop counts from 0 up to and including kMaxDepth + 1.
  for (int depth = 0; depth <= base::archive::kMaxDepth + 1; ++depth)
    tokens.push_back(writer.beginArray());
  writer.writeNull();
  // Containers close innermost first, hence the reverse walk. Each holds exactly one element: the
  // next array or, in the last one, the null.
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) writer.endContainer(*it, 1);
  EXPECT_FALSE(base::unarchive<Json>(writer.finish()).has_value());
}

}  // namespace
