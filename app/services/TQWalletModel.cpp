/*
 * Turns a summary amount into display text, going from JSON to a string to a 32-bit float, and
 * formats it in yuan or ten-thousands.
 */
#include "app/services/TQWalletModel.h"

#include <cstdio>
#include <cstdlib>

QV_DEFINE_MODEL(TQWalletModel)

namespace {

constexpr float kTenThousand = 10000;
constexpr float kLargestPlain = 999999;

std::string twoDecimals(float value, const char* unit = "") {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f%s", double(value), unit);
  return text;
}

}  // namespace

std::string TQWalletModel::amountText(const base::Json& value) {
  const std::string text = base::stringValue(value);
  if (text.empty()) return {};
  // Single precision on purpose: 999999.99 is a million there, and shows as "100.00万".
  const float amount = std::strtof(text.c_str(), nullptr);
  const std::string plain = twoDecimals(amount);
  // 999999 itself stays "999999.00"; 1234567 becomes "1234567.00", is read back and divided, and
  // shows as "123.46万".
  if (amount <= kLargestPlain) return plain;
  return twoDecimals(std::strtof(plain.c_str(), nullptr) / kTenThousand, "万");
}
