#pragma once
// The single upload tile of the sold-car and republish screens: it holds the name of a local
// photo file and, once uploaded, the photo's address, and sends its own upload. After a success
// the local file is deleted. A tap goes to the owner's block; the owner picks, retries or replaces.
//
// States as the grid's tile: 0 idle, 1 uploading, 2 failed, 3 done.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/photos/UploadTileMarks.h"
#include "platform/base/error.h"
#include "platform/ui/view.h"

class APIHelper;
namespace ui {
class Button;
class Control;
class Image;
}  // namespace ui

class TQCarSourceUploadView : public ui::View {
  QV_CLASS(TQCarSourceUploadView, ui::View)

 public:
  using UploadBtnBlock = std::function<void(TQCarSourceUploadView& view, ui::Button& button)>;
  using ProgressBlock = std::function<void(std::int64_t sent, std::int64_t expected)>;
  using SuccessBlock = std::function<void(TQCarSourceUploadView& view)>;
  using FailBlock =
      std::function<void(const std::optional<base::Error>& error, TQCarSourceUploadView& view)>;

  static constexpr const char* kReuploadText = "重新上传";

  static std::shared_ptr<TQCarSourceUploadView> create(const ui::Rect& frame) {
    return ui::makeView<TQCarSourceUploadView>(frame);
  }
  ~TQCarSourceUploadView() override;
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::Button>& btnUpload() const { return btnUpload_; }
  unsigned uploadState() const { return uploadState_; }
  void setUploadState(unsigned state);
  const std::optional<std::string>& strImageLocal() const { return strImageLocal_; }
  void setStrImageLocal(std::optional<std::string> name) { strImageLocal_ = std::move(name); }
  const std::optional<std::string>& strImageUrl() const { return strImageUrl_; }
  void setStrImageUrl(std::optional<std::string> url) { strImageUrl_ = std::move(url); }
  void setUploadBtnBlock(UploadBtnBlock block) { uploadBtnBlock_ = std::move(block); }
  const std::optional<std::string>& placeholderImage() const { return placeholderImage_; }
  void setPlaceholderImage(std::optional<std::string> name);
  const std::optional<std::string>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::optional<std::string> name);
  const std::shared_ptr<APIHelper>& apiUploadImage() const { return apiUploadImage_; }
  const UploadTileMarks& marks() const { return *marks_; }

  // Shows a newly picked photo: no placeholder, no address, state 0 with the look unchanged. A
  // running upload (of the photo shown before) is cancelled, as it is by state 0.
  void reloadUpLoadImage(const std::shared_ptr<ui::Image>& image);
  // Uploads strImageLocal. A running upload is cancelled: its fail block hears -101 while the
  // state stays the new attempt's.
  void uploadImage(ProgressBlock progress, SuccessBlock success, FailBlock fail);
  // The address in its stored form; none while there is none.
  std::optional<std::string> getImageUrl() const;

 private:
  void onClickPhoto(ui::Control& sender);
  void cancelUpload();

  std::shared_ptr<ui::Button> btnUpload_;
  std::unique_ptr<UploadTileMarks> marks_;
  unsigned uploadState_ = 0;
  std::optional<std::string> strImageLocal_;
  std::optional<std::string> strImageUrl_;
  std::optional<std::string> placeholderImage_;
  std::optional<std::string> backgroundImage_;
  UploadBtnBlock uploadBtnBlock_;
  std::shared_ptr<APIHelper> apiUploadImage_;
  unsigned attempt_ = 0;
};
