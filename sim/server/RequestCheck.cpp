/*
 * Decides whether a signed request passes and decrypts the texts it carries. refusalReason checks
 * application id, version, signature and udid in that order and returns the first complaint. The
 * signature is rebuilt by expectedSignature from the keys sorted with signingOrderLess, and a udid
 * goes through base64Decode and decryptText before decryptUdid parses it. The server also calls
 * decryptText and md5Hex directly to compare a sent password with an account's digest. No call
 * depends on an earlier one.
 */
#include "sim/server/RequestCheck.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <regex>
#include <vector>

namespace sandbox {
namespace {

constexpr const char* kSalt = "net.vod527.xyz";
// OpenSSL gets the key and the vector as bare pointers and reads 24 and 8 bytes from them, so both
// texts must keep those lengths.
constexpr const char* kCipherKey = "vxqletbrunmodw274sikfyjg";
constexpr const char* kCipherVector = "dorfimak";
constexpr const char* kApplicationId = "bxdhii.niy";

std::optional<std::string> base64Decode(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts three bytes for every four characters and writes zeros for the padding,
  // so these are cut off here: 8 characters ending in "=" decode to 6 bytes, of which 5 are kept.
  std::size_t padding = 0;
  while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
  out.resize(static_cast<std::size_t>(written) - padding);
  return out;
}

// Compares a run of digits starting at each position by value; returns <0, 0, >0 and moves both
// positions past the runs.
int compareDigitRuns(const std::string& a, std::size_t& i, const std::string& b, std::size_t& j) {
  auto runEnd = [](const std::string& s, std::size_t from) {
    while (from < s.size() && std::isdigit(static_cast<unsigned char>(s[from]))) ++from;
    return from;
  };
  // Leading zeros are skipped but the last digit stays, so "007" compares as "7" and "000" as "0".
  std::size_t ia = i, jb = j;
  while (ia < a.size() - 1 && a[ia] == '0' && std::isdigit(static_cast<unsigned char>(a[ia + 1])))
    ++ia;
  while (jb < b.size() - 1 && b[jb] == '0' && std::isdigit(static_cast<unsigned char>(b[jb + 1])))
    ++jb;
  const std::size_t endA = runEnd(a, i), endB = runEnd(b, j);
  const std::string runA = a.substr(ia, endA - ia), runB = b.substr(jb, endB - jb);
  i = endA;
  j = endB;
  // Without leading zeros the longer run is the larger number ("10" against "9"). Comparing texts
  // this way also spares a conversion that long runs would overflow.
  if (runA.size() != runB.size()) return runA.size() < runB.size() ? -1 : 1;
  return runA.compare(runB);
}

}  // namespace

bool signingOrderLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool digitA = std::isdigit(static_cast<unsigned char>(a[i]));
    const bool digitB = std::isdigit(static_cast<unsigned char>(b[j]));
    if (digitA && digitB) {
      if (int order = compareDigitRuns(a, i, b, j); order != 0) return order < 0;
      continue;
    }
    // Compared as unsigned, so that bytes above 127 sort after ASCII where char is signed.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // One key has run out here. What is left is compared, not the full lengths, because equal runs
  // may differ in length through their zeros; "p" comes before "p2".
  return a.size() - i < b.size() - j;
}

std::string md5Hex(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int k = 0; k < length; ++k) {
    hex += kHex[digest[k] >> 4];
    hex += kHex[digest[k] & 15];
  }
  return hex;
}

std::string expectedSignature(const Params& params) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [key, value] : params)
    if (key != "_sign") entries.emplace_back(key, value);
  std::sort(entries.begin(), entries.end(),
            [](const auto& x, const auto& y) { return signingOrderLess(x.first, y.first); });
  // Keys and values are joined without separators: a=1 and b=2 give "a1b2" between the two salts.
  std::string text = kSalt;
  for (const auto& [key, value] : entries) text += key + value;
  text += kSalt;
  return md5Hex(text);
}

std::optional<std::string> decryptText(const std::string& base64) {
  auto cipherText = base64Decode(base64);
  // DES works on blocks of 8 bytes, so any other length cannot be a whole cipher text.
  if (!cipherText || cipherText->empty() || cipherText->size() % 8 != 0) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                          EVP_CIPHER_CTX_free);
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_des_ede3_cbc(), nullptr,
                                     reinterpret_cast<const unsigned char*>(kCipherKey),
                                     reinterpret_cast<const unsigned char*>(kCipherVector)) != 1)
    return std::nullopt;
  // EVP_DecryptUpdate may need room for one block beyond its input.
  std::string plain(cipherText->size() + 8, '\0');
  int length = 0, tail = 0;
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  // The final step checks and strips the block padding, so a damaged text normally fails there. An
  // encrypted empty text succeeds and gives "", which differs from absent.
  if (EVP_DecryptUpdate(context.get(), out, &length,
                        reinterpret_cast<const unsigned char*>(cipherText->data()),
                        static_cast<int>(cipherText->size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), out + length, &tail) != 1)
    return std::nullopt;
  plain.resize(static_cast<std::size_t>(length + tail));
  return plain;
}

std::optional<DeviceIdentity> decryptUdid(const std::string& udid) {
  auto plain = decryptText(udid);
  if (!plain) return std::nullopt;
  // Both patterns must match the whole text, and they accept lowercase hex digits only.
  static const std::regex longForm(R"(^(.+)_([0-9a-f]{40})\|(\d+\.\d{6})\|(\d+)$)");
  static const std::regex shortForm(R"(^([0-9a-f]{40})\|(\d+\.\d{6})$)");
  std::smatch match;
  DeviceIdentity identity;
  if (std::regex_match(*plain, match, longForm)) {
    identity.bundleIdentifier = match[1];
    identity.deviceIdentifier = match[2];
    identity.timestamp = std::stod(match[3]);
    identity.deviceId = std::stoll(match[4]);
    return identity;
  }
  if (std::regex_match(*plain, match, shortForm)) {
    identity.deviceIdentifier = match[1];
    identity.timestamp = std::stod(match[2]);
    return identity;
  }
  return std::nullopt;
}

std::string refusalReason(const Params& params) {
  auto value = [&](const char* key) -> std::optional<std::string> {
    auto found = params.find(key);
    if (found == params.end()) return std::nullopt;
    return found->second;
  };
  // A missing parameter is an empty optional, which never equals the constant, so one comparison
  // covers wrong and missing.
  if (value("_appid") != kApplicationId) return "wrong or missing _appid";
  if (!value("appversion") || value("appversion")->empty()) return "missing appversion";
  const auto sign = value("_sign");
  if (!sign) return "missing _sign";
  if (*sign != expectedSignature(params)) return "_sign does not match the parameters";
  // A request without a udid passes, but one sent empty is refused, since base64Decode rejects
  // empty text.
  if (auto udid = value("udid"); udid && !decryptUdid(*udid)) return "udid of unknown form";
  return {};
}

}  // namespace sandbox
