// The web user agent: its three pieces, the encrypted area and device payload, and its
// registration as the default that web views take.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/core/session/TQAreaModel.h"
#include "app/core/util/CoreSlots.h"
#include "app/core/util/OMG.h"
#include "app/core/util/TQConfigHelper.h"
#include "platform/base/bundle.h"
#include "platform/base/user_defaults.h"
#include "platform/device/services.h"
#include "platform/security/base64.h"
#include "platform/security/triple_des.h"
#include "tests/support/base/test_environment.h"

namespace {

// Reverses what the helper does to the payload: URL-safe Base64 comes off first, then triple DES
// under the helper's own key. Each step that fails returns its own marker text, so a failed
// comparison shows which of the two went wrong.
std::string decryptPayload(const std::string& payload) {
  auto bytes = security::base64UrlDecode(payload);
  if (!bytes) return "(not Base64)";
  // The empty braces are the initialization vector, which ECB does not use because it encrypts
  // each block on its own.
  auto plain = security::tripleDesDecrypt(
      *bytes, security::ByteView(std::string_view(TQConfigHelper::kPayloadKey)), {},
      security::CipherMode::ecb);
  return plain ? security::toString(*plain) : "(does not decrypt)";
}

// Holds what pieces() could cut. Every member stays empty when either token is missing, and values
// alone stays empty when the closing bracket is.
struct UserAgent {
  std::string base;
  std::string product;
  std::vector<std::string> values;  // the application token's five values
};

// Cuts the user agent at its two tokens.
UserAgent pieces(const std::string& userAgent) {
  UserAgent result;
  auto product = userAgent.find(" Quorvane/");
  auto application = userAgent.find(" plenaviaapp/1.0 (");
  if (product == std::string::npos || application == std::string::npos) return result;
  result.base = userAgent.substr(0, product);
  result.product = userAgent.substr(product, application - product);
  // 18 is the length of " plenaviaapp/1.0 (", counting its leading space and the bracket, so the
  // rest starts at the first value.
  std::string values = userAgent.substr(application + 18);
  if (values.empty() || values.back() != ')') return result;
  values.pop_back();
  // Empty values are kept, so "a;;b" gives three entries and each value keeps its position.
  for (std::size_t start = 0;;) {
    auto end = values.find(';', start);
    result.values.push_back(values.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

TEST(TQConfigHelperTest, UserAgentIsTheBaseThenTheProductThenTheApplicationToken) {
  const std::string version = base::Bundle::mainBundle().shortVersion();
  UserAgent userAgent = pieces(TQConfigHelper::userAgentWithBase("Mozilla/5.0 (Base)"));
  EXPECT_EQ(userAgent.base, "Mozilla/5.0 (Base)");
  EXPECT_EQ(userAgent.product, " Quorvane/" + version);
  ASSERT_EQ(userAgent.values.size(), 5u);
  EXPECT_EQ(userAgent.values[0], "qvn_ios");
  EXPECT_EQ(userAgent.values[1], version);
  EXPECT_EQ(userAgent.values[3], "9.3");
  EXPECT_EQ(userAgent.values[4], "iPhone7%2C2");  // the machine name, percent-encoded
  // With no area set, the four leading fields read 0; the next test fills the first two from pid
  // and cid.
  EXPECT_EQ(decryptPayload(userAgent.values[2]),
            "0;0;0;0;" + OMG::halvid() + ";6D9E2C4A-17B3-4F0E-9A58-3C21B7E4D805");
}

TEST(TQConfigHelperTest, PayloadCarriesTheCurrentAreaAndEncodedIdentifiers) {
  auto area = std::make_shared<TQAreaModel>();
  area->pid = "110000";
  area->cid = "110100";
  ASSERT_TRUE(TQAreaModel::setCurrentArea(area));
  auto profile = device::Services::profile();
  // This is a copy, so the new identifier takes effect only through setProfile.
  profile.advertisingIdentifier = "6d9e2c4a 17b3/4f0e";
  device::Services::setProfile(profile);

  const std::string payload = TQConfigHelper::areaAndDevicePayload();
  // The identifier is put in upper case and then percent-encoded: the space becomes %20 and the
  // slash %2F.
  EXPECT_EQ(payload, "110000;110100;0;0;" + OMG::halvid() + ";6D9E2C4A%2017B3%2F4F0E");
  EXPECT_EQ(decryptPayload(pieces(TQConfigHelper::userAgentWithBase("B")).values[2]), payload);
}

TEST(TQConfigHelperTest, RegistersTheUserAgentBuiltOnTheSlotsBase) {
  auto& slot = CoreSlots::baseUserAgent();
  const auto saved = slot;
  slot = [] { return std::string("Mozilla/5.0 (Base)"); };
  TQConfigHelper::setTQUserAgent();
  // Restored before the first assertion, because a failing ASSERT leaves the test at once and
  // would keep the replacement slot in place for later tests.
  slot = saved;
  auto registered =
      base::UserDefaults::standardUserDefaults().stringForKey(TQConfigHelper::kUserAgentKey);
  ASSERT_TRUE(registered);
  EXPECT_EQ(pieces(*registered).base, "Mozilla/5.0 (Base)");
  EXPECT_EQ(*registered, TQConfigHelper::userAgentWithBase("Mozilla/5.0 (Base)"));
}

}  // namespace
