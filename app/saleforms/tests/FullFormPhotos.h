#pragma once
// Photos for the full form's check screen and their upload, for the tests that send the car: the
// n-th photo uploaded comes back as "http://img/n".
//
//   Phone phone;
//   phone.photos = fullformphotos::photos(3);
//   SaleCarFormStage screen(phone);
//   fullformphotos::upload(screen);

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/photos/PhotoEntry.h"
#include "app/saleforms/tests/SaleCarFormStage.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"

namespace fullformphotos {

inline constexpr const char* kUploadPath = "/wdx/v1/uploadimage.ashx";

inline std::shared_ptr<ui::Image> picture(int width) {
  ui::Bitmap bitmap(width, 30);
  bitmap.fill({40, 120, 200, 255});
  return ui::Image::create(std::move(bitmap));
}

inline PhotoEntries photos(int count) {
  PhotoEntries entries;
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_shared<PhotoEntry>();
    entry->originalImage = picture(40 + i);
    entries.push_back(entry);
  }
  return entries;
}

// Waits for the screen's photos to be placed, then uploads them in its pass.
inline void upload(saleformtest::SaleCarFormStage& screen, long count) {
  ASSERT_TRUE(qvtest::runUntil([&] { return screen.check->photoCount() == count; }));
  auto answered = std::make_shared<int>(0);
  screen.server.on("POST", kUploadPath, [answered](const qvtest::ReceivedRequest&) {
    return qvtest::Reply::json(R"({"returncode":0,"message":"","result":{"img":"http://img/)" +
                               std::to_string(++*answered) + R"("}})");
  });
  screen.check->onClickUploadButton();
  ASSERT_TRUE(qvtest::runUntil([&] { return !screen.check->isUploading(); }));
}

}  // namespace fullformphotos
