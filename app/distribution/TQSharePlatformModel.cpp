/*
 * Reads a platform's four share texts from JSON and fills its gaps from another model, with an
 * empty string standing for a missing text in both steps.
 */
#include "app/distribution/TQSharePlatformModel.h"

QV_REGISTER_CLASS(TQSharePlatformModel)

namespace {

// A missing key and a value of another type, such as a number or null, both give an empty string.
std::string shareTextOf(const base::Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void fillEmpty(std::string& field, const std::string& other) {
  // A title "A" stays whatever the other holds; an empty one becomes the other's "B".
  if (field.empty()) field = other;
}

}  // namespace

std::shared_ptr<TQSharePlatformModel> TQSharePlatformModel::initWithJson(const base::Json& json) {
  auto model = std::make_shared<TQSharePlatformModel>();
  if (!json.is_object()) return model;
  model->title = shareTextOf(json, "title");
  model->content = shareTextOf(json, "content");
  model->imageURL = shareTextOf(json, "imageurl");
  model->shareURL = shareTextOf(json, "url");
  return model;
}

void TQSharePlatformModel::updateNullModel(const TQSharePlatformModel& other) {
  fillEmpty(title, other.title);
  fillEmpty(content, other.content);
  fillEmpty(imageURL, other.imageURL);
  fillEmpty(shareURL, other.shareURL);
}
