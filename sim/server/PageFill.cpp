/*
 * Fills a page template: literal text is copied, placeholders are replaced by escaped values, and
 * block bodies are repeated. fillPage hands the whole page to filled, which finds blocks with
 * nextBlock, gives the text between them to filledPart and calls itself on a block's body once per
 * record or entry. These functions pass offsets into one unchanged page string, so a script tag
 * opened before a block is still seen from inside it. The output is a separate string, so a
 * placeholder written inside a value is not filled in turn.
 */
#include "sim/server/PageFill.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "sim/server/QueryEngine.h"

namespace sandbox {
namespace {

constexpr std::string_view kEach = "<!--each";
constexpr std::string_view kEnd = "<!--end-->";

// Whether `at` lies in a script block of `page`: after a "<script" with no "</script" since.
bool insideScript(const std::string& page, size_t at) {
  const auto opened = page.rfind("<script", at);
  if (opened == std::string::npos) return false;
  const auto closed = page.rfind("</script", at);
  return closed == std::string::npos || closed < opened;
}

// A single pass over the characters keeps the ampersands it writes from being escaped again. Both
// quote marks are covered, so the text also fits a quoted attribute.
std::string escapedForPage(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Characters that could end a quoted string or the script become \u escapes; the rest of the text,
// multi-byte characters included, stays as it is.
std::string escapedForScript(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, the bytes of multi-byte characters are negative and would count as
    // below 0x20 without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&') {
      char code[7];
      std::snprintf(code, sizeof code, "\\u%04x", byte);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// What placeholders can refer to at one point of the page. It borrows everything it points at;
// record and item are null where there is none.
struct Scope {
  const PageValues& values;
  const Json* record;
  const Json* item;
};

// A value as page text, or nothing when there is none.
std::optional<std::string> pageText(const Json& value, const std::string& ownAddress) {
  // A missing field also arrives here as null, from fieldValue. An empty text is a value, so it
  // does not bring in the fallback.
  if (value.is_null()) return std::nullopt;
  std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  constexpr std::string_view kOwnAddress = "{server}";
  for (auto at = text.find(kOwnAddress); at != std::string::npos;
       at = text.find(kOwnAddress, at + ownAddress.size()))
    text.replace(at, kOwnAddress.size(), ownAddress);
  return text;
}

// The entries of a field: a list's items, or a text's comma-separated parts.
std::vector<Json> entriesOf(const Json& value) {
  std::vector<Json> entries;
  if (value.is_array()) return {value.begin(), value.end()};
  if (!value.is_string()) return entries;
  const std::string& text = value.get_ref<const std::string&>();
  // Empty parts are dropped: "a,,b" gives "a" and "b". After the last part start passes the text's
  // size, which ends the loop.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) entries.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

// What a placeholder ("user:username|店铺", "record:carid", "item") stands for.
std::string valueOf(const std::string& placeholder, const Scope& scope) {
  const auto bar = placeholder.find('|');
  const std::string name = placeholder.substr(0, bar);
  const std::string fallback = bar == std::string::npos ? "" : placeholder.substr(bar + 1);
  // Stays null when the scope lacks the dealer, record or entry asked for, which leads to the
  // fallback.
  const Json* value = nullptr;
  if (name == "item") {
    value = scope.item;
  } else if (name.starts_with("user:") && scope.values.user) {
    value = &fieldValue(*scope.values.user, name.substr(5));
  } else if (name.starts_with("record:") && scope.record) {
    value = &fieldValue(*scope.record, name.substr(7));
  }
  if (!value) return fallback;
  return pageText(*value, scope.values.ownAddress).value_or(fallback);
}

// Whether a placeholder begins at `at`; other braces (a script's) are the page's own.
bool placeholderAt(const std::string& page, size_t at) {
  for (const std::string_view start : {"{user:", "{record:", "{item}"})
    if (page.compare(at, start.size(), start) == 0) return true;
  return false;
}

// The placeholders of page[from, to), each escaped for where it stands in the page.
std::string filledPart(const std::string& page, size_t from, size_t to, const Scope& scope,
                       bool inScript) {
  std::string filled;
  size_t at = from;
  // A missing brace gives npos, which is not below to, so it ends the loop as well.
  for (auto open = page.find('{', at); open < to; open = page.find('{', open + 1)) {
    const auto close = page.find('}', open);
    if (close >= to) break;
    // Since at stays put, the skipped brace is copied along with the text before the next
    // placeholder.
    if (!placeholderAt(page, open)) continue;
    filled.append(page, at, open - at);
    const std::string text = valueOf(page.substr(open + 1, close - open - 1), scope);
    filled += inScript || insideScript(page, open) ? escapedForScript(text) : escapedForPage(text);
    at = close + 1;
    open = close;
  }
  filled.append(page, at, to - at);
  return filled;
}

// One repeated block as offsets into the page. An empty field means a block over the page's
// records, an unset most means no limit.
struct Block {
  size_t open;       // the "<!--each"
  size_t bodyStart;  // after its "-->"
  size_t bodyEnd;    // the matching "<!--end-->"
  std::string field;
  std::optional<size_t> most;
};

// The first block that begins in page[from, to), with the end that matches it.
std::optional<Block> nextBlock(const std::string& page, size_t from, size_t to) {
  const auto open = page.find(kEach, from);
  if (open == std::string::npos || open >= to) return std::nullopt;
  const auto head = page.find("-->", open);
  if (head == std::string::npos) return std::nullopt;
  Block block{open, head + 3, 0, {}, {}};
  char field[128] = {};
  unsigned long most = 0;
  const std::string words = page.substr(open + kEach.size(), head - open - kEach.size());
  // " photos 3" reads two items, field "photos" and most 3; an empty head reads none and leaves
  // the field empty. The width of 127 leaves room for the closing zero.
  const int read = std::sscanf(words.c_str(), " %127s %lu", field, &most);
  if (read >= 1) block.field = field;
  if (read == 2) block.most = most;
  // With one block inside another the depth goes 1, 2, 1, 0, so the outer block gets the second
  // end marker, not the first.
  int depth = 1;
  for (size_t at = block.bodyStart; at < to;) {
    const auto nested = page.find(kEach, at);
    const auto end = page.find(kEnd, at);
    // Without a matching end, filled treats the rest of its range as plain text, markers included.
    if (end == std::string::npos || end >= to) return std::nullopt;
    if (nested < end) {
      ++depth;
      at = nested + kEach.size();
      continue;
    }
    if (--depth == 0) {
      block.bodyEnd = end;
      return block;
    }
    at = end + kEnd.size();
  }
  return std::nullopt;
}

std::string filled(const std::string& page, size_t from, size_t to, const Scope& scope,
                   bool inScript) {
  std::string result;
  size_t at = from;
  while (const auto block = nextBlock(page, at, to)) {
    result += filledPart(page, at, block->open, scope, inScript);
    const bool blockInScript = inScript || insideScript(page, block->open);
    if (block->field.empty()) {
      for (const Json* record : scope.values.records)
        result += filled(page, block->bodyStart, block->bodyEnd, {scope.values, record, nullptr},
                         blockInScript);
    } else if (scope.record) {
      // Kept in a local because the scopes below point at its entries during the recursion. The
      // record stays in scope, so its placeholders work beside {item}.
      const auto entries = entriesOf(fieldValue(*scope.record, block->field));
      for (size_t n = 0; n < entries.size() && (!block->most || n < *block->most); ++n)
        result += filled(page, block->bodyStart, block->bodyEnd,
                         {scope.values, scope.record, &entries[n]}, blockInScript);
    }
    // Reached also when a block over a field has no record in scope: its body is left out of the
    // result.
    at = block->bodyEnd + kEnd.size();
  }
  return result + filledPart(page, at, to, scope, inScript);
}

}  // namespace

std::string fillPage(const std::string& page, const PageValues& values) {
  return filled(page, 0, page.size(), {values, values.record, nullptr}, false);
}

}  // namespace sandbox
