// The address-book picker: which numbers count and how they are cleaned, the sections, ticking
// and saving, the denial, and sections that arrive late or after the picker closed.

#include <gtest/gtest.h>

#include <fstream>

#include "app/shop/TQContactsMultiPickerView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/dispatch_queue.h"
#include "platform/device/indexed_collation.h"
#include "platform/device/services.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

TEST(ContactNumberTest, CleaningAndTheRule) {
  const struct {
    const char* typed;
    const char* cleaned;
    bool usable;
  } cases[] = {
      {"+86 138-0013-8000", "13800138000", true},
      {"(139) 0000 1111", "13900001111", true},
      {"010-12345678", "01012345678", false},
      {"16012345678", "16012345678", false},
      {"19012345678", "19012345678", false},
      {"400-810-1234", "4008101234", true},
      {"400-810-1234-5", "40081012345", true},
      {"400-810-1234-0", "40081012340", false},
      {"1380013800", "1380013800", false},
  };
  // Length alone doesn't decide: "010-12345678" cleans to the eleven digits 01012345678 and is
  // refused, while "400-810-1234-5" cleans to the eleven digits 40081012345 and is accepted. The
  // same 400 number with a final 0 is refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string cleaned = TQContactsMultiPickerView::cleanedNumber(c.typed);
    EXPECT_EQ(cleaned, c.cleaned);
    // The rule is given the text that was just cleaned, not the expected one, so a cleaning
    // mistake can show up in both expectations.
    EXPECT_EQ(TQContactsMultiPickerView::isUsableNumber(cleaned), c.usable);
  }
}

class PickerTest : public ShopScreenTest {
 protected:
  // Contacts and access have to be set before this call, because it returns only after waiting for
  // the address book. A delegate can still be set afterwards. Tests that need the moment between
  // opening and arrival create the picker themselves.
  std::shared_ptr<TQContactsMultiPickerView> openPicker() {
    auto picker = TQContactsMultiPickerView::create(navigator->vMain()->bounds());
    open(picker);
    awaitAddressBook();
    return picker;
  }
  // Gives a plain pointer into an entry the picker's list owns, so it is for use while the picker
  // is alive. Null means no entry has that name; with duplicate names the first in display order
  // is found.
  static const TQContactEntry* find(const TQContactsMultiPickerView& picker,
                                    const std::string& name) {
    for (const auto& section : picker.listContent())
      for (const auto& entry : section)
        if (entry->displayName == name) return entry.get();
    return nullptr;
  }
  static ui::IndexPath pathOf(const TQContactsMultiPickerView& picker, const std::string& name) {
    const auto& sections = picker.listContent();
    for (size_t s = 0; s < sections.size(); ++s)
      for (size_t r = 0; r < sections[s].size(); ++r)
        if (sections[s][r]->displayName == name) return {int(s), int(r)};
    ADD_FAILURE() << name;
    // The failure recorded above doesn't stop the test, so the caller goes on with the first row.
    // Expectations that fail after it may only follow from the missing name.
    return {0, 0};
  }
};

class PickerRecorder : public TQContactsMultiPickerViewDelegate {
 public:
  void contactsMultiPickerViewDidFinishPickingContacts(TQContactsMultiPickerView&,
                                                       const TQContactEntries& contacts) override {
    // A contact handed over without a number is kept as an empty text, so it would still show up
    // when the list is compared.
    for (const auto& c : contacts) picked.push_back(c->telephone.value_or(""));
  }
  void contactsMultiPickerViewDidCancel(TQContactsMultiPickerView&) override { ++cancels; }
  std::vector<std::string> picked;
  int cancels = 0;
};

