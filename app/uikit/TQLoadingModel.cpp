/*
 * Fills a new row from its three values; the title may be absent and the picture null, and both
 * are moved in.
 */
#include "app/uikit/TQLoadingModel.h"

QV_REGISTER_CLASS(TQLoadingModel)

std::shared_ptr<TQLoadingModel> TQLoadingModel::create(uint64_t status,
                                                       std::optional<std::string> title,
                                                       std::shared_ptr<ui::Image> image) {
  auto model = std::make_shared<TQLoadingModel>();
  model->status_ = status;
  model->title_ = std::move(title);
  model->image_ = std::move(image);
  return model;
}
