// An address book of 2,000 contacts read into the picker's entries (each number cleaned and
// tested, off the main loop) and put into the collation's sorted sections (on it), against the
// collation sorting the same names alone: the ratios are what the picker adds to the sort any
// alphabetical list pays.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shop/TQContactsMultiPickerView.h"
#include "platform/base/locale.h"
#include "platform/device/contacts.h"
#include "platform/device/indexed_collation.h"

namespace {

constexpr int kContacts = 2000;

const std::vector<device::Contact>& addressBook() {
  static const std::vector<device::Contact> contacts = [] {
    base::setCurrentLocale("zh_CN");
    const char* families[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
    const char* givens[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇", "艳"};
    const char* latin[] = {"Anna", "Bob", "Chris", "Diana", "Eve", "Frank", "Grace", "Henry"};
    std::vector<device::Contact> book;
    for (int i = 0; i < kContacts; ++i) {
      device::Contact contact;
      if (i % 5 == 0) {
        contact.givenName = std::string(latin[i % 8]) + std::to_string(i);
      } else {
        contact.familyName = families[i % 10];
        contact.givenName = std::string(givens[i % 11]) + givens[(i / 11) % 11];
      }
      // Mostly a landline first, then a mobile written with the country prefix and separators.
      if (i % 3 != 0) contact.phoneNumbers.push_back({"home", "010-6234" + std::to_string(1000 + i)});
      contact.phoneNumbers.push_back(
          {"mobile", "+86 138-" + std::to_string(1000 + i % 9000) + "-" + std::to_string(2000 + i)});
      book.push_back(std::move(contact));
    }
    return book;
  }();
  return contacts;
}

// Off the main loop: the contacts read into entries.
void BM_ContactsRead(benchmark::State& state) {
  const auto& book = addressBook();
  for (auto _ : state) benchmark::DoNotOptimize(TQContactsMultiPickerView::entriesOf(book));
  state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_ContactsRead)->Unit(benchmark::kMillisecond);

// On the main loop: the entries into the collation's sorted sections.
void BM_ContactsSectioned(benchmark::State& state) {
  const auto entries = TQContactsMultiPickerView::entriesOf(addressBook());
  for (auto _ : state) benchmark::DoNotOptimize(TQContactsMultiPickerView::sectioned(entries));
  state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_ContactsSectioned)->Unit(benchmark::kMillisecond);

// The names alone, each given its collation key once and sorted by it.
void BM_ContactNamesSortedAlone(benchmark::State& state) {
  std::vector<std::string> names;
  for (const auto& contact : addressBook()) names.push_back(device::fullName(contact));
  const auto& collation = device::IndexedCollation::current();
  for (auto _ : state) {
    std::vector<std::pair<std::string, const std::string*>> keyed;
    keyed.reserve(names.size());
    for (const auto& name : names) keyed.emplace_back(collation.sortKey(name), &name);
    std::sort(keyed.begin(), keyed.end());
    benchmark::DoNotOptimize(keyed);
  }
  state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_ContactNamesSortedAlone)->Unit(benchmark::kMillisecond);

}  // namespace
