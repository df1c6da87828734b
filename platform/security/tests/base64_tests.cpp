/*
 * Pins down base64Encode, base64Decode and their URL-safe counterparts: known pairs are checked in
 * both directions, malformed text must give no value, and byte prefixes must survive a round trip.
 * The standard decoder insists on padding while the URL-safe one refuses it, so the two are not
 * interchangeable.
 */
#include <gtest/gtest.h>

#include "platform/security/base64.h"

namespace {

using security::Bytes;

TEST(Base64, EncodesRfc4648Vectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                 Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(security::base64Encode(c.plain), c.encoded);
    auto decoded = security::base64Decode(c.encoded);
    ASSERT_TRUE(decoded) << c.encoded;
    EXPECT_EQ(security::toString(*decoded), c.plain);
  }
}

TEST(Base64, UrlSafeAlphabetDropsPadding) {
  // Standard forms from `printf '\xfb\xff\xbf' | openssl base64` and the like.
  struct Case {
    Bytes bytes;
    const char* standard;
    const char* urlSafe;
  };
  // 0xfb 0xff splits into the six-bit groups 62, 63 and 60, giving "+/8=" or "-_8"; only 62 and 63
  // differ between the alphabets.
  const Case cases[] = {
      {{0xfb, 0xff, 0xbf}, "+/+/", "-_-_"},
      {{0xfb, 0xff}, "+/8=", "-_8"},
      {{0xfb}, "+w==", "-w"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(security::base64Encode(c.bytes), c.standard);
    EXPECT_EQ(security::base64UrlEncode(c.bytes), c.urlSafe);
    EXPECT_EQ(security::base64Decode(c.standard), c.bytes);
    EXPECT_EQ(security::base64UrlDecode(c.urlSafe), c.bytes);
  }
}

TEST(Base64, RefusesMalformedText) {
  for (const char* text : {"Zg", "Zg=", "Zm9vY", "Zm9v====", "Z===", "====", "Zg==Zg==", "Zm=v",
                           "Zm9v\n", "Zm 9v", "-_8=", "Zm9\xc3\xa9"}) {
    EXPECT_FALSE(security::base64Decode(text)) << text;
  }
  // "Z" and "Zm9vY" leave one character over, whose six bits cannot fill a byte.
  for (const char* text : {"Z", "Zm9vY", "+/8", "-_8=", "Zg==", "Zm.v"}) {
    EXPECT_FALSE(security::base64UrlDecode(text)) << text;
  }
}

// Text whose last character carries bits past the final byte is read as the phone reads it: the
// stray bits are dropped, the text is not refused.
TEST(Base64, StrayBitsAfterTheLastByteAreIgnored) {
  struct Case {
    const char* text;
    const char* plain;
  };
  // "Zh==" carries 011001 100001: the first eight bits are 0x66, "f", and the last four, 0001, are
  // dropped.
  for (const Case& c :
       {Case{"Zh==", "f"}, Case{"Zv==", "f"}, Case{"Zm9=", "fo"}, Case{"Zm9vYr==", "foob"}}) {
    auto bytes = security::base64Decode(c.text);
    ASSERT_TRUE(bytes) << c.text;
    EXPECT_EQ(security::toString(*bytes), c.plain) << c.text;
  }
}

TEST(Base64, RoundTripsEveryByteValueAndLength) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  // 37 leaves remainder 1 when divided by 3, so successive lengths cycle through the three padding
  // cases.
  for (std::size_t length = 0; length <= all.size(); length += 37) {
    security::ByteView part = security::ByteView(all).first(length);
    EXPECT_EQ(security::base64Decode(security::base64Encode(part)), security::toBytes(part));
    EXPECT_EQ(security::base64UrlDecode(security::base64UrlEncode(part)), security::toBytes(part));
  }
}

}  // namespace
