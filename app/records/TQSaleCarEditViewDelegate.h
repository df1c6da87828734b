#pragma once
// How the sale-car edit form tells the screen that opened it what became of the car: the own-car
// lists and the car-detail screen adopt it, and the form, opened by class name, holds its
// delegate weakly (screen_arguments::delegate<TQSaleCarEditViewDelegate>(form, "delegate")).
// Every operation is optional: a delegate that has nothing to do leaves it alone.

#include <memory>

struct TQCarInfoEditModel;

class TQSaleCarEditViewDelegate {
 public:
  virtual ~TQSaleCarEditViewDelegate() = default;
  // The car as the server took it, after a successful submit.
  virtual void releaseCarFinish(std::shared_ptr<TQCarInfoEditModel> /*car*/) {}
  // The car as edited, when the form is left without a submit.
  virtual void releaseCarClose(std::shared_ptr<TQCarInfoEditModel> /*car*/) {}
  virtual void reloadView() {}
};