TEST_F(PickerTest, FirstUsableNumberCountsAndEveryContactIsListedInSortedSections) {
  // Each contact stands for one case: a usable number after an unusable one, only an unusable one,
  // a 400 number, no name, and no number at all.
  device::StandIns::contacts().setContacts({
      {"", "五", "王", "", "", {{"home", "010-12345678"}, {"mobile", "+86 138-0013-8000"}}},
      {"", "Bob", "", "", "", {{"home", "010-12345678"}}},
      {"", "Anna", "", "", "", {{"work", "400-810-1234"}}},
      {"", "", "", "", "", {{"mobile", "13900001111"}}},
      {"", "Adam", "", "", "", {}},
  });
  auto picker = openPicker();
  EXPECT_EQ(picker->tbTop()->btnTitle()->currentTitle(), "通讯录");
  // Stops the test here when the name is missing, since the next line dereferences the same
  // lookup.
  ASSERT_TRUE(find(*picker, "王五"));
  // The home number comes first but cleans to 01012345678, which the rule refuses, so the mobile
  // number after it is the one that counts.
  EXPECT_EQ(find(*picker, "王五")->telephone, "13800138000");
  EXPECT_EQ(find(*picker, "Anna")->telephone, "4008101234");
  // Bob and Adam lose only their telephone; both are still entries in the list and are counted
  // below.
  EXPECT_FALSE(find(*picker, "Bob")->telephone);
  EXPECT_FALSE(find(*picker, "Adam")->telephone);

  const auto& collation = device::IndexedCollation::current();
  auto& table = *picker->tableView();
  size_t listed = 0;
  for (size_t s = 0; s < picker->listContent().size(); ++s) {
    const auto& section = picker->listContent()[s];
    listed += section.size();
    // Empty sections keep their place in the list but have no title and, as checked next, no
    // height, so they take no room on screen.
    EXPECT_EQ(picker->tableViewTitleForHeaderInSection(table, int(s)).has_value(), !section.empty());
    if (section.empty()) {
      EXPECT_EQ(picker->tableViewHeightForHeaderInSection(table, int(s)), 0);
    }
    // Compares each row with the one before it, starting at 1. Asking that the later name is not
    // less lets equal names pass. The names are dereferenced, so each listed entry must have one,
    // even if it is empty.
    for (size_t r = 1; r < section.size(); ++r)
      EXPECT_FALSE(collation.less(*section[r]->displayName, *section[r - 1]->displayName));
  }
  // Five contacts went in, so the sum shows that neither a missing name nor a missing number drops
  // anyone.
  EXPECT_EQ(listed, 5u);
  const auto anna = pathOf(*picker, "Anna");
  const auto adam = pathOf(*picker, "Adam");
  EXPECT_EQ(anna.section, adam.section);
  // Adam was entered after Anna but comes first within the shared section, so the order comes from
  // sorting, not from the address book.
  EXPECT_LT(adam.row, anna.row);

  // The nameless contact is found under an empty display name. "No Name" appears only in the
  // cell's text, not in the entry.
  auto unnamed = picker->tableViewCellForRowAtIndexPath(table, pathOf(*picker, ""));
  EXPECT_EQ(unnamed->textLabel()->text(), "No Name");
  // Moving the picker gives up the test's own reference, without which the check for a freed
  // picker could not succeed.
  closeAndCheckFreed(std::move(picker));
}

TEST_F(PickerTest, OnlyContactsWithANumberTickAndSaveHandsThemOverInDisplayOrder) {
  // Entered as Zed, Bob, Amy but displayed as Amy, Bob, Zed, so the handover at the end can tell
  // the two orders apart.
  device::StandIns::contacts().setContacts({
      {"", "Zed", "", "", "", {{"mobile", "13700000001"}}},
      {"", "Bob", "", "", "", {{"home", "010-12345678"}}},
      {"", "Amy", "", "", "", {{"mobile", "13700000002"}}},
  });
  auto picker = openPicker();
  auto delegate = std::make_shared<PickerRecorder>();
  picker->setDelegate(delegate);

  // Saving with nothing ticked shows a message and leaves the picker open, which the following
  // steps rely on.
  picker->saveAction();
  EXPECT_EQ(overlay(), "请至少选择一个联系人");
  // Bob's only number is unusable, so the tap on his row brings up the message and his entry stays
  // unticked.
  picker->toggle(pathOf(*picker, "Bob"));
  EXPECT_EQ(overlay(), "请确认选择的联系人手机号是否正确");
  EXPECT_FALSE(find(*picker, "Bob")->selected);

  picker->toggle(pathOf(*picker, "Zed"));
  // Three toggles in a row tick, untick and tick Amy again, so she ends up selected, and later
  // than Zed.
  picker->toggle(pathOf(*picker, "Amy"));
  picker->toggle(pathOf(*picker, "Amy"));
  picker->toggle(pathOf(*picker, "Amy"));
  ASSERT_TRUE(driver().tap(picker->tbTop()->btnRight()));
  // Amy's number comes first although Zed was ticked before her: the handover follows the display
  // order.
  EXPECT_EQ(delegate->picked, (std::vector<std::string>{"13700000002", "13700000001"}));
  // Saving has already closed the picker, so this only checks that it is gone instead of closing
  // it again.
  checkGoneAndFreed(std::move(picker));
}

