/*
 * Applies taps to a filter option tree and turns the marked tree into titles, chosen nodes and
 * request parameters. The selected flags on the shared nodes are the state that ties the functions
 * together: the selection functions write them on options and on the nodes holding them, and the
 * walks read them. Parameters pass through enumerateGroups(), which separates switches from
 * filters, then enumerateFilter(), which picks the writing rule by type; the _Log functions take
 * the same route with titles. Two functions cut filters down in place, so read parameters before
 * calling them, or use separate copies of the nodes.
 */
#include "app/market/TQFilterItemModelUtil.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"

namespace {

using FilterItems = TQFilterItemModelUtil::FilterItems;

// The reset option is recognised by this title alone, so a node titled otherwise is treated as an
// ordinary option and its value is sent. A node without a title never matches.
constexpr const char* kItemUnlimited = "不限";
constexpr const char* kWholeCountry = "全国";

bool chosen(const TQFilterItemModel& item) { return item.selected != 0; }
bool chosenOption(const TQFilterItemModel& option) {
  return chosen(option) && option.title != kItemUnlimited;
}
bool multipleChoice(long long type) { return type == 2 || type == 4; }

// A missing value removes the entry, as setting nil would.
void put(base::Json& dictionary, const std::optional<std::string>& key,
         const std::optional<std::string>& value) {
  // Without a key nothing is written or removed. Because a missing value erases, a later option
  // without a value also drops what an earlier one stored under the same key.
  if (!key) return;
  if (value)
    dictionary[*key] = *value;
  else
    dictionary.erase(*key);
}

// Every filter of the groups in order, switch groups included (their switches have no children).
template <class Visit>
void forEachFilter(const FilterItems& groups, Visit&& visit) {
  for (const auto& group : groups) {
    // Only null groups are tolerated; the visitors dereference each filter, so the entries inside
    // a group must not be null.
    if (!group) continue;
    for (const auto& filter : group->items) visit(filter);
  }
}

// The options of the flagged sections of a filter that are chosen and not "不限", in order.
template <class Visit>
void forEachChosenOption(const TQFilterItemModel& filter, Visit&& visit) {
  // Looks exactly two levels down, so an option hanging directly under the filter is not visited.
  // A visitor that returns false ends the current section only, and the walk goes on with the next
  // one.
  for (const auto& section : filter.items) {
    if (!chosen(*section)) continue;
    for (const auto& option : section->items) {
      if (chosenOption(*option) && !visit(*option)) break;
    }
  }
}

void enumerateFilter(const TQFilterItemModel& filter, base::Json& params) {
  switch (filter.itemType()) {
    case 1:  // one value; a later section's choice wins
      // Returning false takes the first chosen option of a section. With "1" chosen in the first
      // section and "2" in the second, "1" is written and then replaced by "2".
      forEachChosenOption(filter, [&](const TQFilterItemModel& option) {
        put(params, filter.key, option.value);
        return false;
      });
      break;
    case 5:  // each chosen option under its own key
      forEachChosenOption(filter, [&](const TQFilterItemModel& option) {
        put(params, option.key, option.value);
        return true;
      });
      break;
    case 2: {  // the chosen values joined
      std::string joined;
      forEachChosenOption(filter, [&](const TQFilterItemModel& option) {
        // Chosen values "3" and "5" build "3,5,", and the last comma is removed below. A missing
        // value still takes its place as empty text, so the list keeps one entry for each chosen
        // option.
        joined += option.value.value_or("") + ",";
        return true;
      });
      if (!joined.empty() && filter.key) {
        joined.pop_back();
        params[*filter.key] = joined;
      }
      break;
    }
    case 4:
      TQFilterItemModelUtil::enumerateMultipleSubKeyItem(filter, params);
      break;
    default:  // pickers (0, 7), switches outside a switch group (3) and 6 send nothing here
      break;
  }
}

void enumerateFilter_Log(const TQFilterItemModel& filter, base::Json& texts) {
  if (!filter.title) return;
  const std::string& name = *filter.title;
  switch (filter.itemType()) {
    case 1:
      forEachChosenOption(filter, [&](const TQFilterItemModel& option) {
        put(texts, name, option.title);
        return false;
      });
      break;
    case 5:
      forEachChosenOption(filter, [&](const TQFilterItemModel& option) {
        put(texts, name, option.title);
        return true;
      });
      break;
    case 2: {
      // Titles stay separate array entries here, where the parameter twin joins its values into
      // one text.
      base::Json titles = base::Json::array();
      forEachChosenOption(filter, [&](const TQFilterItemModel& option) {
        titles.push_back(option.title.value_or(""));
        return true;
      });
      if (!titles.empty()) texts[name] = std::move(titles);
      break;
    }
    case 4:
      TQFilterItemModelUtil::enumerateMultipleSubKeyItem_Log(filter, texts);
      break;
    default:
      break;
  }
}

// A group of switches (type 3) gives each switch that is on; any other group each of its filters.
template <class Toggle, class Filter>
void enumerateGroups(const FilterItems& groups, Toggle&& onToggle, Filter&& onFilter) {
  for (const auto& group : groups) {
    if (!group) continue;
    // Switches are the group's direct children and have no sections, so enumerateFilter() would
    // find nothing in them; their own flag decides.
    if (group->itemType() == 3) {
      for (const auto& toggle : group->items) {
        if (chosen(*toggle)) onToggle(*toggle);
      }
      continue;
    }
    for (const auto& filter : group->items) onFilter(*filter);
  }
}

// A filter a picker fills has no options of the definition's to walk.
bool pickerFilter(const TQFilterItemModel& filter) { return filter.itemType() == 0; }

std::shared_ptr<TQFilterItemModel> lastGroupsFirstMatch(
    const FilterItems& groups, const std::function<bool(const TQFilterItemModel&)>& matches) {
  std::shared_ptr<TQFilterItemModel> found;
  for (const auto& group : groups) {
    if (!group) continue;
    auto it = std::find_if(group->items.begin(), group->items.end(),
                           [&](const auto& filter) { return matches(*filter); });
    // Later groups overwrite the result, while find_if stops at the first hit inside a group. With
    // matches at row 2 of the first group and rows 0 and 3 of the third, row 0 of the third is
    // returned.
    if (it != group->items.end()) found = *it;
  }
  return found;
}

}  // namespace

