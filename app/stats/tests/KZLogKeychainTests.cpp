/*
 * Checks that a save stopped by the before-rename hook leaves the earlier value readable, and that
 * saving works again once the hook is removed.
 */
#include <gtest/gtest.h>

#include "app/stats/KZLogKeychain.h"
#include "platform/base/files.h"

namespace {

TEST(KZLogKeychain, FailedSaveKeepsTheStoredIdentifier) {
  KZLogKeychain item("KZAppUDID");
  item.save("first");
  base::files::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  item.save("second");
  base::files::setBeforeRenameHookForTesting(nullptr);
  EXPECT_EQ(item.load(), "first");
  item.save("third");
  EXPECT_EQ(item.load(), "third");
}

}  // namespace
