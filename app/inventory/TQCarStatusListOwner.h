#pragma once
// What a screen that changes one car of an own car list needs of that list: the car leaves the
// list (the list also moves the saved counters), or the list redraws its cars. The status change
// form holds its list weakly through this.

#include <memory>

struct TQCarInfoEditModel;
namespace ui {
class TableView;
}

class TQCarStatusListOwner {
 public:
  virtual ~TQCarStatusListOwner() = default;
  // `operation` is the TQCarOperateType that took the car out of the list's status.
  virtual void removeCarFromList(const std::shared_ptr<TQCarInfoEditModel>& car,
                                 unsigned operation) = 0;
  // The table of the list's cars.
  virtual std::shared_ptr<ui::TableView> listView() const = 0;
};
