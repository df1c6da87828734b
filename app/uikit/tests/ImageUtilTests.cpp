// Loading by name picks the tall-phone variant where the bundle holds one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/uikit/ImageUtil.h"
#include "platform/base/bundle.h"
#include "platform/device/services.h"
#include "platform/ui/image.h"
#include "tests/support/base/test_environment.h"

namespace {

// Checks which picture ImageUtil chooses for a name, using a small bundle folder built in SetUp.
// One test compares the chosen names, the other loads a picture under several device profiles and
// tells the variants apart by size. The bundle path and the device profile are shared by the whole
// process, so TearDown puts both back.
class ImageUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before setMainPath replaces it: TearDown restores this path, and the real pictures
    // below are copied from it.
    original_ = base::Bundle::mainBundle().bundlePath();
    const auto folder = std::filesystem::path(qvtest::sandboxRoot()) / "bundle";
    std::filesystem::create_directories(folder);
    for (const char* file : {"launch-568h@2x.png", "guide-568h@2x.jpg", "plain@2x.png"}) {
      // One byte will do, because the test that uses these files compares names and decodes no
      // picture.
      std::ofstream(folder / file) << "x";
    }
    // Two real pictures of different sizes: the plain one and its tall variant.
    const auto pictures = std::filesystem::path(original_) / "images" / "uikit";
    std::filesystem::copy_file(pictures / "NEW@2x.png", folder / "splash@2x.png");
    std::filesystem::copy_file(pictures / "home_point@2x.png", folder / "splash-568h@2x.png");
    base::Bundle::setMainPath(folder.string());
  }
  void TearDown() override {
    base::Bundle::setMainPath(original_);
    device::Services::setProfile(device::DeviceProfile{});
  }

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

TEST_F(ImageUtilTest, TallPhonesLoadTheTallVariantShortPhonesAndTabletsThePlainName) {
  struct Case {
    const char* device;
    device::UserInterfaceIdiom idiom;
    double height;
    ui::Size expected;
  };
  const ui::Size plain{22, 12.5}, tall{8, 8};
  // The tablet is higher than either phone and still expects the plain picture, so height alone
  // does not decide.
  const Case cases[] = {
      {"phone 667 high", device::UserInterfaceIdiom::Phone, 667, tall},
      {"phone 480 high", device::UserInterfaceIdiom::Phone, 480, plain},
      {"tablet", device::UserInterfaceIdiom::Pad, 1024, plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    auto profile = device::DeviceProfile{};
    profile.idiom = c.idiom;
    profile.screenSize = {c.idiom == device::UserInterfaceIdiom::Pad ? 768.0 : 320.0, c.height};
    device::Services::setProfile(profile);
    auto image = ImageUtil::imageAutoNamed("splash");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), c.expected);
  }
}

}  // namespace
