/*
 * Checks how a bundle finds files and images in its folder, and where its info values come from.
 * The fixture lays out a small tree below the sandbox's tmp folder, and the lookup tests compare
 * paths relative to it. The info tests work on the main bundle, whose path and values are shared
 * by the process, so they change them and then put them back or open the sandbox again.
 */
#include <gtest/gtest.h>

#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"

namespace {

namespace files = base::files;

// Builds the same tree before each test. Some names exist both at the top and in nested folders,
// and the images come with different sets of scales, so that a lookup has to choose.
class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = base::Sandbox::tmp() + "/Bundle";
    for (const char* file :
         {"Cars.sqlite", "filter.json", "images/logo.png", "images/logo@2x.png",
          "images/only@2x.png", "images/photo.jpg", "images/photo@2x.jpg",
          "LaunchImage-700-568h@2x.png", "kal-568h@2x.png", "nested/deeper/filter.json",
          "nested/Cars.sqlite", "icon@3x.png", "icon.png"}) {
      std::string path = root_ + "/" + file;
      // The parent folder is created first, as several files lie in subfolders; the part before
      // the last slash is that folder. Each file's content is its own relative name.
      files::createDirectories(path.substr(0, path.rfind('/')));
      files::writeAtomically(path, std::string_view(file));
    }
  }
  std::string relative(const std::optional<std::string>& path) const {
    // Drops the root and the slash after it. A missing path becomes "(none)", so one string
    // comparison covers both outcomes.
    return path ? path->substr(root_.size() + 1) : std::string("(none)");
  }
  std::string root_;
};

TEST_F(BundleTest, FindsResourcesByNameAndTypeInAFlatNamespace) {
  base::Bundle bundle(root_);
  EXPECT_EQ(relative(bundle.pathForResource("Cars", "sqlite")), "Cars.sqlite");  // the top wins
  // The extension may be part of the name, and the type may carry a leading dot, as in the next
  // line.
  EXPECT_EQ(relative(bundle.pathForResource("filter.json", "")), "filter.json");
  EXPECT_EQ(relative(bundle.pathForResource("photo", ".jpg")), "images/photo.jpg");
  EXPECT_EQ(relative(bundle.pathForResource("images/logo", "png")), "images/logo.png");
  EXPECT_EQ(relative(bundle.pathForResource("Cars", "db")), "(none)");
  // A name that climbs out of the bundle's folder finds nothing.
  EXPECT_EQ(relative(bundle.pathForResource("../outside", "txt")), "(none)");
  EXPECT_EQ(relative(bundle.pathForResource("", "")), "(none)");
}

TEST_F(BundleTest, LooksUpImagesAsThePhoneDoes) {
  base::Bundle bundle(root_);
  struct Case {
    std::string name;
    int screenScale;
    std::string expected;
    double scale;
  };
  // The screen's own scale is tried first, then the plain file, then a larger one: "icon" at 2 has
  // only the plain and @3x files and gives icon.png at scale 1, while "only" at 1 has just the @2x
  // file and reports scale 2. A name that already ends in @2x is matched as it stands.
  const Case cases[] = {
      {"logo", 2, "images/logo@2x.png", 2},
      {"logo.png", 2, "images/logo@2x.png", 2},
      {"logo", 1, "images/logo.png", 1},
      {"only", 1, "images/only@2x.png", 2},  // a missing 1x image falls back to a larger one
      {"photo.jpg", 2, "images/photo@2x.jpg", 2},
      {"photo", 2, "(none)", 0},  // without an extension the phone looks for a PNG
      {"LaunchImage-700-568h", 2, "LaunchImage-700-568h@2x.png", 2},
      {"kal-568h@2x", 2, "kal-568h@2x.png", 2},
      {"kal@2x", 2, "(none)", 0},
      {"icon", 3, "icon@3x.png", 3},
      {"icon", 2, "icon.png", 1},
      {"missing", 2, "(none)", 0},
  };
  for (const auto& c : cases) {
    auto image = bundle.imageResource(c.name, c.screenScale);
    EXPECT_EQ(relative(image ? std::optional(image->path) : std::nullopt), c.expected) << c.name;
    if (image) {
      EXPECT_EQ(image->scale, c.scale) << c.name;
    }
  }
}

TEST_F(BundleTest, InfoTableComesFromTheBuild) {
  const auto& bundle = base::Bundle::mainBundle();
  EXPECT_FALSE(bundle.shortVersion().empty());
  EXPECT_EQ(bundle.shortVersion().find_first_not_of("0123456789."), std::string::npos);
  EXPECT_FALSE(bundle.buildVersion().empty());
  EXPECT_EQ(bundle.bundleIdentifier(), "com.quorvane.dealer");
  EXPECT_EQ(base::member(bundle.infoDictionary(), base::Bundle::kShortVersionKey),
            bundle.shortVersion());
  EXPECT_EQ(base::member(bundle.infoDictionary(), base::Bundle::kDisplayNameKey),
            bundle.displayName());

  // From here the main bundle reads from the fixture's folder. The checks are EXPECTs, which carry
  // on after a failure, so the path is always set back at the end.
  base::Bundle::setMainPath(root_);
  EXPECT_EQ(base::Bundle::mainBundle().bundlePath(), root_);
  EXPECT_TRUE(base::Bundle::mainBundle().pathForResource("Cars", "sqlite").has_value());
  base::Bundle::setMainPath("");
}

}  // namespace

TEST(BundleInfoTest, ValuesSetForASandboxLastUntilTheNextOpens) {
  // Copied as a string, so the override below cannot change what the test compares with at the
  // end.
  const std::string built = base::Bundle::mainBundle().shortVersion();
  const std::string sandbox = base::Sandbox::root();
  base::Bundle::setInfoValuesForCurrentSandbox(
      {{base::Bundle::kShortVersionKey, "3.10 beta"}, {"Extra", "x"}});
  // This reference is kept across the reopening below, so the same bundle object must drop the
  // override by itself.
  const auto& bundle = base::Bundle::mainBundle();
  EXPECT_EQ(bundle.shortVersion(), "3.10 beta");
  EXPECT_EQ(base::member(bundle.infoDictionary(), base::Bundle::kShortVersionKey), "3.10 beta");
  EXPECT_EQ(bundle.bundleIdentifier(), "com.quorvane.dealer");
  EXPECT_EQ(base::member(bundle.infoDictionary(), "Extra"), "x");

  // Opening the same root again is enough to end the override: what counts is the call to open(),
  // not a change of folder.
  base::Sandbox::open(sandbox);
  EXPECT_EQ(bundle.shortVersion(), built);
  EXPECT_TRUE(base::isAbsent(base::member(bundle.infoDictionary(), "Extra")));
}
