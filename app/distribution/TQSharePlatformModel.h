#pragma once
// One platform's texts of a web page's share data ("title", "content", "imageurl", "url"); each
// may be empty.

#include <memory>
#include <string>

#include "platform/base/object.h"
#include "platform/base/value.h"

class TQSharePlatformModel : public base::Object {
  QV_CLASS(TQSharePlatformModel, base::Object)

 public:
  // Fields that are not texts stay empty.
  static std::shared_ptr<TQSharePlatformModel> initWithJson(const base::Json& json);

  // Each empty field takes `other`'s.
  void updateNullModel(const TQSharePlatformModel& other);

  std::string title;
  std::string content;
  std::string imageURL;
  std::string shareURL;
};