// ---- Selection

void TQFilterItemModelUtil::selectOptionItem(const TQFilterItemModel& option,
                                             TQFilterItemModel& parent, long long selectionType) {
  const bool multiple = multipleChoice(selectionType);
  if (multiple) {
    // `option` is one of the tree's own nodes: what the steps below do to it is seen here.
    if (option.title == kItemUnlimited && !chosen(option)) {
      deselectAllOptionItemsOfModel(parent);
      updateParentSelectionStatusOfItemModel(parent);
      return;
    }
    // A tap on an already chosen "不限" gets here too and ends up chosen again. This call clears it,
    // so for a filter with sections the recursive call sees it unchosen and takes the reset branch
    // above; directly under the parent, the loop sets it back to 1.
    deselectUnlimitedItem(parent);
  }
  for (const auto& child : parent.items) {
    if (child->hasItems()) {
      selectOptionItem(option, *child, selectionType);
    } else if (child->title != option.title) {
      // The flag of the node holding a cleared option is left alone in single choice. A flagged
      // section may therefore hold no chosen option, and readers have to test the options as well.
      if (!multiple) child->selected = 0;
    } else if (multiple && child->selected == 1) {
      child->selected = 0;
      // Provisional, since a sibling may still be chosen. With A and B both on, a tap on A clears
      // A and this flag, and the update after the loop finds B and sets the flag again.
      parent.selected = 0;
    } else {
      child->selected = 1;
      parent.selected = 1;
    }
  }
  if (multiple) updateParentSelectionStatusOfItemModel(parent);
}

void TQFilterItemModelUtil::deselectUnlimitedItem(TQFilterItemModel& node) {
  for (const auto& child : node.items) {
    if (child->title == kItemUnlimited) {
      child->selected = 0;
      // Cleared even when other children are chosen, so a caller has to restore the flag
      // afterwards, as selectOptionItem() does with its final update.
      node.selected = 0;
    }
    if (child->hasItems()) deselectUnlimitedItem(*child);
  }
}

void TQFilterItemModelUtil::deselectAllOptionItemsOfModel(TQFilterItemModel& node) {
  for (const auto& child : node.items) {
    if (child->title == kItemUnlimited) {
      child->selected = 1;
      node.selected = 1;
    } else {
      child->selected = 0;
    }
    // Has to follow the clearing above: the recursion flags the child again when it holds a "不限".
    // In the other order that flag would be lost and the walks would skip the section.
    if (child->hasItems()) deselectAllOptionItemsOfModel(*child);
  }
}

void TQFilterItemModelUtil::updateParentSelectionStatusOfItemModel(TQFilterItemModel& node) {
  for (const auto& child : node.items) {
    // This walk only sets flags. A node without a chosen child keeps whatever flag it had, so any
    // clearing must happen before the call.
    if (child->selected == 1) {
      node.selected = 1;
      return;
    }
    if (child->hasItems()) updateParentSelectionStatusOfItemModel(*child);
  }
}

