#pragma once
// The form of the mark-as-sold screen: the sold price, the driving-licence photo (only for a car
// without one), up to three proof photos in a strip and the optional buyer (the VIN row only for a
// car without one). It passes every edit and tile tap to its delegate, the screen, keeps the strip
// in order (photos close up from x = 15, 100 points apart, the add tile behind the last while
// there are fewer than three), upper-cases the VIN as it is typed and hands out what the request
// needs. It sends nothing itself: its tiles upload when the screen tells them to.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/notification_center.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

class TQCarSoldView;
class TQCarSourceUploadView;
struct TQCarInfoEditModel;
namespace ui {
class Image;
}

class TQCarSoldViewDelegate {
 public:
  virtual ~TQCarSoldViewDelegate() = default;
  // Whether the proposed edit is applied.
  virtual bool carSoldViewTextFieldShouldChangeCharactersInRange(TQCarSoldView& view,
                                                                 ui::TextField& field,
                                                                 ui::Range range,
                                                                 const std::string& string) = 0;
  virtual void carSoldViewTextFieldDidEndEditing(TQCarSoldView& view, ui::TextField& field) = 0;
  // A proof tile or the add tile.
  virtual void carSoldViewDidSelectUploadView(TQCarSoldView& view, TQCarSourceUploadView& tile) = 0;
  virtual void carSoldViewDidSelectUploadLicenseView(TQCarSoldView& view,
                                                     TQCarSourceUploadView& tile) = 0;
};

class TQCarSoldView : public ui::View, public ui::TextFieldDelegate {
  QV_CLASS(TQCarSoldView, ui::View)

 public:
  static constexpr int kPriceTag = 2000;
  static constexpr int kBuyerNameTag = 3000;
  static constexpr int kBuyerMobileTag = 3001;
  static constexpr int kVinTag = 3002;
  static constexpr int kAddTileTag = 4000;
  static constexpr size_t kMaxPhotos = 3;
  static constexpr double kTileWidth = 90;
  static constexpr double kTileHeight = 60;
  static constexpr double kTileStep = 100;
  static constexpr size_t kVinLength = 17;
  static constexpr const char* kLicensePlaceholder = "carsource_republish_uploaddrivinglicense";

  static std::shared_ptr<TQCarSoldView> create(const ui::Rect& frame,
                                               std::shared_ptr<TQCarInfoEditModel> car) {
    return ui::makeView<TQCarSoldView>(frame, std::move(car));
  }
  explicit TQCarSoldView(std::shared_ptr<TQCarInfoEditModel> car) : mCarSource_(std::move(car)) {}
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQCarSoldViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQCarSoldViewDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<TQCarInfoEditModel>& mCarSource() const { return mCarSource_; }
  const std::shared_ptr<ui::View>& vPhotos() const { return vPhotos_; }
  // None when the car has a licence photo.
  const std::shared_ptr<TQCarSourceUploadView>& vUploadDriverlicense() const {
    return vUploadDriverlicense_;
  }
  // The photo tiles, left to right, without the add tile.
  const std::vector<std::shared_ptr<TQCarSourceUploadView>>& photoTiles() const {
    return photoTiles_;
  }
  // None while three photos are in the strip.
  const std::shared_ptr<TQCarSourceUploadView>& addTile() const { return addTile_; }
  // The field of a tag; none for the VIN when the car has one.
  std::shared_ptr<ui::TextField> field(int tag) const;

  // A new photo tile in the add tile's place showing `image`; none when there is no add tile.
  std::shared_ptr<TQCarSourceUploadView> addUploadPhoto(const std::shared_ptr<ui::Image>& image);
  // Puts a tile whose photo was replaced into the uploading state.
  void replaceUploadPhoto(TQCarSourceUploadView& tile);
  void deletePhoto(TQCarSourceUploadView& tile);
  std::shared_ptr<TQCarSourceUploadView> addLicensePhoto(const std::shared_ptr<ui::Image>& image);
  void deleteLicense();
  bool canChangeLicenseImage() const;
  std::optional<std::string> getLicenseImageUrl() const;
  // The stored addresses of the uploaded proof photos joined by ","; "" with none.
  std::string getPhotosUrl() const;
  size_t pickedPhotosCount() const { return photoTiles_.size(); }
  int getUploadViewTag() const { return kAddTileTag + int(photoTiles_.size()); }

  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                             const std::string& string) override;
  void textFieldDidEndEditing(ui::TextField& field) override;

 private:
  std::shared_ptr<ui::TextField> addField(ui::View& row, int tag, double right);
  void makeAddTile(double x);
  std::shared_ptr<TQCarSourceUploadView> createUploadView(const ui::Rect& frame);
  void onClickUploadView(TQCarSourceUploadView& tile);
  void textFieldTextDidChange();

  std::shared_ptr<TQCarInfoEditModel> mCarSource_;
  std::weak_ptr<TQCarSoldViewDelegate> delegate_;
  std::shared_ptr<ui::View> vPhotos_;
  std::shared_ptr<TQCarSourceUploadView> vUploadDriverlicense_;
  std::vector<std::shared_ptr<TQCarSourceUploadView>> photoTiles_;
  std::shared_ptr<TQCarSourceUploadView> addTile_;
  std::vector<std::shared_ptr<ui::TextField>> fields_;
  base::ObserverToken vinObservation_;
};
