/*
 * Decides whether one edit of a form row may stand. judgeKeystroke checks the decimals already in
 * the field, builds the resulting text, applies the checks on zeros and dots, and leaves the
 * numeric, VIN and mobile limits to ruleRefuses. A refusal made before the text is built returns
 * an empty newText, so accepted has to be read first. The other public functions test or convert a
 * whole text and share no state with the judging.
 */
#include "app/saleforms/SaleCarInputRules.h"

#include "platform/base/regex.h"
#include "platform/base/text.h"
#include "platform/base/value.h"

namespace sale_car_input {

namespace {

struct Limit {
  std::size_t length;
  double below;
};

bool isAsciiAlphanumeric(const std::string& text) {
  for (char c : text) {
    if (!base::isAsciiDigit(c) && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      return false;
    }
  }
  return true;
}

bool endsWithBlank(const std::string& typed) { return !typed.empty() && typed.back() == ' '; }

// The length leaves room for two decimals on the largest value: "9999.99" is 7 characters and
// "99.99" is 5. The value needs its own check, since "10000" has only 5 characters yet reaches the
// price limit.
std::optional<Limit> numberLimit(Row row) {
  switch (row) {
    case Row::Price:
      return Limit{7, 10000};
    case Row::Mileage:
      return Limit{5, 100};
    case Row::Transfers:
      return Limit{7, 10000};
    default:
      return std::nullopt;
  }
}

bool ruleRefuses(Row row, const std::string& newText, const std::string& typed) {
  const std::size_t length = base::utf16Length(newText);
  if (auto limit = numberLimit(row)) {
    return endsWithBlank(typed) || length > limit->length ||
           base::doubleValueOfText(newText) >= limit->below;
  }
  switch (row) {
    case Row::Vin:
      return length > kVinLength || !isAsciiAlphanumeric(typed);
    case Row::Mobile:
      return endsWithBlank(typed) || length > 11;
    case Row::WarrantyMonths:
      return !typed.empty() && (base::integerValueOfText(newText) > 24 || newText == "0");
    case Row::WarrantyMileage:
      // "0.0" is refused, but "0" and "0." pass because 0.5 is typed through them.
      return !typed.empty() && (base::doubleValueOfText(newText) > 9.9 || newText == "0.0");
    default:
      return false;
  }
}

}  // namespace

Verdict judgeKeystroke(Row row, const std::string& text, std::size_t location, std::size_t length,
                       const std::string& typed) {
  Verdict verdict;
  const std::size_t dot = text.find('.');
  if (dot != std::string::npos) {
    if (typed == ".") return verdict;
    // Two decimals at most, one for the warranty mileage.
    const std::size_t dotAt = base::utf16Offset(text, dot);
    const std::size_t decimals = base::utf16Length(text) - dotAt - 1;
    const std::size_t allowed = row == Row::WarrantyMileage ? 1 : 2;
    // "12.34" has its dot at 2 and two decimals, so a price digit typed at 5 is refused, while one
    // typed at 1 goes on to the later checks.
    if (location > dotAt && !typed.empty() && decimals >= allowed) return verdict;
  }
  // Clamps a range that runs past the text: with "12", location 1 and length 5, end is 2 and the
  // typed text follows "1".
  const std::size_t end = std::min(location + length, base::utf16Length(text));
  verdict.newText =
      base::utf16Prefix(text, std::min(location, end)) + typed + base::utf16Suffix(text, end);
  if (row == Row::Other) {
    verdict.accepted = true;
    return verdict;
  }
  if (text.empty() && typed == ".") return verdict;
  // A count has no decimals and no leading zero.
  if (row == Row::Transfers && (typed == "." || (text.empty() && typed == "0"))) return verdict;
  if (text == "0" && !typed.empty() && typed != ".") return verdict;
  if (row == Row::ContactName) {
    if (base::utf16Length(verdict.newText) > kContactNameLength) {
      // accepted stays false here, so a caller that looks only at it would miss the cut text.
      verdict.cutText = base::utf16Prefix(verdict.newText, kContactNameLength);
      return verdict;
    }
    verdict.accepted = true;
    return verdict;
  }
  verdict.accepted = !ruleRefuses(row, verdict.newText, typed);
  return verdict;
}

bool isContainAlphanumeric(const std::string& text) {
  // Each branch opens with a run of one kind and needs the other kind right after it: "A1" and
  // "1A" match, "ABC", "12" and an empty text do not.
  return base::textMatches(text, "^([A-Za-z]+[0-9]+[A-Za-z0-9]*|[0-9]+[A-Za-z]+[A-Za-z0-9]*)$");
}

base::Json numberOrNull(const std::string& text) {
  return text.empty() ? base::Json() : base::Json(base::doubleValueOfText(text));
}

std::string upperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return text;
}

}  // namespace sale_car_input