// ---- What is chosen

void TQFilterItemModelUtil::selectedItemTitleArray(std::vector<std::string>& titles,
                                                   const TQFilterItemModel& node) {
  for (const auto& child : node.items) {
    if (child->hasItems()) {
      selectedItemTitleArray(titles, *child);
      continue;
    }
    const bool placeholder =
        !chosen(node) && (child->title == kItemUnlimited || child->title == kWholeCountry);
    // The title can be dereferenced because a placeholder has just compared equal to one of the
    // two texts.
    if (placeholder) titles.push_back(*child->title);
    if (child->selected == 1) titles.push_back(child->title.value_or(""));
    // Stops this node only; a call further up continues with its next child. Two unflagged
    // sections that each begin with "不限" therefore add that text twice.
    if (placeholder) return;
  }
}

FilterItems TQFilterItemModelUtil::selectedSubItemsOfParentFilterItem(
    const TQFilterItemModel& node) {
  FilterItems leaves;
  enumerateSubItemsOfParentItem(node, leaves);
  return leaves;
}

void TQFilterItemModelUtil::enumerateSubItemsOfParentItem(const TQFilterItemModel& node,
                                                          FilterItems& chosenLeaves) {
  for (const auto& child : node.items) {
    // A flag is required at each level below the start node, whose own flag is not tested. The
    // leaves returned are the tree's own nodes, so changing one changes the tree.
    if (child->selected != 1) continue;
    if (child->hasItems())
      enumerateSubItemsOfParentItem(*child, chosenLeaves);
    else
      chosenLeaves.push_back(child);
  }
}

FilterItems TQFilterItemModelUtil::selectedAllFilterItemsOfFilterArray(const FilterItems& groups) {
  FilterItems leaves;
  forEachFilter(groups, [&](const auto& filter) {
    if (!pickerFilter(*filter)) enumerateSubItemsOfParentItem(*filter, leaves);
  });
  return leaves;
}

FilterItems TQFilterItemModelUtil::selectedFilterItemsLeveledOfFilterArray(
    const FilterItems& groups) {
  FilterItems filters;
  forEachFilter(groups, [&](const auto& filter) {
    if (pickerFilter(*filter)) return;
    auto leaves = selectedSubItemsOfParentFilterItem(*filter);
    if (leaves.empty()) return;
    // The sections are gone after this and the leaves hang directly under the filter.
    // forEachChosenOption() expects sections, so types 1, 2 and 5 would yield no parameters from a
    // filter cut down this way. Filters without a choice were skipped above and keep their
    // sections.
    filter->items = std::move(leaves);
    filters.push_back(filter);
  });
  return filters;
}

std::vector<std::string> TQFilterItemModelUtil::selectedOptionTitlesOfFilterArray(
    const FilterItems& groups) {
  std::vector<std::string> titles;
  forEachFilter(groups, [&](const auto& filter) {
    // Childless filters, such as the switches that forEachFilter() also visits, are left out.
    // Unlike the neighbouring functions this one does not skip type 0, so a brand filter with a
    // chosen child is counted. Only direct children are tested, which makes the sections' flags
    // decisive.
    if (filter->key == "location" || !filter->hasItems()) return;
    if (std::any_of(filter->items.begin(), filter->items.end(),
                    [](const auto& child) { return chosen(*child); }))
      titles.push_back(filter->title.value_or(""));
  });
  return titles;
}

// ---- The filter bars

FilterItems TQFilterItemModelUtil::priceMileageWithSelectedFilterItemsOfFilterArray(
    const FilterItems& groups) {
  FilterItems filters;
  forEachFilter(groups, [&](const auto& filter) {
    if (pickerFilter(*filter)) return;
    FilterItems leaves;
    enumeratePriceAndMileageAndItemsOfParentItem(*filter, leaves);
    // Replaced before the test below, so a filter that is left out of the result loses its
    // children as well. The const on the groups does not prevent this, as it covers the pointers
    // and not the nodes.
    filter->items = std::move(leaves);
    if (filter->hasItems() || filter->key == "priceregion" || filter->key == "mileageregion")
      filters.push_back(filter);
  });
  return filters;
}

// Walks like enumerateSubItemsOfParentItem() but drops "不限", so a filter with only that option
// chosen ends up without children.
void TQFilterItemModelUtil::enumeratePriceAndMileageAndItemsOfParentItem(
    const TQFilterItemModel& node, FilterItems& chosenLeaves) {
  for (const auto& child : node.items) {
    if (child->selected != 1) continue;
    if (child->hasItems())
      enumeratePriceAndMileageAndItemsOfParentItem(*child, chosenLeaves);
    else if (child->title != kItemUnlimited)
      chosenLeaves.push_back(child);
  }
}

