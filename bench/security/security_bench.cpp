// The digests, cipher and Base64 that every signed request runs through.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/security/base64.h"
#include "platform/security/digest.h"
#include "platform/security/triple_des.h"

namespace {

// The pattern is 51 bytes in UTF-8, so a length of 300 takes six copies (306 bytes) and cuts the
// last 6 off. The cut counts bytes and may split a Chinese character.
std::string textOf(std::size_t length) {
  const std::string pattern = "appid=1&appversion=3.4.1&车商=二手车&udid=abc-";
  std::string text;
  while (text.size() < length) text += pattern;
  text.resize(length);
  return text;
}

void Md5Of300Bytes(benchmark::State& state) {
  const std::string text = textOf(300);
  for (auto _ : state) benchmark::DoNotOptimize(security::md5Hex(text));
}
BENCHMARK(Md5Of300Bytes);

// 100 bytes are twelve 8-byte cipher blocks and 4 bytes over, so the input does not end on a block
// boundary.
void TripleDesCbcOf100Bytes(benchmark::State& state) {
  const std::string text = textOf(100);
  for (auto _ : state) {
    benchmark::DoNotOptimize(security::tripleDesEncrypt(text, "0123456789abcdefghijklmn",
                                                        "12345678", security::CipherMode::cbc));
  }
}
BENCHMARK(TripleDesCbcOf100Bytes);

void Base64Of1KiB(benchmark::State& state) {
  const std::string bytes = textOf(1024);
  for (auto _ : state) benchmark::DoNotOptimize(security::base64Encode(bytes));
}
BENCHMARK(Base64Of1KiB);

void Base64DecodeOf1KiB(benchmark::State& state) {
  // Encoded once before the loop, so that only the decoding is timed.
  const std::string text = security::base64Encode(textOf(1024));
  for (auto _ : state) benchmark::DoNotOptimize(security::base64Decode(text));
}
BENCHMARK(Base64DecodeOf1KiB);

}  // namespace
