#include <gtest/gtest.h>

#include "platform/security/digest.h"

namespace {

// Expected values from `printf '%s' TEXT | openssl dgst -md5 -r` and `... -sha1 -r`
// (the first three are also RFC 1321 / FIPS 180 vectors).
struct DigestVector {
  const char* text;
  const char* md5;
  const char* sha1;
};

constexpr DigestVector kDigestVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0",
     "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
    {"二手车商", "23c4fe37a11c4405a56045e436785993", "4a065b25704a11fbd0caa32344ce66c014ebf9a8"},
    {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
     "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
};

TEST(Digest, MatchesKnownAnswersInLowercaseHex) {
  for (const DigestVector& c : kDigestVectors) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(security::md5Hex(c.text), c.md5);
    EXPECT_EQ(security::sha1Hex(c.text), c.sha1);
  }
}

TEST(Digest, BytesFormAgreesWithHexForm) {
  security::Bytes md5 = security::md5("abc");
  security::Bytes sha1 = security::sha1("abc");
  ASSERT_EQ(md5.size(), 16u);
  ASSERT_EQ(sha1.size(), 20u);
  EXPECT_EQ(md5.front(), 0x90);
  EXPECT_EQ(sha1.back(), 0x9d);
  EXPECT_EQ(security::hexString(md5), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Digest, HashesEmbeddedZeroBytes) {
  // Bytes, not C strings: a zero byte is data, so "a\0b" differs from "a".
  const std::string withZero("a\0b", 3);
  EXPECT_NE(security::md5Hex(withZero), security::md5Hex("a"));
}

}  // namespace