// ---- Look-ups

std::shared_ptr<TQFilterItemModel> TQFilterItemModelUtil::brandFilterModelFromFilterArray(
    const FilterItems& groups) {
  return lastGroupsFirstMatch(
      groups, [](const TQFilterItemModel& filter) { return filter.key == "brand"; });
}

// Compares the titles of each group's direct children; sections and options below them are not
// searched.
std::shared_ptr<TQFilterItemModel> TQFilterItemModelUtil::optionModelOfTitle(
    const std::string& title, const FilterItems& groups) {
  return lastGroupsFirstMatch(
      groups, [&](const TQFilterItemModel& filter) { return filter.title == title; });
}

std::shared_ptr<TQFilterItemModel> TQFilterItemModelUtil::filterOptionItemModelFromArray(
    const FilterItems& sections, size_t section, size_t row) {
  // The indexes are unsigned, so a negative number converted on the way in becomes very large and
  // also gives null.
  if (section >= sections.size() || !sections[section]) return nullptr;
  const auto& rows = sections[section]->items;
  return row < rows.size() ? rows[row] : nullptr;
}

// ---- Request parameters

base::Json TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(const FilterItems& groups) {
  base::Json params = base::Json::object();
  enumerateSelectedArray(groups, params);
  return params;
}

// Adds to the params it is given, so entries already there can be overwritten, erased or, for type
// 4, extended. Where filters share a key, the order of the groups decides the result.
void TQFilterItemModelUtil::enumerateSelectedArray(const FilterItems& groups, base::Json& params) {
  enumerateGroups(
      groups, [&](const TQFilterItemModel& toggle) { put(params, toggle.key, toggle.value); },
      [&](const TQFilterItemModel& filter) { enumerateFilter(filter, params); });
}

// Type 4: every chosen option is a parameter of its own key; repeated keys collect their values.
void TQFilterItemModelUtil::enumerateMultipleSubKeyItem(const TQFilterItemModel& node,
                                                        base::Json& params) {
  for (const auto& child : node.items) {
    if (!chosen(*child)) continue;
    // The section's flag was checked just above, so a chosen option under an unflagged section is
    // not sent. Unlike forEachChosenOption(), this accepts options at any depth, including
    // directly under the filter.
    if (child->hasItems()) {
      enumerateMultipleSubKeyItem(*child, params);
    } else if (child->title != kItemUnlimited && child->key) {
      const auto& existing = base::member(params, *child->key);
      const std::string value = child->value.value_or("");
      // Values "1" and "2" under one key give "1" and then "1,2". Text stored by an earlier filter
      // under that key is extended in the same way, while an entry that is not text is replaced.
      params[*child->key] =
          existing.is_string() ? existing.get<std::string>() + "," + value : value;
    }
  }
}

base::Json TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter_Log(
    const FilterItems& groups) {
  base::Json texts = base::Json::object();
  enumerateSelectedArray_Log(groups, texts);
  return texts;
}

void TQFilterItemModelUtil::enumerateSelectedArray_Log(const FilterItems& groups,
                                                       base::Json& texts) {
  // Switches are filed under their key even here, whereas the other filters are filed under their
  // title.
  enumerateGroups(
      groups, [&](const TQFilterItemModel& toggle) { put(texts, toggle.key, toggle.title); },
      [&](const TQFilterItemModel& filter) { enumerateFilter_Log(filter, texts); });
}

// Type 4 in words: every option of a chosen section, chosen or not, and each chosen option that
// hangs directly under the filter; "不限" is not left out here.
void TQFilterItemModelUtil::enumerateMultipleSubKeyItem_Log(const TQFilterItemModel& node,
                                                            base::Json& texts) {
  if (!node.title) return;
  FilterItems named;
  for (const auto& child : node.items) {
    if (!chosen(*child)) continue;
    // Takes the children of a chosen section as they are, one level down, without looking at their
    // flags or at anything below them.
    if (child->hasItems())
      named.insert(named.end(), child->items.begin(), child->items.end());
    else
      named.push_back(child);
  }
  base::Json titles = base::Json::array();
  for (const auto& item : named) {
    if (item->title && !item->title->empty()) titles.push_back(*item->title);
  }
  // With no usable title nothing is written, so an entry already stored under this filter's title
  // survives.
  if (!titles.empty()) texts[*node.title] = std::move(titles);
}
