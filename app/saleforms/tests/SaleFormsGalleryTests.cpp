// The gallery of the sale-car edit form: a dealer's car in edit mode scrolled through page by
// page, another account's car, a new car, a car without dates and one with the inspection report
// and the warranty open, written to <build>/gallery/saleforms/<Class>-<state>.png for people to
// look at. The test checks only that every picture was written.

#include <gtest/gtest.h>

#include "app/saleforms/TQSaleCarEditView.h"
#include "app/saleforms/tests/SaleCarEditScreen.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace saleedittest {
namespace {

// Writes the form at each screenful of its scroll view, from the top to the bottom.
void addScrolledThrough(const qvtest::Gallery& gallery, const std::string& state,
                        TQSaleCarEditView& form) {
  auto& scroll = *form.svMain();
  const double top = -scroll.contentInset().top;
  const double bottom = scroll.contentSize().height - scroll.bounds().height();
  int page = 1;
  for (double y = top;; y += scroll.bounds().height() - scroll.contentInset().top) {
    scroll.setContentOffset({0, std::min(y, bottom)});
    EXPECT_FALSE(
        gallery.add("TQSaleCarEditView", state + "-" + std::to_string(page++), form).empty());
    if (y >= bottom) break;
  }
}

TEST(SaleFormsGalleryTest, EditFormInItsStates) {
  qvtest::Gallery gallery{"saleforms"};
  {
    SaleCarEditScreen screen(Account::Dealer);
    addScrolledThrough(gallery, "dealer", screen.open(fullCar()));
  }
  {
    SaleCarEditScreen screen(Account::Personal);
    addScrolledThrough(gallery, "personal", screen.open(fullCar()));
  }
  {
    SaleCarEditScreen screen(Account::Dealer);
    EXPECT_FALSE(gallery.add("TQSaleCarEditView", "newcar", screen.open(nullptr)).empty());
  }
  {
    SaleCarEditScreen screen(Account::Personal);
    auto car = fullCar();
    car->firstregtime = car->verifytime = car->insurancedate = car->veticaltaxtime = std::nullopt;
    auto& form = screen.open(car);
    form.svMain()->setContentOffset({0, form.vCarLicense()->frame().minY() - 200});
    EXPECT_FALSE(gallery.add("TQSaleCarEditView", "nodates", form).empty());
  }
  {
    SaleCarEditScreen screen(Account::Dealer);
    auto car = fullCar();
    car->certificatetype = 10;
    car->isExtendedrepair = true;
    car->qualityassdate = 12;
    car->qualityassmile = 2;
    car->driverlicenseimage = std::nullopt;
    auto& form = screen.open(car);
    form.svMain()->setContentOffset({0, form.vCarLicense()->frame().minY() - 20});
    EXPECT_FALSE(gallery.add("TQSaleCarEditView", "report-warranty-open", form).empty());
  }
}

}  // namespace
}  // namespace saleedittest
