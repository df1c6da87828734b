#pragma once
// How the filter-history list tells the filter screen that opened it which stored entry was
// tapped. The list belongs to car buying and the screen to the market, which opens the list by
// class name and hands itself over as the list's delegate
// (screen_arguments::delegate<TQMultiFilterHistoryListViewDelegate>(list, "delegate")).

namespace base {
class Object;
}

class TQMultiFilterHistoryListViewDelegate {
 public:
  virtual ~TQMultiFilterHistoryListViewDelegate() = default;
  // `row`: the entry's position in both stored history lists.
  virtual void multiFilterHistoryListView(base::Object& listView, int row) = 0;
};
