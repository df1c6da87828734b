// Pictures of the staff views for people to look at: the list with every role, style and
// activation and without members, its two sheets; the address-book picker with sections and ticks
// and with access refused; the add form and the edit form with each portrait strip.

#include <gtest/gtest.h>

#include "app/shop/TQContactsMultiPickerView.h"
#include "app/shop/TQShopAddSalesView.h"
#include "app/shop/TQShopEditSalesView.h"
#include "app/shop/TQMemberModel.h"
#include "app/shop/TQShopSalesListView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace shoptest {
namespace {

using Json = base::Json;

// Six members that between them cover the roles, contact styles and both activation states. The
// last digit of the phone follows the id, so member 1 gets 13800138001. FormsWithEachStrip builds
// on the first entry, so keep a complete member there.
Json staff() {
  const auto member = [](long long id, const char* name, Json roles, int activated,
                         const char* style) {
    return Json{{"memberid", id},          {"name", name},
                {"mmobile", "1380013800" + std::to_string(id % 10)},
                {"roleids", roles},        {"isactivation", activated},
                {"contactstyle", style},   {"contactmobile", "13800138000"},
                {"contacttel", "010-62345678"}, {"contact400tel", "4008101234"}};
  };
  return Json::array({member(1, "王建国", {10}, 1, "0"), member(2, "李明", {10, 5}, 0, "5"),
                      member(3, "张伟", {10, 15}, 1, "10"), member(4, "蔡强", {1}, 0, "1"),
                      member(5, "赵磊", {15}, 1, "0"), member(6, "周婷", {5}, 0, "0")});
}

// Fixture for the staff screens. list() scripts the members before it creates the screen and
// leaves the closing to the caller, and sheet() pictures an action sheet that the caller has just
// brought up.
class StaffGalleryTest : public ShopScreenTest {
 protected:
  qvtest::Gallery gallery{"shop"};

  std::shared_ptr<TQShopSalesListView> list(const Json& members) {
    answer(kMemberListPath, 0, members);
    auto screen = TQShopSalesListView::create(navigator->vMain()->bounds());
    open(screen);
    EXPECT_TRUE(networkIdle());
    settle(2.5);
    return screen;
  }
  void sheet(const std::string& state) {
    driver().wait(ui::ActionSheet::kSlideDuration);
    // The picture comes before the checks, so there is one to look at even when no sheet is found.
    // The cancel tap then clears the way for the next sheet.
    gallery.addScreen("TQShopSalesListView", state);
    auto shown = driver().findOne<ui::ActionSheet>(
        [](const ui::ActionSheet& sheet) { return sheet.isVisible(); });
    ASSERT_TRUE(shown);
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("取消")));
    driver().wait(ui::ActionSheet::kSlideDuration);
  }
};

TEST_F(StaffGalleryTest, ListAndItsSheets) {
  auto screen = list(staff());
  gallery.addScreen("TQShopSalesListView", "roles-styles-activation");
  screen->onClickAdd();
  sheet("add-sheet");
  // Selects the second row of the first section by calling the table's delegate method directly.
  screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 1});
  sheet("member-sheet");
  closeAndCheckFreed(std::move(screen));

  auto empty = list(Json::array());
  gallery.addScreen("TQShopSalesListView", "no-members");
  closeAndCheckFreed(std::move(empty));
}

TEST_F(StaffGalleryTest, PickerWithTicksAndRefused) {
  // Chinese and Latin names give the picker several sections, and the last contact has a number
  // but no name. Given and family name are stored apart: 建国 and 王 are looked for below as "王建国".
  device::StandIns::contacts().setContacts({
      {"", "建国", "王", "", "", {{"mobile", "+86 138-0013-8000"}}},
      {"", "Anna", "", "", "", {{"work", "400-810-1234"}}},
      {"", "Bob", "", "", "", {{"home", "010-12345678"}}},
      {"", "明", "李", "", "", {{"mobile", "13900001111"}}},
      {"", "", "", "", "", {{"mobile", "13700000000"}}},
  });
  auto picker = TQContactsMultiPickerView::create(navigator->view()->bounds());
  open(picker);
  awaitAddressBook();
  picker->toggle({0, 0});
  // Looks the contact up by name, since its place depends on how the picker sorts. It must not be
  // the row ticked above, because a second toggle would take that tick away again.
  for (size_t s = 0; s < picker->listContent().size(); ++s) {
    for (size_t r = 0; r < picker->listContent()[s].size(); ++r) {
      if (picker->listContent()[s][r]->displayName == "王建国") picker->toggle({int(s), int(r)});
    }
  }
  settle(2.5);
  gallery.addScreen("TQContactsMultiPickerView", "sections-ticks");
  closeAndCheckFreed(std::move(picker));

  // Refused before the second picker is created, so that it meets the refusal from the start.
  device::StandIns::contacts().setAuthorizationStatus(device::ContactsAuthorization::Denied);
  auto refused = TQContactsMultiPickerView::create(navigator->view()->bounds());
  open(refused);
  awaitAddressBook();
  gallery.addScreen("TQContactsMultiPickerView", "refused");
  closeAndCheckFreed(std::move(refused));
}

TEST_F(StaffGalleryTest, FormsWithEachStrip) {
  auto add = TQShopAddSalesView::create(navigator->vMain()->bounds());
  open(add);
  gallery.addScreen("TQShopAddSalesView", "empty");
  closeAndCheckFreed(std::move(add));

  // The roles decide the portrait strip, as the state names tell: 10 with 15 gives the sales
  // portrait, 15 alone the appraiser's, and 5 no strip.
  const struct {
    const char* state;
    Json roles;
  } cases[] = {{"sales-portrait", {10, 15}}, {"appraiser-portrait", {15}}, {"no-strip", {5}}};
  for (const auto& c : cases) {
    // A new model for each case, so that nothing an edit form does to its member reaches the next
    // one.
    auto member = std::make_shared<TQMemberModel>();
    member->mapJson(staff()[0]);
    // The second mapping carries roleids alone, and relies on mapJson leaving the fields it is not
    // given as they are. Name, phones and style therefore stay those of the first staff member.
    member->mapJson({{"roleids", c.roles}});
    auto edit = TQShopEditSalesView::create(navigator->vMain()->bounds(), member);
    open(edit);
    settle();
    gallery.addScreen("TQShopEditSalesView", c.state);
    closeAndCheckFreed(std::move(edit));
  }
}

}  // namespace
}  // namespace shoptest
