#pragma once
// The native sale-car form and the photo check screen that hosts it use each other across the
// subsystems' order: the screen makes the form by class name ("TQSaleCarView") and drives it
// through `TQSaleCarViewProtocol`; the form reads the screen through its weak `checkView`
// (`TQSaleCarCheckView`) and answers through `TQSaleCarViewDelegate`.
//
//   auto form = std::dynamic_pointer_cast<TQSaleCarViewProtocol>(
//       base::ClassRegistry::create("TQSaleCarView"));
//   form->setCheckView(self());
//   form->setMCarInfo(car);  // the form edits a copy, read back as mCarInfoEdit()

#include <memory>

#include "platform/base/json_fwd.h"

namespace base {
class Object;
}
struct TQCarInfoEditModel;

// What the form reads of the check screen.
class TQSaleCarCheckView {
 public:
  virtual ~TQSaleCarCheckView() = default;
  // Works the completeness out again from the form's model.
  virtual void resetModelProress() = 0;
  virtual bool isUploading() const = 0;
  // The price-area answer's `result`; null when there was none.
  virtual const base::Json& priceDic() const = 0;
  // The screen the publish flow was opened from; closing it leaves the flow.
  virtual std::shared_ptr<base::Object> preView() const = 0;
};

// The form's side. The form is a view made by class name; its frame is set by the host.
class TQSaleCarViewProtocol {
 public:
  virtual ~TQSaleCarViewProtocol() = default;
  // Held weakly.
  virtual void setCheckView(std::weak_ptr<TQSaleCarCheckView> checkView) = 0;
  // Builds, or builds again, the form's contents.
  virtual void initView() = 0;
  // Takes the car; the form keeps a copy as its edit model and asks the screen for
  // `resetModelProress`.
  virtual void setMCarInfo(std::shared_ptr<TQCarInfoEditModel> car) = 0;
  virtual std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit() const = 0;
};

// What the form tells its host; every operation is optional.
class TQSaleCarViewDelegate {
 public:
  virtual ~TQSaleCarViewDelegate() = default;
  virtual void releaseCarFinish(std::shared_ptr<TQCarInfoEditModel> /*car*/) {}
  virtual void releaseCarClose() {}
  virtual void reloadView() {}
  virtual void backTopView() {}
};
