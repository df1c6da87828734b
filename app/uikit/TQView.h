#pragma once
// The base of every screen: a plain view that a view stack (TQViewController) shows and hides. It
// passes each lifecycle call on to the screens nested inside it, reports page views named by the
// screen's class, draws a shadow along its left edge and carries the flags the stack reads.
// Screens override the lifecycle operations they need and call these from their overrides.

#include <memory>
#include <string_view>

#include "platform/ui/view.h"

class TQView : public ui::View {
  QV_CLASS(TQView, ui::View)

 public:
  static std::shared_ptr<TQView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQView>(frame);
  }
  ~TQView() override;

  // What a screen made by name (base::ClassRegistry) takes from its screen arguments, as its own
  // initialiser would: the stack calls it as it first opens the screen, before `viewWillShow:`, so
  // that such a screen slides in built rather than filling in when its opening ends. Nothing here.
  virtual void takeArguments() {}

  // ---- Lifecycle (the stack passes YES) ----
  virtual void viewdidLoad();
  virtual void viewWillShow(bool animated);
  virtual void viewDidShow(bool animated);
  virtual void viewWillHide(bool animated);
  virtual void viewDidHide(bool animated);
  virtual void viewWillClose(bool animated);

  // An unloaded screen added here loads at once: a nested screen loads when it is added, not when
  // its parent opens.
  void addSubview(const std::shared_ptr<ui::View>& view) override;

  // Sends the call named `state` ("viewWillShow:", "viewDidShow:", "viewWillHide:",
  // "viewDidHide:", "viewWillClose", "viewdidLoad") to the nearest screens inside `root`, looking
  // through plain views. A screen passes the call on itself, so the walk does not enter it, and
  // "viewdidLoad" goes only to screens not yet loaded: each nested screen hears each call once.
  void notifySubviewState(const ui::View& root, std::string_view state);

  // Whether this screen's page views are recorded: not for the main tab screen and the inventory
  // tab (nor their subclasses), looked up by name as they live in other modules.
  virtual bool excludeRecordList() const;
  // The left-edge shadow.
  void addLayer();

  bool isHasLoad() const { return isHasLoad_; }
  void setIsHasLoad(bool loaded) { isHasLoad_ = loaded; }
  bool isSupportGesturesToBack() const { return isSupportGesturesToBack_; }
  void setIsSupportGesturesToBack(bool supported) { isSupportGesturesToBack_ = supported; }
  bool shouldRemoveShadow() const { return shouldRemoveShadow_; }
  void setShouldRemoveShadow(bool remove) { shouldRemoveShadow_ = remove; }
  // The animation option a close with option 5 uses.
  int showViewAnimated() const { return showViewAnimated_; }
  void setShowViewAnimated(int option) { showViewAnimated_ = option; }

 private:
  bool isHasLoad_ = false;
  bool isSupportGesturesToBack_ = false;
  bool shouldRemoveShadow_ = false;
  int showViewAnimated_ = 0;
};
