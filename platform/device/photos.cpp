/*
 * Builds an asset's library address from its identifier and the upper-cased extension of its path.
 */
#include "platform/device/photos.h"

#include <algorithm>
#include <filesystem>

namespace device {

std::string assetURL(const PhotoAsset& asset) {
  if (asset.identifier.empty()) return {};
  std::string extension = std::filesystem::path(asset.path).extension().string();
  // substr(1) drops the leading dot, so "a/b.png" ends in "asset.PNG?id=…&ext=PNG".
  extension = extension.empty() ? "JPG" : extension.substr(1);
  std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
  return "assets-library://asset/asset." + extension + "?id=" + asset.identifier +
         "&ext=" + extension;
}

}  // namespace device
