#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "platform/base/run_loop.h"
#include "platform/device/contacts.h"
#include "platform/device/indexed_collation.h"
#include "platform/device/services.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

using device::ContactsAuthorization;

struct Answer {
  std::atomic<bool> done{false};
  bool granted = false;
  std::optional<base::Error> error;
  bool onMainThread = false;
};

// The callback keeps a reference to answer, so the Answer has to outlive the request. The tests
// read it as soon as this returns.
void ask(Answer& answer) {
  device::Services::contacts()->requestAccess(
      [&answer](bool granted, const std::optional<base::Error>& error) {
        answer.granted = granted;
        answer.error = error;
        answer.onMainThread = base::RunLoop::main().isMainThread();
        // Stored last: a thread that reads done as true is then sure to see the three plain fields
        // written above.
        answer.done = true;
      });
  // Lets the queued callback finish; without it the caller could read the fields while another
  // thread is still writing them.
  device::StandIns::contacts().flush();
}

TEST(Contacts, GrantedAccessReadsTheFixtureInItsOrder) {
  // Fields go by position: identifier, given name, family name, middle name, organisation, phone
  // numbers.
  device::StandIns::contacts().setContacts({
      {"1", "三", "张", "", "", {{"home", "010-12345678"}, {"mobile", "+86 138-0013-8000"}}},
      {"2", "Anna", "Smith", "", "", {}},
  });
  Answer answer;
  ask(answer);
  ASSERT_TRUE(answer.done);
  EXPECT_TRUE(answer.granted);
  EXPECT_FALSE(answer.onMainThread) << "the answer comes on the store's queue";
  EXPECT_EQ(device::Services::contacts()->authorizationStatus(), ContactsAuthorization::Authorized);

  auto result = device::Services::contacts()->fetchAllContacts();
  ASSERT_FALSE(result.error);
  ASSERT_EQ(result.contacts.size(), 2u);
  EXPECT_EQ(device::fullName(result.contacts[0]), "张三");
  // The number comes back with its plus, space and hyphens, so fetching does not normalise it.
  EXPECT_EQ(result.contacts[0].phoneNumbers[1].number, "+86 138-0013-8000");
  EXPECT_EQ(device::fullName(result.contacts[1]), "Anna Smith");
}

TEST(Contacts, AddedContactsFollowTheBookWhateverThePermission) {
  auto& book = device::StandIns::contacts();
  book.setContacts({{"1", "三", "张", "", "", {{"mobile", "13800138000"}}}});
  book.setAuthorizationStatus(ContactsAuthorization::Denied);
  // No identifier is given; as the second entry in the book it is expected back as contact-2,
  // while the next one keeps its own.
  book.addContact({.givenName = "李四", .phoneNumbers = {{"mobile", "139"}, {"home", "010"}}});
  book.addContact({.identifier = "own", .givenName = "王五"});
  // Adding works while access is denied, but fetching does not, so access has to be restored
  // before the read.
  book.setAuthorizationStatus(ContactsAuthorization::Authorized);
  auto result = device::Services::contacts()->fetchAllContacts();
  ASSERT_FALSE(result.error);
  ASSERT_EQ(result.contacts.size(), 3u);
  EXPECT_EQ(device::fullName(result.contacts[0]), "张三");
  EXPECT_EQ(result.contacts[1].identifier, "contact-2");
  EXPECT_EQ(device::fullName(result.contacts[1]), "李四");
  EXPECT_EQ(result.contacts[1].phoneNumbers[1].number, "010");
  EXPECT_EQ(result.contacts[2].identifier, "own");
}

TEST(Contacts, RefusedAccessReadsNothing) {
  device::StandIns::contacts().setUserAllowsAccess(false);
  Answer answer;
  ask(answer);
  EXPECT_FALSE(answer.granted);
  ASSERT_TRUE(answer.error);
  EXPECT_EQ(answer.error->code, device::kContactsErrorAuthorizationDenied);
  EXPECT_EQ(device::Services::contacts()->authorizationStatus(), ContactsAuthorization::Denied);
  EXPECT_TRUE(device::Services::contacts()->fetchAllContacts().error);

  // The question is asked once: allowing later in the hook changes nothing.
  device::StandIns::contacts().setUserAllowsAccess(true);
  Answer again;
  ask(again);
  EXPECT_FALSE(again.granted);
}

TEST(Contacts, MissingFixtureIsAnEmptyBookAndABrokenOneAFailure) {
  device::StandIns::contacts().setAuthorizationStatus(ContactsAuthorization::Authorized);
  // Nothing has filled the book in this test, and a fixture that does not exist counts as no
  // contacts, not as an error.
  auto empty = device::Services::contacts()->fetchAllContacts();
  EXPECT_FALSE(empty.error);
  EXPECT_TRUE(empty.contacts.empty());

  // The JSON breaks off after a key, so it cannot be parsed. The temporary stream closes at the
  // end of the statement, which puts the text on disk before the next fetch. That fetch must read
  // the file again instead of reusing the empty result.
  std::ofstream(device::ContactsStandIn::fixturePath()) << "[{\"givenName\": ";
  auto broken = device::Services::contacts()->fetchAllContacts();
  ASSERT_TRUE(broken.error);
  EXPECT_EQ(broken.error->code, device::kContactsErrorCommunication);
}

TEST(Contacts, FullNameFollowsTheFormatter) {
  struct Case {
    device::Contact contact;
    const char* expected;
  };
  // Chinese names put the family name first without a space, Latin ones run given, middle, family
  // with spaces. The organisation stands in when there is no name, and a contact with nothing
  // filled in gives an empty string.
  const Case cases[] = {
      {{"", "小明", "王", "", "", {}}, "王小明"},
      {{"", "John", "Appleseed", "Q", "", {}}, "John Q Appleseed"},
      {{"", "", "", "", "宏达车行", {}}, "宏达车行"},
      {{"", "", "", "", "", {}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(device::fullName(c.contact), c.expected);
}

TEST(IndexedCollation, PutsNamesInPinyinSections) {
  const auto& collation = device::IndexedCollation::current();
  // One section for each letter A to Z, plus "#" at the end.
  ASSERT_EQ(collation.sectionTitles().size(), 27u);
  EXPECT_EQ(collation.sectionTitles().back(), "#");
  struct Case {
    const char* name;
    const char* section;
  };
  // Case, accents and leading spaces do not affect the section, and Chinese names go by the first
  // letter of their pinyin: 李 is "li", so L. Empty names and names that start with a digit land in
  // "#".
  const Case cases[] = {{"张三", "Z"}, {"阿强", "A"}, {"bob", "B"},   {"Émile", "E"},
                        {"", "#"},     {"123", "#"},  {"  李四", "L"}};
  for (const auto& c : cases) {
    EXPECT_EQ(collation.sectionTitles()[collation.sectionForName(c.name)], c.section) << c.name;
  }
}

TEST(IndexedCollation, SortsChineseAndLatinNamesTogetherByPinyin) {
  std::vector<std::string> names = {"张三", "Zack", "李四", "li", "阿强", "Bob"};
  const auto& collation = device::IndexedCollation::current();
  std::sort(names.begin(), names.end(),
            [&](const auto& a, const auto& b) { return collation.less(a, b); });
  // In pinyin, 李四 is "li si", so the shorter "li" comes before it; 张三 is "zhang san", and "za"
  // comes before "zh".
  EXPECT_EQ(names, (std::vector<std::string>{"阿强", "Bob", "li", "李四", "Zack", "张三"}));
}

}  // namespace
