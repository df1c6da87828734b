/*
 * Checks tripleDesEncrypt and tripleDesDecrypt in CBC and ECB mode against known answers, for
 * padded sizes, for round trips and for the error code of each kind of bad input. Most tests share
 * one key of 24 bytes and one vector of 8, the sizes the cipher needs. Failures come back as an
 * absent result, with domain and code in an optional base::Error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/security/base64.h"
#include "platform/security/triple_des.h"

namespace {

using security::Bytes;
using security::CipherMode;

// Key "0123456789abcdefghijklmn", vector "12345678". Expected values from
//   printf '%s' TEXT | openssl enc -des-ede3-cbc -K 303132...6d6e -iv 3132333435363738 | xxd -p
//   printf '%s' TEXT | openssl enc -des-ede3 -K 303132...6d6e | xxd -p
constexpr const char* kKey = "0123456789abcdefghijklmn";
constexpr const char* kVector = "12345678";

struct CipherVector {
  const char* plain;
  const char* cbcHex;
  const char* ecbHex;
};

// "abcdefgh" fills a block, so a whole block of padding follows. In ECB that block encrypts as the
// empty text does, to c46c5fe1558764e3; in CBC it is chained to the block before and differs. The
// last text is 16 bytes of UTF-8 and ends the same way.
constexpr CipherVector kCipherVectors[] = {
    {"", "00876ef032ca0c55", "c46c5fe1558764e3"},
    {"abcdefg", "6370e9553734268e", "df9069bf3b4afd17"},
    {"abcdefgh", "1599b4bf9749f75fb11cafa7da996a5b", "2928fb48e01ed8b9c46c5fe1558764e3"},
    {"二手车😀 ok", "e2ae0ad64a5c5636329aee7a7ae67c46145fc80f7238dbb3",
     "a6d04743139eb1d7450ea4eab250ed8dc46c5fe1558764e3"},
};

TEST(TripleDes, EncryptsToKnownAnswersInBothModes) {
  for (const CipherVector& c : kCipherVectors) {
    SCOPED_TRACE(c.plain);
    auto cbc = security::tripleDesEncrypt(c.plain, kKey, kVector, CipherMode::cbc);
    // ECB does not chain blocks, so it works with an empty vector.
    auto ecb = security::tripleDesEncrypt(c.plain, kKey, {}, CipherMode::ecb);
    ASSERT_TRUE(cbc && ecb);
    EXPECT_EQ(security::hexString(*cbc), c.cbcHex);
    EXPECT_EQ(security::hexString(*ecb), c.ecbHex);
  }
}

TEST(TripleDes, MatchesPublishedThreeKeyVector) {
  // SP 800-67 example (key K1 K2 K3, ECB): the 24-byte text encrypts to the first three blocks;
  // PKCS#7 adds the fourth (from `openssl enc -des-ede3 -K ...`).
  const Bytes key = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x23, 0x45, 0x67, 0x89,
                     0xAB, 0xCD, 0xEF, 0x01, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23};
  // Keep the odd spelling: the expected bytes belong to exactly this text.
  auto encrypted = security::tripleDesEncrypt("The qufck brown fox jump", key, {}, CipherMode::ecb);
  ASSERT_TRUE(encrypted);
  EXPECT_EQ(security::hexString(*encrypted),
            "a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900832846b52f9e213d");
}

TEST(TripleDes, PadsToTheNextWholeBlock) {
  struct Size {
    std::size_t plain;
    std::size_t encrypted;
  };
  // The size is (n / 8 + 1) * 8: 7 gives 8, 8 gives 16 because padding is never left out, and 100
  // gives 104.
  for (Size s : {Size{0, 8}, Size{1, 8}, Size{7, 8}, Size{8, 16}, Size{9, 16}, Size{100, 104}}) {
    auto encrypted =
        security::tripleDesEncrypt(std::string(s.plain, 'x'), kKey, kVector, CipherMode::cbc);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->size(), s.encrypted) << s.plain;
  }
  // The empty text's single block is 12 Base64 characters.
  EXPECT_EQ(security::base64Encode(*security::tripleDesEncrypt("", kKey, kVector, CipherMode::cbc))
                .size(),
            12u);
}

TEST(TripleDes, DecryptReversesEncryptForAnyText) {
  for (const char* text : {"", "a", "abcdefgh", "车商通 ✓ 二手车😀🚗", "line\nbreak"}) {
    // ECB is handed the vector as well, so a caller may pass the same arguments in both modes.
    for (CipherMode mode : {CipherMode::cbc, CipherMode::ecb}) {
      auto encrypted = security::tripleDesEncrypt(text, kKey, kVector, mode);
      ASSERT_TRUE(encrypted);
      auto decrypted = security::tripleDesDecrypt(*encrypted, kKey, kVector, mode);
      ASSERT_TRUE(decrypted);
      EXPECT_EQ(security::toString(*decrypted), text);
    }
  }
}

TEST(TripleDes, ReportsCipherErrorsAsValues) {
  // Seven bytes of text pad to a single 8-byte block. The cases below capture it by reference, so
  // it must outlive them.
  const Bytes sealed = *security::tripleDesEncrypt("payload", kKey, kVector, CipherMode::cbc);
  using Run = std::function<std::optional<Bytes>(base::Error*)>;
  // Wrapping each call in a function lets the loop run it twice, with and without an error to
  // fill.
  struct Case {
    const char* name;
    Run run;
    long code;
  };
  const Case cases[] = {
      {"short key",
       [](base::Error* e) {
         return security::tripleDesEncrypt("x", "short", kVector, CipherMode::cbc, e);
       },
       security::kCipherParamError},
      {"long key",
       [](base::Error* e) {
         // The key has 26 characters, two too many; ECB needs no vector, so only the key can be at
         // fault.
         return security::tripleDesEncrypt("x", "0123456789abcdefghijklmnop", {}, CipherMode::ecb,
                                           e);
       },
       security::kCipherParamError},
      {"short vector",
       [](base::Error* e) {
         // Only CBC uses the vector, so its length of 4 instead of 8 is tested in that mode.
         return security::tripleDesEncrypt("x", kKey, "1234", CipherMode::cbc, e);
       },
       security::kCipherParamError},
      {"partial block",
       [&](base::Error* e) {
         // Five bytes are no multiple of 8, which is reported apart from bad padding.
         return security::tripleDesDecrypt(security::ByteView(sealed).first(5), kKey, kVector,
                                           CipherMode::cbc, e);
       },
       security::kCipherAlignmentError},
      {"wrong key",
       [&](base::Error* e) {
         // This key has the right length, so the failure shows only in the decrypted padding. A
         // wrong key can produce valid padding by chance, about once in 256 tries; after changing
         // the key or text, check that this case still fails.
         return security::tripleDesDecrypt(sealed, "nmlkjihgfedcba9876543210", kVector,
                                           CipherMode::cbc, e);
       },
       security::kCipherDecodeError},
      {"nothing to decrypt",
       [](base::Error* e) {
         // Zero bytes are a multiple of 8, so alignment is not the complaint; but even empty text
         // encrypts to one block, so there is no padding to read.
         return security::tripleDesDecrypt(Bytes{}, kKey, kVector, CipherMode::cbc, e);
       },
       security::kCipherDecodeError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh error for each case, so a code left by the one before cannot satisfy the checks.
    base::Error error;
    EXPECT_FALSE(c.run(&error));
    EXPECT_EQ(error.domain, security::kCipherErrorDomain);
    EXPECT_EQ(error.code, c.code);
    EXPECT_FALSE(c.run(nullptr)) << "the error out-parameter is optional";
  }
}

}  // namespace
