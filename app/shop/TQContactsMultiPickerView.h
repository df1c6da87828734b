#pragma once
// The address book as a ticking list: each contact with at most one usable number (an 11-digit
// mobile or a 400 number, cleaned of separators and the country prefix) in the collation's
// sections with an index. Only contacts with a number can be ticked; "保存" hands the ticked ones,
// in display order, to the delegate and closes the picker downwards. Without access it shows why
// and a way to the settings. Once its first frame is on screen it asks the store; the contacts
// are read and sectioned by a worker of low priority and reach the screen through the main loop,
// or go nowhere once the picker is gone.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"

class TQContactsMultiPickerView;
class TQTopBar;
namespace device {
struct Contact;
}  // namespace device
namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

struct TQContactEntry {
  std::optional<std::string> displayName;
  std::optional<std::string> telephone;  // the first usable number, cleaned
  size_t section = 0;
  bool selected = false;
};
using TQContactEntries = std::vector<std::shared_ptr<TQContactEntry>>;

class TQContactsMultiPickerViewDelegate {
 public:
  virtual ~TQContactsMultiPickerViewDelegate() = default;
  virtual void contactsMultiPickerViewDidFinishPickingContacts(TQContactsMultiPickerView&,
                                                               const TQContactEntries&) {}
  virtual void contactsMultiPickerViewDidCancel(TQContactsMultiPickerView&) {}
};

class TQContactsMultiPickerView : public TQView,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
  QV_CLASS(TQContactsMultiPickerView, TQView)

 public:
  static constexpr const char* kTitle = "通讯录";
  static constexpr const char* kNoNumber = "请确认选择的联系人手机号是否正确";
  static constexpr const char* kNoneTicked = "请至少选择一个联系人";
  static constexpr const char* kSettingsUrl = "prefs:root";
  static constexpr int kOpenOption = 4;

  static std::shared_ptr<TQContactsMultiPickerView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQContactsMultiPickerView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // The number without "-", " ", "(", ")" and "+86".
  static std::string cleanedNumber(const std::string& number);
  // Whether the cleaned number, trimmed, is a mobile of 13, 14, 15, 17 or 18, or a 400 number
  // with an optional extension that does not begin with 0.
  static bool isUsableNumber(const std::string& cleaned);
  // An entry for each contact, in the given order, with its first usable number.
  static TQContactEntries entriesOf(const std::vector<device::Contact>& contacts);
  // The entries in the collation's sections, each sorted by name; every entry learns its section.
  static std::vector<TQContactEntries> sectioned(const TQContactEntries& entries);

  std::shared_ptr<TQContactsMultiPickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQContactsMultiPickerViewDelegate>& d) { delegate_ = d; }

  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::vector<TQContactEntries>& listContent() const { return listContent_; }
  // The denial's explanation and its button; none while access is not refused.
  const std::shared_ptr<ui::Label>& deniedLabel() const { return deniedLabel_; }
  const std::shared_ptr<ui::Button>& settingsButton() const { return settingsButton_; }

  void onClickTopBar(ui::Control& button);
  // Shows the sections of `sectioned`.
  void reloadContacts(std::vector<TQContactEntries> sections);
  void showUserDenied();
  void saveAction();
  // The ticked entries, section by section, row by row.
  TQContactEntries checkSelectArray() const;
  void toggle(ui::IndexPath path);

  // ---- Table
  std::optional<int> numberOfSectionsInTableView(ui::TableView&) override;
  int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
  std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&,
                                                              int section) override;
  std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(ui::TableView&) override;
  std::optional<int> tableViewSectionForSectionIndexTitle(ui::TableView&, const std::string&,
                                                          int index) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void tableViewAccessoryButtonTappedForRowWithIndexPath(ui::TableView&,
                                                         ui::IndexPath path) override;

 private:
  void initView();
  void readContacts();
  // Asks the store for access and has the contacts read and sectioned off the main loop.
  void askForContacts();
  void checkButtonTapped(ui::Control& button);
  void close();

  std::weak_ptr<TQContactsMultiPickerViewDelegate> delegate_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TableView> tableView_;
  std::vector<TQContactEntries> listContent_;
  std::shared_ptr<ui::Label> deniedLabel_;
  std::shared_ptr<ui::Button> settingsButton_;
};
