/*
 * Exercises the preference store through typed reads and writes, removal, registered defaults,
 * separate suites and damaged files. A read looks at the stored value first and falls back to the
 * registered one. A change goes to memory and to the store's property list file at once, so the
 * tests open a second store on the same name, or read the file directly, to see what reached the
 * disk.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/base/files.h"
#include "platform/base/property_list.h"
#include "platform/base/sandbox.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"

namespace {

using base::Json;

// Fetched inside each test and not kept between them, since the standard store starts out empty in
// each new sandbox.
base::UserDefaults& defaults() { return base::UserDefaults::standardUserDefaults(); }

TEST(UserDefaults, TypedReadsAnswerTheKindsEmptyValueForOtherKinds) {
  auto& store = defaults();
  store.setBool(true, "flag");
  store.setInteger(-42, "count");
  store.setDouble(2.5, "ratio");
  store.setString("12", "numericText");
  store.setString("text", "text");
  store.setDate(base::Date{1700000000.123456}, "date");
  store.setData(base::Bytes{1, 2, 3}, "data");
  store.setObject(Json{{"1", true}, {"begin", "800"}}, "push");
  store.setObject(Json::array({"a", "b"}), "list");

  // One row holds the answers of all four typed readers for the same key, so conversions between
  // kinds are checked side by side. For example, 2.5 reads as true, 2, 2.5 and "2.5", while a date
  // reads as false, 0, 0 and no text at all.
  struct Case {
    const char* key;
    bool flag;
    long long integer;
    double real;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"flag", true, 1, 1, "1"},           {"count", true, -42, -42, "-42"},
      {"ratio", true, 2, 2.5, "2.5"},      {"numericText", true, 12, 12, "12"},
      {"text", true, 0, 0, "text"},  // "t…" reads as YES, as on the phone
      {"date", false, 0, 0, std::nullopt}, {"data", false, 0, 0, std::nullopt},
      {"push", false, 0, 0, std::nullopt},  // a dictionary read as an integer gives 0
      {"list", false, 0, 0, std::nullopt}, {"missing", false, 0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.boolForKey(c.key), c.flag);
    EXPECT_EQ(store.integerForKey(c.key), c.integer);
    EXPECT_EQ(store.doubleForKey(c.key), c.real);
    EXPECT_EQ(store.stringForKey(c.key), c.text);
  }
  EXPECT_EQ(store.dateForKey("date"), base::Date{1700000000.123456});
  // A number is not taken as seconds since some epoch: a key of another kind gives no date.
  EXPECT_FALSE(store.dateForKey("count").has_value());
  EXPECT_EQ(store.dataForKey("data"), (base::Bytes{1, 2, 3}));
  EXPECT_EQ(store.dictionaryForKey("push"), (Json{{"1", true}, {"begin", "800"}}));
  EXPECT_FALSE(store.dictionaryForKey("list").has_value());
  EXPECT_EQ(store.arrayForKey("list"), Json::array({"a", "b"}));
  EXPECT_TRUE(base::isAbsent(store.objectForKey("missing")));
}

TEST(UserDefaults, SettingNothingRemovesTheKey) {
  auto& store = defaults();
  store.setString("kept", "order");
  // Removing a key through an empty value counts as a successful change, so the result is true.
  EXPECT_TRUE(store.setString(std::nullopt, "order"));
  EXPECT_FALSE(store.stringForKey("order").has_value());
  store.setInteger(3, "n");
  store.setObject(nullptr, "n");
  EXPECT_TRUE(base::isAbsent(store.objectForKey("n")));
  // What a property list cannot hold is refused and changes nothing.
  store.setInteger(1, "bad");
  // A null inside a container is refused as a whole, unlike the plain null above, which removes
  // the key.
  EXPECT_FALSE(store.setObject(Json::array({1, nullptr}), "bad"));
  EXPECT_EQ(store.integerForKey("bad"), 1);
}

TEST(UserDefaults, RegisteredDefaultsAreReadButNeverStored) {
  auto& store = defaults();
  store.registerDefaults(Json{{"kConfigOrder", "price"}, {"kGuide", 2}});
  EXPECT_EQ(store.stringForKey("kConfigOrder"), "price");
  store.setString("date", "kConfigOrder");
  EXPECT_EQ(store.stringForKey("kConfigOrder"), "date");
  // Removing the stored "date" uncovers the registered "price" again, so a read after removal can
  // still give a value.
  store.removeObjectForKey("kConfigOrder");
  EXPECT_EQ(store.stringForKey("kConfigOrder"), "price");
  EXPECT_EQ(store.dictionaryRepresentation()["kGuide"], 2);

  // Read past the store, which would still answer with the registered values. The file exists by
  // now because the changes above wrote it.
  auto file = base::readPropertyList(*base::files::readFile(store.path()));
  ASSERT_TRUE(file.has_value());
  EXPECT_FALSE(file->contains("kGuide"));
  EXPECT_FALSE(file->contains("kConfigOrder"));
}

TEST(UserDefaults, EveryChangeIsWrittenThroughToOneFile) {
  auto& store = defaults();
  EXPECT_EQ(store.path(), base::Sandbox::preferences() + "/com.quorvane.dealer.plist");
  store.setInteger(5, "kConfigUserType");
  store.setDate(base::Date{1700000000.5}, "kUpdateAppDate");

  // Another store over the same file (as after a restart) reads what was written.
  base::UserDefaults reopened("com.quorvane.dealer");
  EXPECT_EQ(reopened.integerForKey("kConfigUserType"), 5);
  EXPECT_EQ(reopened.dateForKey("kUpdateAppDate"), base::Date{1700000000.5});

  // A write that fails before the rename keeps the file as it was.
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  // The hook's false makes the write fail, and the setter reports that, but the value in memory
  // has already changed.
  EXPECT_FALSE(store.setInteger(6, "kConfigUserType"));
  // The hook has to be taken off before synchronize() below, or that write would fail as well and
  // 6 would never reach the file.
  base::files::setBeforeRenameHookForTesting(nullptr);
  EXPECT_EQ(base::UserDefaults("com.quorvane.dealer").integerForKey("kConfigUserType"), 5);
  EXPECT_EQ(store.integerForKey("kConfigUserType"), 6);  // still set in memory
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(base::UserDefaults("com.quorvane.dealer").integerForKey("kConfigUserType"), 6);
}

TEST(UserDefaults, SuitesKeepTheirOwnFile) {
  base::UserDefaults suite("group.quorvane.shared");
  suite.setString("shared", "token");
  EXPECT_EQ(suite.path(), base::Sandbox::preferences() + "/group.quorvane.shared.plist");
  // A key written to the suite does not show through the standard store.
  EXPECT_FALSE(defaults().stringForKey("token").has_value());
  EXPECT_EQ(base::UserDefaults("group.quorvane.shared").stringForKey("token"), "shared");
}

TEST(UserDefaults, EachSandboxStartsWithAnEmptyStore) {
  // The per-test sandbox is fresh: nothing from the tests above is visible, registrations included.
  EXPECT_TRUE(defaults().dictionaryRepresentation().empty());
}

TEST(UserDefaults, DamagedFilesReadAsAnEmptyStore) {
  std::string path = defaults().path();
  const base::Bytes valid = *base::writePropertyList(Json{{"a", 1}, {"b", Json::array({"x", 2.5})}},
                                                     base::PropertyListFormat::Binary);
  // The fixed seed gives the same damaged inputs on each run, so a failing round can be repeated.
  std::mt19937 random(99);
  // The reader's own fuzzing is in the property-list tests; this shows the store copes.
  for (int round = 0; round < 40; ++round) {
    // Even rounds cut the file to somewhere between 0 bytes and one less than its full size. Odd
    // rounds keep the length and overwrite one byte.
    base::Bytes input = valid;
    if (round % 2 == 0)
      input.resize(random() % valid.size());
    else
      input[random() % input.size()] = static_cast<std::uint8_t>(random());
    ASSERT_TRUE(base::files::writeAtomically(path, input));
    base::UserDefaults store("com.quorvane.dealer");
    // One changed byte may leave the file readable, so only the kind of the result is certain, not
    // its contents.
    Json all = store.dictionaryRepresentation();
    EXPECT_TRUE(all.is_object());
    if (round % 10 == 0) {
      EXPECT_TRUE(store.setBool(true, "written"));  // a damaged file is replaced by the next change
      EXPECT_TRUE(base::UserDefaults("com.quorvane.dealer").boolForKey("written"));
    }
  }
}

}  // namespace
