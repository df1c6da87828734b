#pragma once
// The object type of base::Json: members in insertion order, like nlohmann::ordered_map, but with
// a hash index once an object has more than a few members, so that finding or adding a member
// does not walk the object. Objects from outside (server answers, page messages, the query of an
// app link) may carry tens of thousands of members; a walk per member made reading them quadratic.
//
// It offers what nlohmann::basic_json asks of its object type and nothing that could change a
// member's name behind the index's back.

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

// A keyed hash of member names. The key is drawn at random once per process, so a sender cannot
// pick names that all land in one slot and turn the index back into a walk.
std::uint64_t memberNameHash(std::string_view name);

template <class Key, class T, class IgnoredLess, class Allocator>
class JsonObjectMap : private std::vector<std::pair<const Key, T>, Allocator> {
  using Container = std::vector<std::pair<const Key, T>, Allocator>;

 public:
  using key_type = Key;
  using mapped_type = T;
  using value_type = typename Container::value_type;
  using size_type = typename Container::size_type;
  using difference_type = typename Container::difference_type;
  using allocator_type = Allocator;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using reference = typename Container::reference;
  using const_reference = typename Container::const_reference;
  using key_compare = std::equal_to<>;

  JsonObjectMap() = default;
  explicit JsonObjectMap(const Allocator& allocator) : Container(allocator) {}
  template <class InputIt>
  JsonObjectMap(InputIt first, InputIt last, const Allocator& allocator = Allocator())
      : Container(allocator) {
    insert(first, last);
  }
  JsonObjectMap(std::initializer_list<value_type> members,
                const Allocator& allocator = Allocator())
      : Container(allocator) {
    insert(members.begin(), members.end());
  }

  using Container::begin;
  using Container::cbegin;
  using Container::cend;
  using Container::crbegin;
  using Container::crend;
  using Container::empty;
  using Container::end;
  using Container::max_size;
  using Container::rbegin;
  using Container::rend;
  using Container::size;

  template <class K>
  iterator find(const K& key) {
    return begin() + static_cast<difference_type>(positionOf(key));
  }
  template <class K>
  const_iterator find(const K& key) const {
    return begin() + static_cast<difference_type>(positionOf(key));
  }
  template <class K>
  size_type count(const K& key) const {
    return positionOf(key) == size() ? 0 : 1;
  }
  template <class K>
  bool contains(const K& key) const {
    return count(key) != 0;
  }

  template <class K>
  T& at(const K& key) {
    return const_cast<T&>(std::as_const(*this).at(key));
  }
  template <class K>
  const T& at(const K& key) const {
    size_type position = positionOf(key);
    if (position == size()) throw std::out_of_range("key not found");
    return Container::operator[](position).second;
  }

  template <class K>
  T& operator[](K&& key) {
    return emplace(std::forward<K>(key), T()).first->second;
  }
  template <class K>
  const T& operator[](const K& key) const {
    return at(key);
  }

  // Adds the member unless one of that name is there; either way answers where it is.
  template <class K>
  std::pair<iterator, bool> emplace(K&& key, T&& value) {
    size_type position = positionOf(key);
    if (position != size()) return {begin() + static_cast<difference_type>(position), false};
    Container::emplace_back(std::forward<K>(key), std::move(value));
    indexLast();
    return {std::prev(end()), true};
  }
  std::pair<iterator, bool> insert(value_type&& member) {
    return emplace(member.first, std::move(member.second));
  }
  std::pair<iterator, bool> insert(const value_type& member) {
    return emplace(member.first, T(member.second));
  }
  template <class InputIt,
            class = std::enable_if_t<std::is_convertible_v<
                typename std::iterator_traits<InputIt>::iterator_category, std::input_iterator_tag>>>
  void insert(InputIt first, InputIt last) {
    for (; first != last; ++first) emplace(first->first, T(first->second));
  }

  template <class K, class = std::enable_if_t<!std::is_convertible_v<const K&, const_iterator>>>
  size_type erase(const K& key) {
    size_type position = positionOf(key);
    if (position == size()) return 0;
    erase(begin() + static_cast<difference_type>(position));
    return 1;
  }
  iterator erase(const_iterator position) { return erase(position, std::next(position)); }
  iterator erase(const_iterator first, const_iterator last) {
    auto offset = first - cbegin();
    auto removed = last - first;
    if (removed == 0) return begin() + offset;
    // The names are const, so members after the gap are rebuilt in place rather than assigned.
    for (auto it = begin() + offset; it + removed != end(); ++it) {
      it->~value_type();
      new (std::addressof(*it)) value_type(std::move(*(it + removed)));
    }
    Container::resize(size() - static_cast<size_type>(removed));
    rebuildIndex();
    return begin() + offset;
  }
  void clear() noexcept {
    Container::clear();
    slots_.clear();
  }

  // Members compare in order, as nlohmann's ordered objects do.
  friend bool operator==(const JsonObjectMap& a, const JsonObjectMap& b) {
    return a.members() == b.members();
  }
  friend auto operator<=>(const JsonObjectMap& a, const JsonObjectMap& b) {
    return a.members() <=> b.members();
  }
  friend bool operator<(const JsonObjectMap& a, const JsonObjectMap& b) {
    return a.members() < b.members();
  }

 private:
  // Below this many members a walk is as quick as hashing, and small objects are most of them.
  static constexpr size_type kIndexedFrom = 16;

  const Container& members() const { return *this; }
  std::string_view nameAt(size_type position) const {
    return Container::operator[](position).first;
  }

  // Where the member named `key` is; size() when there is none. The lookup itself takes a plain
  // name, so that it is compiled once with the object type (json_instances.h) whatever key type
  // the caller holds.
  template <class K>
  size_type positionOf(const K& key) const {
    return positionOfName(std::string_view(key));
  }
  size_type positionOfName(std::string_view name) const {
    if (slots_.empty()) {
      for (size_type i = 0; i < size(); ++i)
        if (nameAt(i) == name) return i;
      return size();
    }
    std::size_t mask = slots_.size() - 1;
    for (std::size_t s = memberNameHash(name) & mask;; s = (s + 1) & mask) {
      std::uint32_t entry = slots_[s];
      if (entry == 0) return size();
      if (nameAt(entry - 1) == name) return entry - 1;
    }
  }

  void indexLast() {
    if (slots_.empty() ? size() >= kIndexedFrom : size() * 2 > slots_.size())
      rebuildIndex();
    else if (!slots_.empty())
      place(size() - 1);
  }
  void rebuildIndex() {
    slots_.clear();
    if (size() < kIndexedFrom) return;
    // A quarter full after a rebuild, half full at the next: each rebuild is paid for by as many
    // additions as it hashes again.
    slots_.assign(std::bit_ceil(size() * 4), 0);
    for (size_type i = 0; i < size(); ++i) place(i);
  }
  void place(size_type position) {
    std::size_t mask = slots_.size() - 1;
    std::size_t s = memberNameHash(nameAt(position)) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(position + 1);
  }

  // Open addressing over the members' positions plus one; 0 marks an empty slot. Empty while
  // the object is small.
  std::vector<std::uint32_t> slots_;
};

}  // namespace base
