#pragma once
// The application's image operations. Loading by name picks the tall-phone variant ("-568h") where
// the resources hold one.

#include <memory>
#include <string>

namespace ui {
class Image;
}

class ImageUtil {
 public:
  // On a tablet or a screen at most 480 points high the image of that name, else the image named
  // by autoRenameImageName.
  static std::shared_ptr<ui::Image> imageAutoNamed(const std::string& name);
  // "name" → "name-568h" when "name-568h@2x.png" is a resource (a JPG keeps "-568h@2x.jpg");
  // otherwise the name unchanged.
  static std::string autoRenameImageName(const std::string& name);
};
