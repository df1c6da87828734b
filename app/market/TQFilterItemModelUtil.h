#pragma once
// What the market does with a filter option tree: the selection rules with "不限", the texts a row
// or bar item shows, the chosen options, the cut-down tree of the filter bars, look-ups, and the
// request parameters of a selection (with a twin that gives the texts of statistics events).
//
// Levels: a filter array holds groups; a group of type 3 holds switches, any other holds filters
// (the rows of a filter screen); a filter holds sections, a section options. The location and
// brand filters (type 0) hold the pickers' nodes directly. Everything works on the caller's
// nodes in place; options are matched by title, so alike titles are chosen together.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"

struct TQFilterItemModel;

struct TQFilterItemModelUtil {
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;

  // ---- Selection
  // A tap on `option` of the filter `parent` whose type is `selectionType`. Multiple choice (2, 4)
  // toggles every option of that title and clears "不限", and a tap on an unchosen "不限" resets
  // the filter; single choice chooses every option of that title and clears the others.
  static void selectOptionItem(const TQFilterItemModel& option, TQFilterItemModel& parent,
                               long long selectionType);
  // Clears every "不限" under the node, and the flag of each node holding one.
  static void deselectUnlimitedItem(TQFilterItemModel& node);
  // Chooses every "不限" under the node (flagging its holder) and clears every other node.
  static void deselectAllOptionItemsOfModel(TQFilterItemModel& node);
  // Flags the node when a child is chosen; walks the children before the first chosen one.
  static void updateParentSelectionStatusOfItemModel(TQFilterItemModel& node);

  // ---- What is chosen
  // Appends the titles to show for the node: chosen options, else the first "不限" or "全国".
  static void selectedItemTitleArray(std::vector<std::string>& titles,
                                     const TQFilterItemModel& node);
  // The chosen leaves under the node, descending only through chosen nodes ("不限" included).
  static FilterItems selectedSubItemsOfParentFilterItem(const TQFilterItemModel& node);
  static void enumerateSubItemsOfParentItem(const TQFilterItemModel& node, FilterItems& chosen);
  // The chosen leaves of every filter but the pickers.
  static FilterItems selectedAllFilterItemsOfFilterArray(const FilterItems& groups);
  // The filters but the pickers that hold a choice, each cut down in place to its chosen leaves.
  static FilterItems selectedFilterItemsLeveledOfFilterArray(const FilterItems& groups);
  // The titles of the filters, location aside, that have a chosen child.
  static std::vector<std::string> selectedOptionTitlesOfFilterArray(const FilterItems& groups);

  // ---- The filter bars
  // The filters but the pickers, cut down in place to their chosen options other than "不限";
  // price and mileage always, without children when nothing is chosen; the others only with a
  // choice. Changes the groups it is given: pass a copy of your own.
  static FilterItems priceMileageWithSelectedFilterItemsOfFilterArray(const FilterItems& groups);
  static void enumeratePriceAndMileageAndItemsOfParentItem(const TQFilterItemModel& node,
                                                           FilterItems& chosen);

  // ---- Look-ups (a match in a later group wins; null for none)
  static std::shared_ptr<TQFilterItemModel> brandFilterModelFromFilterArray(
      const FilterItems& groups);
  static std::shared_ptr<TQFilterItemModel> optionModelOfTitle(const std::string& title,
                                                               const FilterItems& groups);
  // The node at `row` among the children of the element at `section`; null outside the lists.
  static std::shared_ptr<TQFilterItemModel> filterOptionItemModelFromArray(
      const FilterItems& sections, size_t section, size_t row);

  // ---- Request parameters
  // The request parameters of the chosen options of the groups: parameter name to value text,
  // several values of one parameter joined with ",". A group of switches (type 3) sends each
  // switch that is on; otherwise each filter writes by its own type (see the .cpp). Location and
  // brand (type 0) write nothing: their parameters come from the area and the chosen car.
  static base::Json dictionaryFilterResultModelFromFilter(const FilterItems& groups);
  static void enumerateSelectedArray(const FilterItems& groups, base::Json& params);
  static void enumerateMultipleSubKeyItem(const TQFilterItemModel& node, base::Json& params);
  // The same conditions for statistics events: titles instead of values, filters by their title.
  static base::Json dictionaryFilterResultModelFromFilter_Log(const FilterItems& groups);
  static void enumerateSelectedArray_Log(const FilterItems& groups, base::Json& texts);
  static void enumerateMultipleSubKeyItem_Log(const TQFilterItemModel& node, base::Json& texts);
};
