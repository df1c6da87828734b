#pragma once
// Sections and sorting of names as the phone's indexed collation gives them for a Chinese locale:
// the sections "A" to "Z" and "#"; a name belongs to the section of its first letter, a Chinese
// name to that of its first character's pinyin; names sort by their pinyin.

#include <string>
#include <string_view>
#include <vector>

namespace device {

class IndexedCollation {
 public:
  static const IndexedCollation& current();

  const std::vector<std::string>& sectionTitles() const { return titles_; }
  const std::vector<std::string>& sectionIndexTitles() const { return titles_; }
  // The section of `name`; names that begin with no letter (and empty names) go to "#", the last.
  size_t sectionForName(std::string_view name) const;
  size_t sectionForSectionIndexTitle(size_t index) const { return index; }
  // The key names sort by: lowercase pinyin ("张三" → "zhang san").
  std::string sortKey(std::string_view name) const;
  // Orders two names by sort key, then by their text.
  bool less(std::string_view a, std::string_view b) const;

 private:
  IndexedCollation();
  std::vector<std::string> titles_;
};

}  // namespace device
