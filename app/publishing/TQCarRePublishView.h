#pragma once
// The republish form inside its screen: the explanation, the price row, the VIN row (only for a
// car without a VIN on file), the driving-licence tile (only without a licence photo on file) and
// the VIN-plate photo tile. Every user action goes to its delegate, the screen.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

class TQCarRePublishView;
class TQCarSourceUploadView;
struct TQCarInfoEditModel;
namespace ui {
class Image;
class Label;
}  // namespace ui

class TQCarRePublishViewDelegate {
 public:
  virtual ~TQCarRePublishViewDelegate() = default;
  virtual bool carRePublishViewShouldChangeCharacters(TQCarRePublishView& view,
                                                      ui::TextField& field, ui::Range range,
                                                      const std::string& replacement) = 0;
  virtual void carRePublishViewDidEndEditing(TQCarRePublishView& view, ui::TextField& field) = 0;
  virtual void carRePublishViewDidSelectUploadView(TQCarRePublishView& view,
                                                   TQCarSourceUploadView& tile) = 0;
  virtual void carRePublishViewDidSelectUploadLicenseView(TQCarRePublishView& view,
                                                          TQCarSourceUploadView& tile) = 0;
};

class TQCarRePublishView : public ui::View, public ui::TextFieldDelegate {
  QV_CLASS(TQCarRePublishView, ui::View)

 public:
  static constexpr int kPriceTag = 2000;
  static constexpr int kVinTag = 2001;
  static constexpr size_t kVinLength = 17;
  static constexpr const char* kPhotoPlaceholder = "carsource_republish_uploadimage";
  static constexpr const char* kLicensePlaceholder = "carsource_republish_uploaddrivinglicense";

  static std::shared_ptr<TQCarRePublishView> create(const ui::Rect& frame,
                                                    std::shared_ptr<TQCarInfoEditModel> car);

  std::shared_ptr<TQCarRePublishViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQCarRePublishViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::TextField>& priceField() const { return priceField_; }
  // Null when the car has a VIN on file.
  const std::shared_ptr<ui::TextField>& vinField() const { return vinField_; }
  // Null when the car has a licence photo on file.
  const std::shared_ptr<TQCarSourceUploadView>& vUploadDriverlicense() const {
    return vUploadDriverlicense_;
  }
  const std::shared_ptr<TQCarSourceUploadView>& vUploadPhoto() const { return vUploadPhoto_; }

  // The uploaded addresses; none while a tile is missing or holds no uploaded photo.
  std::optional<std::string> getPhotosUrl() const;
  std::optional<std::string> getLicenseImageUrl() const;
  // Whether the licence tile shows a photo rather than its placeholder.
  bool canChangeLicenseImage() const;
  // Show a new photo in the tile (its previous local file removed) and answer the tile.
  std::shared_ptr<TQCarSourceUploadView> addLicensePhoto(const std::shared_ptr<ui::Image>& image);
  std::shared_ptr<TQCarSourceUploadView> addUploadPhoto(const std::shared_ptr<ui::Image>& image);
  void deleteLicense();
  void deletePhoto();

  // ASCII letters upper-cased, as the VIN field shows them.
  static std::string upperCased(std::string text);

  std::optional<bool> textFieldShouldChangeCharactersInRange(
      ui::TextField& field, ui::Range range, const std::string& replacement) override;
  void textFieldDidEndEditing(ui::TextField& field) override;

 private:
  void createSubViews();
  // A titled row of the white box at `y`; answers the line under it.
  std::shared_ptr<ui::TextField> createRow(ui::View& box, double y, const std::string& title,
                                           double fieldRight);
  std::shared_ptr<TQCarSourceUploadView> createUploadView(ui::View& box, double y,
                                                          const char* placeholder, bool license);
  void textFieldTextDidChange();

  std::weak_ptr<TQCarRePublishViewDelegate> delegate_;
  std::shared_ptr<TQCarInfoEditModel> mCarSource_;
  std::shared_ptr<ui::Label> labDescribe_;
  std::shared_ptr<ui::TextField> priceField_;
  std::shared_ptr<ui::TextField> vinField_;
  std::shared_ptr<TQCarSourceUploadView> vUploadDriverlicense_;
  std::shared_ptr<TQCarSourceUploadView> vUploadPhoto_;
};
