/*
 * Checks gzipCompress and gzipDecompress against a member written by the gzip tool, against each
 * other, and on damaged input, where the result must be absent and the error filled in.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/security/gzip.h"

namespace {

using security::Bytes;

// `printf 'Quorvane 二手车 log line\n' | gzip -c -n -9`
const Bytes kFromGzipTool = {
    0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x0b, 0x2c, 0xcd, 0x2f, 0x2a, 0x4b,
    0xcc, 0x4b, 0x55, 0x78, 0xb2, 0xab, 0xe7, 0x59, 0x67, 0xf7, 0x8b, 0xbd, 0xcb, 0x14, 0x72, 0xf2,
    0xd3, 0x15, 0x72, 0x32, 0xf3, 0x52, 0xb9, 0x00, 0x88, 0xd8, 0x78, 0x63, 0x1c, 0x00, 0x00, 0x00};

TEST(Gzip, ReadsWhatTheGzipToolWrites) {
  auto plain = security::gzipDecompress(kFromGzipTool);
  ASSERT_TRUE(plain);
  EXPECT_EQ(security::toString(*plain), "Quorvane 二手车 log line\n");
}

TEST(Gzip, WritesAGzipMemberThatRoundTrips) {
  // The fixed seed gives the same noise on each run; noise hardly compresses, so it covers output
  // about as large as the input.
  std::mt19937 random(7);
  Bytes noise(200000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  std::string repetitive;
  for (int i = 0; i < 5000; ++i) repetitive += "2024-05-01 12:00:00 request ok\n";
  for (security::ByteView input :
       {security::ByteView(), security::ByteView(repetitive), security::ByteView(noise)}) {
    auto packed = security::gzipCompress(input);
    ASSERT_TRUE(packed);
    // A gzip member has at least a 10-byte header and an 8-byte trailer, even for empty input.
    ASSERT_GE(packed->size(), 18u);
    // RFC 1952 header: magic, deflate method.
    EXPECT_EQ((*packed)[0], 0x1f);
    EXPECT_EQ((*packed)[1], 0x8b);
    EXPECT_EQ((*packed)[2], 0x08);
    EXPECT_EQ(security::gzipDecompress(*packed), security::toBytes(input));
  }
  // 5000 lines of 31 bytes make 155000, so the result must stay under 3100 bytes.
  EXPECT_LT(security::gzipCompress(repetitive)->size(), repetitive.size() / 50);
}

TEST(Gzip, RefusesDamagedData) {
  // Cuts into the 8-byte trailer, leaving two bytes of the checksum.
  Bytes truncated(kFromGzipTool.begin(), kFromGzipTool.end() - 6);
  Bytes corrupted = kFromGzipTool;
  // Index 20 lies past the 10-byte header, inside the deflate data.
  corrupted[20] ^= 0xff;
  Bytes trailing = kFromGzipTool;
  trailing.push_back(0);
  for (const Bytes& bad : {truncated, corrupted, trailing, Bytes{}, Bytes{0x1f, 0x8b}}) {
    base::Error error;
    EXPECT_FALSE(security::gzipDecompress(bad, &error));
    EXPECT_EQ(error.domain, security::kZlibErrorDomain);
    EXPECT_NE(error.code, 0);
  }
}

}  // namespace