TEST_F(PickerTest, RefusedAccessLeavesTheTableEmptyAndOffersTheSettings) {
  device::StandIns::contacts().setContacts({{"", "Amy", "", "", "", {{"m", "13700000002"}}}});
  // The answer has to be set before opening, because the picker asks for access while openPicker
  // waits.
  device::StandIns::contacts().setUserAllowsAccess(false);
  auto picker = openPicker();
  EXPECT_TRUE(picker->listContent().empty());
  ASSERT_TRUE(picker->deniedLabel() && picker->settingsButton());
  EXPECT_EQ(picker->settingsButton()->frame().size, (ui::Size{140, 40}));
  const auto& label = picker->deniedLabel()->frame();
  // The offsets add up to 25 - 20 = 5, so the button's top edge lies 5 points below the label's
  // bottom edge.
  EXPECT_DOUBLE_EQ(picker->settingsButton()->frame().minY(), label.maxY() + 25 - 20);
  ASSERT_TRUE(driver().tap(picker->settingsButton()));
  const auto opened = device::StandIns::application().openedURLs();
  // Checked with ASSERT because back() on an empty list is undefined.
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().url, "prefs:root");
  closeAndCheckFreed(std::move(picker));
}

TEST_F(PickerTest, TheIndexMovesToItsSectionAndANamelessContactReadsInItalics) {
  device::StandIns::contacts().setContacts({
      {"", "Bob", "", "", "", {{"mobile", "13700000001"}}},
      {"", "Zoe", "", "", "", {{"mobile", "13700000002"}}},
      {"", "", "", "", "", {{"mobile", "13700000003"}}},
  });
  auto picker = openPicker();
  auto& table = *picker->tableView();
  // Without index titles this becomes an empty list, and the search below fails its ASSERT instead
  // of dereferencing nothing.
  const auto titles = picker->sectionIndexTitlesForTableView(table).value_or(
      std::vector<std::string>{});
  for (const char* name : {"Bob", "Zoe"}) {
    SCOPED_TRACE(name);
    const auto title = std::find(titles.begin(), titles.end(), std::string(1, name[0]));
    ASSERT_NE(title, titles.end());
    // The title's place in the index goes in along with the title, and the answer has to be the
    // section that really holds the contact.
    const int index = int(title - titles.begin());
    EXPECT_EQ(picker->tableViewSectionForSectionIndexTitle(table, *title, index),
              pathOf(*picker, name).section);
  }
  auto named = picker->tableViewCellForRowAtIndexPath(table, pathOf(*picker, "Bob"));
  // Copied rather than referenced, so a later reuse of the cell cannot change the font that the
  // others are compared with.
  const auto namedFont = named->textLabel()->font();
  auto unnamed = picker->tableViewCellForRowAtIndexPath(table, pathOf(*picker, ""));
  EXPECT_EQ(unnamed->textLabel()->text(), "No Name");
  EXPECT_NE(unnamed->textLabel()->font().fontName().find("Italic"), std::string::npos);
  EXPECT_EQ(unnamed->textLabel()->font().pointSize(), namedFont.pointSize());
  // A reused cell that showed the nameless contact shows the next name upright.
  auto reused = picker->tableViewCellForRowAtIndexPath(table, pathOf(*picker, "Zoe"));
  EXPECT_EQ(reused->textLabel()->font(), namedFont);
  closeAndCheckFreed(std::move(picker));
}

TEST_F(PickerTest, CloseTellsTheDelegateAndHandsNothingOver) {
  device::StandIns::contacts().setContacts({{"", "Amy", "", "", "", {{"m", "13700000002"}}}});
  auto picker = openPicker();
  auto delegate = std::make_shared<PickerRecorder>();
  picker->setDelegate(delegate);
  // Amy is ticked first, so the empty handover below shows that closing drops a selection that was
  // really there.
  picker->toggle(pathOf(*picker, "Amy"));
  ASSERT_TRUE(driver().tap(picker->tbTop()->btnLeft()));
  // The test's own reference keeps the picker alive after it closed, so its button can still be
  // read.
  EXPECT_EQ(picker->tbTop()->btnLeft()->currentTitle(), "关闭");
  EXPECT_EQ(delegate->cancels, 1);
  EXPECT_TRUE(delegate->picked.empty());
  checkGoneAndFreed(std::move(picker));
}

