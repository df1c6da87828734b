#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/base/weak_bind.h"

namespace {

class Loader : public base::Object {
  QV_CLASS(Loader, base::Object)

 public:
  void didLoad(const std::string& text, int count) {
    log.push_back(text + " " + std::to_string(count));
  }
  void take(std::unique_ptr<int> value) { log.push_back("took " + std::to_string(*value)); }
  int answer() const { return 42; }
  std::vector<std::string> log;
};

// Not declared with the class macro: its weakSelf() is Loader's.
class QuietLoader : public Loader {
 public:
  void done() { log.push_back("done"); }
};

// Every way of naming the owner binds weakly: the call reaches a live owner, never keeps it
// alive, and is skipped once it is gone.
TEST(BindWeak, CallsTheOwnerWhileItLivesAndNothingAfter) {
  struct Case {
    const char* name;
    std::function<std::function<void(const std::string&, int)>(const std::shared_ptr<Loader>&)>
        bind;
  };
  const std::vector<Case> cases = {
      {"shared", [](auto& owner) { return base::bindWeak(owner, &Loader::didLoad); }},
      {"weak", [](auto& owner) { return base::bindWeak(std::weak_ptr(owner), &Loader::didLoad); }},
      {"pointer", [](auto& owner) { return base::bindWeak(owner.get(), &Loader::didLoad); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto owner = std::make_shared<Loader>();
    std::weak_ptr<Loader> watch = owner;
    auto completion = c.bind(owner);
    completion("cars", 3);
    EXPECT_EQ(owner->log, std::vector<std::string>{"cars 3"});
    owner.reset();
    EXPECT_TRUE(watch.expired());
    completion("cars", 4);  // must not touch the freed owner
  }
}

TEST(BindWeak, PassesMoveOnlyArgumentsAndReachesUndeclaredSubclasses) {
  auto owner = std::make_shared<QuietLoader>();
  base::bindWeak(owner, &Loader::take)(std::make_unique<int>(7));
  base::bindWeak(owner.get(), &QuietLoader::done)();
  base::bindWeak(owner, &Loader::answer)();  // a result is dropped
  EXPECT_EQ(owner->log, (std::vector<std::string>{"took 7", "done"}));
}

}  // namespace
