/*
 * Reduces a name to a lowercase pinyin key, from which both its section and its place in the order
 * are read.
 */
#include "platform/device/indexed_collation.h"

#include <cctype>

#include "platform/base/text.h"

namespace device {

const IndexedCollation& IndexedCollation::current() {
  static const IndexedCollation collation;
  return collation;
}

IndexedCollation::IndexedCollation() {
  for (char letter = 'A'; letter <= 'Z'; ++letter) titles_.emplace_back(1, letter);
  titles_.emplace_back("#");
}

std::string IndexedCollation::sortKey(std::string_view name) const {
  std::string key = base::pinyin(base::trimWhitespace(name));
  // A negative char passed to tolower is undefined behaviour, so bytes above 127 go in as
  // unsigned.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

size_t IndexedCollation::sectionForName(std::string_view name) const {
  std::string key = sortKey(name);
  // 'a' gives 0 and 'z' gives 25; the last title, "#", sits at 26.
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') return static_cast<size_t>(key[0] - 'a');
  return titles_.size() - 1;
}

bool IndexedCollation::less(std::string_view a, std::string_view b) const {
  std::string keyA = sortKey(a);
  std::string keyB = sortKey(b);
  return keyA != keyB ? keyA < keyB : a < b;
}

}  // namespace device