TEST_F(PickerTest, EveryRoadToNoAccessShowsTheTwoSizeExplanationOverAnEmptyTable) {
  const struct {
    const char* road;
    device::ContactsAuthorization status;
    bool unreadable;
    // How often opening may ask for access. Denied and restricted are final without a question;
    // with an authorized status the picker asks once and only then meets the unreadable book.
    int questions;
  } cases[] = {
      {"denied before", device::ContactsAuthorization::Denied, false, 0},
      {"restricted", device::ContactsAuthorization::Restricted, false, 0},
      {"unreadable book", device::ContactsAuthorization::Authorized, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    auto& contacts = device::StandIns::contacts();
    contacts.setContacts({{"", "Amy", "", "", "", {{"m", "13700000002"}}}});
    // Overwrites the contacts fixture with an empty object. The temporary stream closes at the end
    // of the statement, so the text is in the file before the picker opens.
    if (c.unreadable) std::ofstream(device::ContactsStandIn::fixturePath()) << "{}";
    contacts.setAuthorizationStatus(c.status);
    const int asked = contacts.accessRequestCount();
    auto picker = openPicker();
    EXPECT_EQ(contacts.accessRequestCount() - asked, c.questions);
    EXPECT_TRUE(picker->listContent().empty());
    ASSERT_TRUE(picker->deniedLabel());
    const auto text = picker->deniedLabel()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->string().starts_with("没有权限访问您的通讯录\n\n"));
    EXPECT_EQ(text->attributesAt(0).font->pointSize(), 20);
    EXPECT_EQ(picker->deniedLabel()->font().pointSize(), 15);
    // The last character must not carry the 20 point font of the heading. Having no font of its
    // own also passes, as the label's 15 points then apply.
    EXPECT_FALSE(text->attributesAt(text->length() - 1).font.has_value() &&
                 text->attributesAt(text->length() - 1).font->pointSize() == 20);
    EXPECT_NEAR(picker->deniedLabel()->center().y, picker->bounds().height() / 2, 0.5);
    closeAndCheckFreed(std::move(picker));
  }
}

// The address book in the stand-in, its access answers held until the test lets them go, as a
// slow store answers while the picker is already on screen.
class HeldContactStore : public device::ContactStore {
 public:
  device::ContactsAuthorization authorizationStatus() const override {
    return device::StandIns::contacts().authorizationStatus();
  }
  void requestAccess(AccessCompletion completion) override {
    held_.push_back(std::move(completion));
  }
  FetchResult fetchAllContacts() const override {
    return device::StandIns::contacts().fetchAllContacts();
  }
  // Answers every held question with access granted, from a thread of its own as a store does.
  void grant() {
    // The list is taken out whole and the member cleared, since a moved-from vector has no
    // promised content. A second grant therefore doesn't answer the same questions again.
    auto held = std::move(held_);
    held_.clear();
    // The block owns the completions it runs, so it needs nothing from this store once it is
    // queued.
    base::DispatchQueue::createSerial("held.contacts")->async([held = std::move(held)] {
      for (const auto& completion : held) completion(true, std::nullopt);
    });
  }
  size_t heldCount() const { return held_.size(); }

 private:
  std::vector<AccessCompletion> held_;
};

class HeldPickerTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // The status is already authorized, yet the picker still requests access, and that request is
    // what the store holds.
    device::StandIns::contacts().setAuthorizationStatus(device::ContactsAuthorization::Authorized);
    device::Services::setContacts(store);
  }
  void TearDown() override {
    // Handler and store are global. Both are taken back here even when an ASSERT ended the test
    // early, so neither reaches the next test.
    ui::setDisplayChangedHandler({});
    device::Services::setContacts(nullptr);
    PickerTest::TearDown();
  }
  // The names of the rows the table shows, under their section titles ("# A", "Amy", …).
  static std::vector<std::string> shownRows(TQContactsMultiPickerView& picker) {
    // Reads the table itself rather than the picker's list, so it also shows whether the table was
    // reloaded after the sections arrived.
    std::vector<std::string> rows;
    auto& table = *picker.tableView();
    for (int s = 0; s < table.numberOfSections(); ++s) {
      if (table.numberOfRowsInSection(s) == 0) continue;
      rows.push_back("# " + picker.tableViewTitleForHeaderInSection(table, s).value_or("?"));
      for (int r = 0; r < table.numberOfRowsInSection(s); ++r) {
        auto cell = table.cellForRowAtIndexPath({s, r});
        // A row without a cell keeps its place in the result under a text of its own, so it cannot
        // pass for a nameless one.
        rows.push_back(cell ? cell->textLabel()->text().value_or("") : "(not shown)");
      }
    }
    return rows;
  }

  std::shared_ptr<HeldContactStore> store = std::make_shared<HeldContactStore>();
};

