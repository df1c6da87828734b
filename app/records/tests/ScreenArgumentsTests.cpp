// What a screen opened by class name receives from its opener: values, the model it works on
// (held) and the delegate that hears its answer (watched).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/records/TQCarRePublishViewControllerDelegate.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "platform/base/value.h"

namespace {

// A bare object serves as the screen: the arguments are attached from outside by the
// screen_arguments functions, so the class declares no members for them.
class ArgumentsScreen : public base::Object {
  QV_CLASS(ArgumentsScreen, base::Object)
};

// A list that opened the edit form and adopts its protocol.
class ArgumentsOpener : public base::Object, public TQSaleCarEditViewDelegate {
  QV_CLASS(ArgumentsOpener, base::Object)

 public:
  // Keeps what was handed back, so that the test can check both the number of calls and the
  // pointer passed.
  void releaseCarFinish(std::shared_ptr<TQCarInfoEditModel> car) override {
    finished.push_back(car);
  }
  std::vector<std::shared_ptr<TQCarInfoEditModel>> finished;
};

// One screen carries a plain value, a held model and a watched delegate. Every lookup names a key
// and a type, and a mismatch in either has to give null and not a pointer cast to the wrong type.
TEST(ScreenArguments, TypedLookupsAnswerOnlyWhatWasHandedOverAsThatType) {
  auto screen = std::make_shared<ArgumentsScreen>();
  auto car = std::make_shared<TQCarInfoEditModel>();
  auto opener = std::make_shared<ArgumentsOpener>();
  screen_arguments::set(*screen, {{"fromPage", 1}});
  screen_arguments::setObject(*screen, "mCarInfoEdit", car);
  screen_arguments::setDelegate(*screen, "delegate", opener);
  // Never has anything set on it, so lookups on it show what a screen without arguments answers.
  const auto nothingGiven = std::make_shared<ArgumentsScreen>();
  using screen_arguments::delegate;
  using screen_arguments::object;

  // Addresses are kept untyped so that lookups of unrelated types fit in one table.
  struct Case {
    const char* lookup;
    const void* found;
    const void* expected;
  };
  // The pointers returned by the lookups are temporaries; their addresses stay valid because the
  // test itself holds car and opener. The opener has two bases, so its protocol part may lie at
  // another address than the object, and the expected side needs the static_cast before it is
  // turned into an untyped pointer.
  const Case cases[] = {
      {"the model as its record", object<TQCarInfoEditModel>(*screen, "mCarInfoEdit").get(),
       car.get()},
      {"the model as any record", object<base::Model>(*screen, "mCarInfoEdit").get(), car.get()},
      {"the model as another record", object<TQCarInfoModel>(*screen, "mCarInfoEdit").get(),
       nullptr},
      {"a key nobody set", object<TQCarInfoEditModel>(*screen, "mCarSource").get(), nullptr},
      {"the delegate as the protocol it adopts",
       delegate<TQSaleCarEditViewDelegate>(*screen, "delegate").get(),
       static_cast<TQSaleCarEditViewDelegate*>(opener.get())},
      {"the delegate as a protocol it does not adopt",
       delegate<TQCarRePublishViewControllerDelegate>(*screen, "delegate").get(), nullptr},
      {"the delegate as a held object", object<ArgumentsOpener>(*screen, "delegate").get(),
       nullptr},
      {"the model as a delegate", delegate<TQCarInfoEditModel>(*screen, "mCarInfoEdit").get(),
       nullptr},
      {"a screen given nothing", object<TQCarInfoEditModel>(*nothingGiven, "mCarInfoEdit").get(),
       nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, c.expected) << c.lookup;

  // The fallback is 0 and the value set is 1, so a lost argument can't pass unnoticed.
  EXPECT_EQ(screen_arguments::of(*screen).value("fromPage", 0), 1);
  EXPECT_TRUE(screen_arguments::of(*nothingGiven).empty());
  // The answer reaches the opener through the protocol.
  delegate<TQSaleCarEditViewDelegate>(*screen, "delegate")->releaseCarFinish(car);
  // One entry with the same pointer: the opener was called once and got the car itself, not a
  // copy.
  EXPECT_EQ(opener->finished, std::vector{car});
}

TEST(ScreenArguments, TheScreenHoldsItsModelAndOnlyWatchesItsDelegate) {
  auto screen = std::make_shared<ArgumentsScreen>();
  // Weak pointers observe when a model is freed without keeping it alive themselves.
  std::weak_ptr<TQCarInfoEditModel> car;
  std::weak_ptr<TQCarInfoEditModel> replaced;
  {
    // These three are the only owners outside the screen. When the block ends, whatever is still
    // alive is held by the screen.
    auto first = std::make_shared<TQCarInfoEditModel>();
    auto second = std::make_shared<TQCarInfoEditModel>();
    auto opener = std::make_shared<ArgumentsOpener>();
    screen_arguments::setObject(*screen, "mCarInfoEdit", first);
    screen_arguments::setObject(*screen, "mCarInfoEdit", second);
    screen_arguments::setDelegate(*screen, "delegate", opener);
    replaced = first;
    car = second;
    // Without this check the null answer after the block would prove nothing, as it would also
    // come from a delegate that was never set.
    ASSERT_NE(screen_arguments::delegate<TQSaleCarEditViewDelegate>(*screen, "delegate"), nullptr);
  }
  EXPECT_TRUE(replaced.expired()) << "a key set again lets go of what it held";
  EXPECT_FALSE(car.expired()) << "the screen holds its model";
  // The opener went before the screen asked for it.
  EXPECT_EQ(screen_arguments::delegate<TQSaleCarEditViewDelegate>(*screen, "delegate"), nullptr);

  screen_arguments::setObject(*screen, "mCarInfoEdit", nullptr);
  // The screen was the last owner of the second model, so removing the key frees it at once.
  EXPECT_TRUE(car.expired()) << "nullptr removes the key";

  auto model = std::make_shared<TQCarInfoEditModel>();
  screen_arguments::setObject(*screen, "mCarInfoEdit", model);
  // The weak pointer now watches a new model. Once the local pointer is reset, the screen's hold
  // is the only one left, and dropping the screen is what should end it.
  car = model;
  model.reset();
  screen.reset();
  // A view lets go of its values as it goes; any other object with the next use of values.
  screen_arguments::set(*std::make_shared<ArgumentsScreen>(), base::Json::object());
  EXPECT_TRUE(car.expired()) << "the freed screen released its model";
}

}  // namespace
