#pragma once
// How the web publishing form tells the photo step that opened it that a resumed draft was
// published. The form, opened by class name, holds it weakly
// (screen_arguments::delegate<TQSalesCarInfoSubmitControllerDelegate>(form, "releaseCarDelegate")).

#include <memory>

class TQSalesCarInfoSubmitController;
struct TQCarInfoEditModel;

class TQSalesCarInfoSubmitControllerDelegate {
 public:
  virtual ~TQSalesCarInfoSubmitControllerDelegate() = default;
  // Told before the sync screen opens; `car` is the form's (and the photo step's) model.
  virtual void salesCarInfoSubmitController(TQSalesCarInfoSubmitController& form,
                                            std::shared_ptr<TQCarInfoEditModel> car) = 0;
};
