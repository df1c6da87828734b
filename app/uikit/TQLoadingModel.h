/*
 * Keeps a changeable record that TQLoadingView finds by its status and whose title and picture it
 * overwrites in place.
 */
#pragma once
// One row of TQLoadingView's table of states: the status and the picture and text it shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/object.h"

namespace ui {
class Image;
}

class TQLoadingModel : public base::Object {
  QV_CLASS(TQLoadingModel, base::Object)

 public:
  static std::shared_ptr<TQLoadingModel> create(uint64_t status, std::optional<std::string> title,
                                                std::shared_ptr<ui::Image> image);

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::shared_ptr<ui::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<ui::Image> image) { image_ = std::move(image); }
  uint64_t status() const { return status_; }
  void setStatus(uint64_t status) { status_ = status; }

 private:
  // No value means no title, which differs from an empty string.
  std::optional<std::string> title_;
  // Null for a state without a picture, such as the no-result row.
  std::shared_ptr<ui::Image> image_;
  // The lookup key; of two rows with the same status, the first is used.
  uint64_t status_ = 0;
};
