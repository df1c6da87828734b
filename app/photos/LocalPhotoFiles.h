#pragma once
// The photos the application keeps before they are uploaded: JPEG files (quality 0.9 unless the
// caller asks for another) in the cache's "Image" folder, named "local" + the milliseconds since
// 1970 + ".jpg". Every photo path names its files here, so that two photos stored within one
// millisecond (parallel intakes, a clock that stands still or steps back) never share a name and
// one never overwrites the other.
//
//   auto name = LocalPhotoFiles::save(photo, true);  // short edge at most 1200 pixels
//   auto image = LocalPhotoFiles::image(*name);

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

class LocalPhotoFiles {
 public:
  static constexpr double kEdgeLimit = 1200;
  static constexpr double kJpegQuality = 0.9;

  // A name no file of the folder has and no earlier call handed out: the current millisecond's,
  // or the next free number after it. Safe from any thread.
  static std::string newFileName();
  // Whether `name` is a local photo's name (it begins with "local"), not a path or an address.
  static bool isLocalName(const std::string& name);

  // Scales the photo so that its short edge (or its long edge) is at most 1200 pixels, encodes
  // it at `quality` and writes it under a new name; the name, or none when it cannot be encoded
  // or written.
  static std::optional<std::string> save(const std::shared_ptr<ui::Image>& image,
                                         bool limitShortEdge, double quality = kJpegQuality);
  // The same, with the scaled picture the file was encoded from: what shows of the photo
  // without reading the file back.
  struct Saved {
    std::string name;
    std::shared_ptr<ui::Image> picture;
  };
  static std::optional<Saved> saveKeepingPicture(const std::shared_ptr<ui::Image>& image,
                                                 bool limitShortEdge,
                                                 double quality = kJpegQuality);

  // The photo of a local name, or of a full path of a file in the "Image" folder; nullptr for a
  // missing file and for a path anywhere else (a draft's text must not open arbitrary files).
  static std::shared_ptr<ui::Image> image(const std::string& nameOrPath);
};
