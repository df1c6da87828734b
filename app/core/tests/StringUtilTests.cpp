// Digests, ciphers and encodings of text. Expected values come from the openssl command line and
// Python's urllib, not from this code.

#include <gtest/gtest.h>

#include "app/core/util/Base64.h"
#include "app/core/util/StringUtil.h"

namespace {

TEST(StringUtilTest, Md5IsLowercaseHexOfUtf8BytesUpToAZeroByte) {
  EXPECT_EQ(StringUtil::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(StringUtil::md5("车"), "7fce128995c5b962979af1246a0318a7");
  // The view is five bytes, a zero and then "tail"; hashing stops at the zero, so the digest is
  // that of the empty text.
  EXPECT_EQ(StringUtil::md5(std::string_view("\0tail", 5)), StringUtil::md5(""));
}

TEST(StringUtilTest, TripleDesWithStoredKeyMatchesKnownAnswers) {
  struct Case {
    std::string plain;
    std::string base64;
  };
  // Padding runs to the next multiple of eight bytes: 7 bytes give one block, 12 Base64
  // characters; the last plain text has 15 bytes and gives two blocks, 24 characters.
  const Case cases[] = {
      {"", "TdPGfG/W97s="},  // one block of padding only
      {"1234567", "xH/aETQKE84="},
      {"12345678", "OuegpJ7LgSBkGlUNLUsM9Q=="},  // a whole block gains a full block of padding
      {"车商-quorvane", "MlMhnxfU5tv6dckBoKn5lQ=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(StringUtil::encrypt3DES(c.plain), c.base64);
    EXPECT_EQ(StringUtil::decrypt3DES(c.base64), c.plain);
  }
}

TEST(StringUtilTest, TripleDesRoundTripsChineseAndEmoji) {
  const std::string text = "登录失效，请重新登录 🚗 price=12.5万";
  EXPECT_EQ(StringUtil::decrypt3DES(StringUtil::encrypt3DES(text)), text);
}

TEST(StringUtilTest, CipherFailuresGiveEmptyOrAbsentText) {
  // Nine bytes are too few for a key. Encryption reports failure as an empty text, while
  // decryption answers no value, because an empty text is a valid decrypted result.
  EXPECT_EQ(StringUtil::encrypt3DES("text", "short key", "dorfimak"), "");
  EXPECT_EQ(StringUtil::decrypt3DES("not base64!"), std::nullopt);
  EXPECT_EQ(StringUtil::decrypt3DES("TdPGfG/W97s=", "abcdefghijklmnopqrstuvwx", "dorfimak"),
            std::nullopt);  // wrong key: the padding does not check out
}

TEST(StringUtilTest, EncryptWithKeyDerivesTheKeyBySha1) {
  // The key text is nine bytes long, a length encrypt3DES refuses; it works here because the key
  // is derived from it.
  EXPECT_EQ(StringUtil::encryptWithKey("车商ab", "密钥key", "12345678"),
            "XClgo1DnQYm0tsWYbWOxUA==");
}

TEST(StringUtilTest, EncodeUrlKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(StringUtil::encodeURL("a b/c-_.~车!*"), "a%20b%2Fc-_.~%E8%BD%A6%21%2A");
  EXPECT_EQ(StringUtil::encodeURL("!*'();:@&=+$,/?%#[]"),
            "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
}

TEST(Base64Test, EncodesWithPaddingAndDecodesOnlyPaddedBase64) {
  EXPECT_EQ(Base64::encode(std::string_view("ab")), "YWI=");
  EXPECT_EQ(Base64::encode(std::string_view("a")), "YQ==");
  EXPECT_EQ(Base64::encode(std::string_view("")), "");
  EXPECT_EQ(Base64::decode(""), security::Bytes());
  EXPECT_EQ(Base64::decodeString("6L2m5ZWG"), "车商");
  EXPECT_EQ(Base64::encodeString("车商"), "6L2m5ZWG");

  // In order: padding missing, padding too short, padding too long, padding inside the text, a
  // space, a foreign character and a trailing line break.
  for (std::string_view bad : {"YWI", "YQ=", "Y===", "YW=I", "YW I", "YW*I", "YWJj\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Base64::decode(bad), std::nullopt);
  }
  EXPECT_EQ(Base64::decodeString("/w=="), std::nullopt);  // 0xff is not UTF-8
}

}  // namespace
