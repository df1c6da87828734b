#include "app/uikit/ImageUtil.h"

#include "platform/base/bundle.h"
#include "platform/device/services.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

namespace {

constexpr double kShortScreenHeight = 480;

bool removeSuffix(std::string& text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.erase(text.size() - suffix.size());
  return true;
}

void eraseAll(std::string& text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) {
    text.erase(at, part.size());
  }
}

}  // namespace

std::shared_ptr<ui::Image> ImageUtil::imageAutoNamed(const std::string& name) {
  if (device::Services::profile().idiom != device::UserInterfaceIdiom::Phone) {
    return ui::Image::named(name);
  }
  if (ui::Screen::main().bounds().height() > kShortScreenHeight) {
    return ui::Image::named(autoRenameImageName(name));
  }
  return ui::Image::named(name);
}

std::string ImageUtil::autoRenameImageName(const std::string& name) {
  std::string tall = name;
  bool jpg = false;
  if (!removeSuffix(tall, ".png")) jpg = removeSuffix(tall, ".jpg");
  if (const auto at = tall.find("@2x"); at != std::string::npos) {
    tall.insert(at, "-568h");
  } else {
    tall += "-568h@2x";
  }
  if (!base::Bundle::mainBundle().pathForResource(tall, jpg ? "jpg" : "png")) return name;
  if (jpg) return tall + ".jpg";
  // The image loader adds the scale suffix itself.
  eraseAll(tall, "@2x");
  return tall;
}
