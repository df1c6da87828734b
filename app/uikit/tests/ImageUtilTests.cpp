// Loading by name picks the tall-phone variant where the bundle holds one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/uikit/ImageUtil.h"
#include "platform/base/bundle.h"
#include "tests/support/base/test_environment.h"

namespace {

class ImageUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = base::Bundle::mainBundle().bundlePath();
    const auto folder = std::filesystem::path(qvtest::sandboxRoot()) / "bundle";
    std::filesystem::create_directories(folder);
    for (const char* file : {"launch-568h@2x.png", "guide-568h@2x.jpg", "plain@2x.png"}) {
      std::ofstream(folder / file) << "x";
    }
    base::Bundle::setMainPath(folder.string());
  }
  void TearDown() override { base::Bundle::setMainPath(original_); }

 private:
  std::string original_;
};

TEST_F(ImageUtilTest, NamesTheTallVariantWhenTheBundleHoldsIt) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"launch", "launch-568h"},
      {"launch.png", "launch-568h"},
      {"launch@2x.png", "launch-568h"},
      {"guide.jpg", "guide-568h@2x.jpg"},
      {"plain", "plain"},
      {"missing.jpg", "missing.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ImageUtil::autoRenameImageName(c.name), c.expected);
  }
}

}  // namespace