TEST_F(HeldPickerTest, SectionsArriveAfterTheFirstFrameInTheirOrder) {
  device::StandIns::contacts().setContacts({
      {"", "五", "王", "", "", {{"mobile", "13700000001"}}},
      {"", "Carl", "", "", "", {{"mobile", "13700000002"}}},
      {"", "Amy", "", "", "", {{"mobile", "13700000003"}}},
      {"", "四", "李", "", "", {{"mobile", "13700000004"}}},
      {"", "Bob", "", "", "", {{"mobile", "13700000005"}}},
  });
  // Created by hand, because openPicker would wait for an answer that the store has not given yet.
  auto picker = TQContactsMultiPickerView::create(navigator->vMain()->bounds());
  open(picker);
  ASSERT_EQ(store->heldCount(), 1u);
  EXPECT_EQ(picker->tableView()->numberOfSections(), 0) << "shown before the address book is read";
  EXPECT_FALSE(picker->deniedLabel());

  store->grant();
  awaitAddressBook();
  // Chinese names are filed under the Latin letter of their reading, 李 under L and 王 under W,
  // among the Latin ones. Empty sections leave no heading here.
  EXPECT_EQ(shownRows(*picker), (std::vector<std::string>{"# A", "Amy", "# B", "Bob", "# C",
                                                          "Carl", "# L", "李四", "# W", "王五"}));
  picker->toggle(pathOf(*picker, "李四"));
  EXPECT_TRUE(find(*picker, "李四")->selected);
  closeAndCheckFreed(std::move(picker));
}

TEST_F(HeldPickerTest, TheAddressBookIsAskedOnlyOnceTheFirstFrameIsOnScreen) {
  device::StandIns::contacts().setContacts({{"", "Amy", "", "", "", {{"m", "13700000002"}}}});
  // With a handler set, opening alone doesn't lead to a request; the neighbouring tests set none
  // and find theirs held right after opening.
  ui::setDisplayChangedHandler([] {});  // a host drawing frames
  auto picker = TQContactsMultiPickerView::create(navigator->vMain()->bounds());
  open(picker);
  EXPECT_EQ(store->heldCount(), 0u) << "asked before the first frame";
  ui::noteFrameShown();
  // Lets work queued on the main loop run, so that a request put off until after the frame is
  // counted.
  qvtest::drainMainLoop();
  EXPECT_EQ(store->heldCount(), 1u);
  ui::setDisplayChangedHandler({});
  store->grant();
  awaitAddressBook();
  EXPECT_TRUE(find(*picker, "Amy"));
  closeAndCheckFreed(std::move(picker));
}

TEST_F(HeldPickerTest, APickerClosedBeforeItsSectionsArriveIsFreedAndTheyGoNowhere) {
  device::StandIns::contacts().setContacts({{"", "Amy", "", "", "", {{"m", "13700000002"}}}});
  auto list = std::make_shared<PickerRecorder>();
  auto picker = TQContactsMultiPickerView::create(navigator->vMain()->bounds());
  picker->setDelegate(list);
  open(picker);
  ASSERT_EQ(store->heldCount(), 1u);
  ASSERT_TRUE(driver().tap(picker->tbTop()->btnLeft()));
  // The store still holds the completion at this point, so the picker can only be freed if that
  // completion doesn't own it.
  checkGoneAndFreed(std::move(picker));

  // The answer now comes for a picker that no longer exists. It must neither change the screens
  // nor reach the delegate a second time.
  store->grant();
  awaitAddressBook();
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  EXPECT_EQ(list->cancels, 1);
  EXPECT_TRUE(list->picked.empty());
}

}  // namespace
}  // namespace shoptest
