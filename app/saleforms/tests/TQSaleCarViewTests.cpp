#include <gtest/gtest.h>

#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQSaleCarView.h"
#include "platform/base/object.h"
#include "platform/base/value.h"
#include "platform/ui/color.h"

namespace {

class CountingCheckView : public TQSaleCarCheckView {
 public:
  void resetModelProress() override { ++counts; }
  bool isUploading() const override { return false; }
  const base::Json& priceDic() const override { return none; }
  std::shared_ptr<base::Object> preView() const override { return nullptr; }
  int counts = 0;
  base::Json none;
};

TEST(TQSaleCarViewTest, MadeByNameKeepsACopyOfTheCarAndAsksTheScreenToCount) {
  auto form = std::dynamic_pointer_cast<TQSaleCarViewProtocol>(
      base::ClassRegistry::create("TQSaleCarView"));
  ASSERT_TRUE(form);
  EXPECT_TRUE(std::dynamic_pointer_cast<TQSaleCarView>(form));
  auto check = std::make_shared<CountingCheckView>();
  form->setCheckView(check);
  auto car = TQCarInfoEditModel::create();
  car->carname = "朗逸";
  form->setMCarInfo(car);
  ASSERT_TRUE(form->mCarInfoEdit());
  EXPECT_NE(form->mCarInfoEdit(), car);
  EXPECT_EQ(form->mCarInfoEdit()->carname, "朗逸");
  EXPECT_EQ(check->counts, 1);
}

}  // namespace
