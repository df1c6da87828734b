/*
 * Reads the address book, groups it into indexed sections and lets the user tick contacts for a
 * delegate. readContacts checks the access and, unless it is refused, leads after the next frame
 * to askForContacts, whose worker builds the sections and hands them to the main loop for
 * reloadContacts. From then on listContent_ feeds the table callbacks, toggle and
 * checkSelectArray; a tick lives in the shared entry, and the cell merely mirrors it. A tap on a
 * row and a tap on its check button both end in toggle. The weakly held delegate hears of a save
 * or cancel before the picker closes.
 */
#include "app/shop/TQContactsMultiPickerView.h"

#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIControl.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"
#include "platform/device/application.h"
#include "platform/device/contacts.h"
#include "platform/device/indexed_collation.h"
#include "platform/device/services.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(TQContactsMultiPickerView)

namespace {

constexpr const char* kContactCellIdentifier = "ContactCell";
// Must stay the exact beginning of kContactsDeniedText: showUserDenied enlarges as many characters
// of that text as this line has.
constexpr const char* kContactsDeniedFirstLine = "没有权限访问您的通讯录";
constexpr const char* kContactsDeniedText =
    "没有权限访问您的通讯录\n\n请到“设置-隐私通讯录”里\n把”Veltrano“的开关打开即可";

void showPickerError(const std::string& text) {
  AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName), 2);
}

// Runs on a worker: the entries in their sections. A large address book takes longer than a
// frame to section, so the main loop only shows them.
std::optional<std::vector<TQContactEntries>> readSections(device::ContactStore& store) {
  auto fetched = store.fetchAllContacts();
  // A failed fetch gives no value, which askForContacts treats like a refusal; an empty address
  // book still gives the full set of sections, each without rows.
  if (fetched.error) return std::nullopt;
  return TQContactsMultiPickerView::sectioned(TQContactsMultiPickerView::entriesOf(fetched.contacts));
}

}  // namespace

// The base takes the frame first, because initView lays everything out from bounds().
void TQContactsMultiPickerView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initView();
}

std::string TQContactsMultiPickerView::cleanedNumber(const std::string& number) {
  std::string cleaned;
  // The separators go before the prefix is looked for, so a prefix written as "+ 86" or "+86-" is
  // found as well.
  for (char c : number) {
    if (c != '-' && c != ' ' && c != '(' && c != ')') cleaned += c;
  }
  // The search goes on from the place of the last cut, so a later "+86" is removed too. "+86
  // 138-1234-5678" has become "+8613812345678" by now and ends as "13812345678".
  for (size_t at = cleaned.find("+86"); at != std::string::npos; at = cleaned.find("+86", at))
    cleaned.erase(at, 3);
  return cleaned;
}

bool TQContactsMultiPickerView::isUsableNumber(const std::string& cleaned) {
  // Compiled on the first call and kept, since the rule runs for the numbers of a whole address
  // book. "13812345678" fits the first branch; "4001234567" fits the last one without an extension
  // and "400123456712" with the extension "12". A landline such as "01012345678" fits none.
  static const auto rule = base::Regex::compile(
      "^13[0-9]{9}$|^14[0-9]{9}$|^15[0-9]{9}$|^18[0-9]{9}$|^17[0-9]{9}$|"
      "^400[0-9]{7}-?([1-9]{1}[0-9]{0,4})?$");
  return rule->matchesWhole(base::trimWhitespace(cleaned));
}

// A contact without a usable number still gets its entry, with telephone left unset; the list
// shows it, and toggle refuses to tick it.
TQContactEntries TQContactsMultiPickerView::entriesOf(const std::vector<device::Contact>& contacts) {
  TQContactEntries entries;
  entries.reserve(contacts.size());
  for (const auto& contact : contacts) {
    auto entry = std::make_shared<TQContactEntry>();
    entry->displayName = device::fullName(contact);
    for (const auto& phone : contact.phoneNumbers) {
      if (phone.number.empty()) continue;
      std::string cleaned = cleanedNumber(phone.number);
      if (cleaned.empty() || !isUsableNumber(cleaned)) continue;
      entry->telephone = std::move(cleaned);
      // The first usable number wins: with a landline followed by two mobiles, the first mobile is
      // kept and the second is not looked at.
      break;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<TQContactEntries> TQContactsMultiPickerView::sectioned(const TQContactEntries& entries) {
  const auto& collation = device::IndexedCollation::current();
  // One section for each collation title, empty ones included, so that a section number means the
  // same here, in the titles and in the index.
  std::vector<TQContactEntries> sections(collation.sectionTitles().size());
  for (const auto& entry : entries) {
    // A contact without a name is filed and sorted as the empty string.
    entry->section = collation.sectionForName(entry->displayName.value_or(""));
    sections[entry->section].push_back(entry);
  }
  for (auto& section : sections) {
    std::vector<std::pair<std::string, std::shared_ptr<TQContactEntry>>> keyed;
    keyed.reserve(section.size());
    for (auto& entry : section) {
      std::string name = entry->displayName.value_or("");
      // The key is built once per entry instead of at each comparison; the name after it settles
      // equal sort keys. The zero character keeps a shorter key in front: "ab" sorts before "abc"
      // whatever name follows, while without it a name starting with "z" would make "abz" and land
      // behind.
      keyed.emplace_back(collation.sortKey(name) + '\0' + name, std::move(entry));
    }
    // Compares the keys alone and is stable, so contacts with identical names keep their address
    // book order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The entries were moved out into `keyed`, which left null pointers in the section; this puts
    // them back in sorted order.
    for (size_t i = 0; i < keyed.size(); ++i) section[i] = std::move(keyed[i].second);
  }
  return sections;
}

void TQContactsMultiPickerView::initView() {
  const double width = bounds().width();
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  tbTop_ = TQTopBar::create({0, 0, width, 64});
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  tbTop_->btnLeft()->setTitle("关闭", ui::ControlState::Normal);
  // onClickTopBar tells the two buttons apart by this tag, as both share that handler.
  tbTop_->btnLeft()->setTag(1);
  tbTop_->setRightTitle("保存");
  for (const auto& button : {tbTop_->btnLeft(), tbTop_->btnRight()}) {
    button->addTarget(self(), &TQContactsMultiPickerView::onClickTopBar,
                      ui::ControlEvent::TouchUpInside);
  }
  addSubview(tbTop_);
  const double top = tbTop_->frame().maxY();
  tableView_ = ui::TableView::create({0, top, width, bounds().height() - top});
  tableView_->setDataSource(self());
  tableView_->setDelegate(self());
  tableView_->setTableFooterView(ui::View::create());
  addSubview(tableView_);
  // Comes last: when access is already refused, this adds the explanation and its button at once,
  // and they have to lie above the table.
  readContacts();
}

void TQContactsMultiPickerView::readContacts() {
  const auto status = device::Services::contacts()->authorizationStatus();
  // Any other status, one not yet decided included, goes on to the request, whose answer then
  // settles it.
  if (status == device::ContactsAuthorization::Restricted ||
      status == device::ContactsAuthorization::Denied) {
    showUserDenied();
    return;
  }
  // Reading thousands of contacts is none of the first frame's work, and even a worker of low
  // priority, once running, holds a busy core for a while: the picker asks once it is on screen.
  ui::afterNextFrame([weak = weakSelf()] {
    if (auto picker = weak.lock()) picker->askForContacts();
  });
}

void TQContactsMultiPickerView::askForContacts() {
  auto store = device::Services::contacts();
  // The callbacks hold the store strongly, so it lives until the reading is done, but the picker
  // weakly, so a pending request does not keep a closed picker alive.
  store->requestAccess([weak = weakSelf(), store](bool granted, const std::optional<base::Error>&) {
    // The store answers on a thread of ordinary priority, which takes turns with the main thread
    // on a busy core; the reading and sectioning go to a worker that yields.
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low).async([weak, store, granted] {
      // Spares the whole reading when the picker went away in the meantime. The worker only asks
      // and does not lock, so it cannot end up holding the last reference to a view.
      if (weak.expired()) return;
      auto sections = granted ? readSections(*store) : std::nullopt;
      // The sections are moved along, not copied, and the worker keeps none of the entries; after
      // this point they belong to the main loop, which is why the ticks need no lock.
      base::dispatchMain([weak, sections = std::move(sections)]() mutable {
        auto picker = weak.lock();
        if (!picker) return;
        if (sections) {
          picker->reloadContacts(std::move(*sections));
        } else {
          picker->showUserDenied();
        }
      });
    });
  });
}

// Replaces the whole list, and the ticks go with the old entries. The content has to change before
// reloadData, since the table's callbacks read listContent_.
void TQContactsMultiPickerView::reloadContacts(std::vector<TQContactEntries> sections) {
  listContent_ = std::move(sections);
  tableView_->reloadData();
}

void TQContactsMultiPickerView::showUserDenied() {
  // The label doubles as the mark that the refusal is shown; a second call would otherwise stack
  // another label and button on the first.
  if (deniedLabel_) return;
  const double width = bounds().width();
  deniedLabel_ = ui::Label::create();
  deniedLabel_->setBackgroundColor(ui::Color::clear());
  deniedLabel_->setTextAlignment(ui::TextAlignment::Center);
  deniedLabel_->setNumberOfLines(0);
  deniedLabel_->setFont(ui::Font::systemFont(15));
  deniedLabel_->setTextColor(ui::Color::fromRGB(141, 142, 144));
  ui::AttributedString text(kContactsDeniedText);
  // The length is taken from an attributed string, so it counts in the units the range uses; the
  // byte length of the UTF-8 text would be three times its 11 characters.
  text.addAttributes({.font = ui::Font::systemFont(20)},
                     {0, ui::AttributedString(kContactsDeniedFirstLine).length()});
  deniedLabel_->setAttributedText(text);
  // The size has to be final before the label is centred, and the button below is placed from the
  // resulting frame.
  deniedLabel_->sizeToFit();
  deniedLabel_->setCenter({width / 2, bounds().height() / 2});
  addSubview(deniedLabel_);

  settingsButton_ = ui::Button::create({0, 0, 140, 40});
  settingsButton_->setBackgroundColor(ui::Color::fromRGB(11, 149, 255));
  settingsButton_->layer()->setCornerRadius(5);
  settingsButton_->setTitle("去设置", ui::ControlState::Normal);
  settingsButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
  settingsButton_->titleLabel()->setFont(ui::Font::systemFont(15));
  const auto& label = deniedLabel_->frame();
  // The button's centre lies 25 points under the label's bottom edge; with half of its 40 points
  // above the centre, a gap of 5 remains. A label from 234 to 334 puts the centre at 359 and the
  // button's top at 339.
  settingsButton_->setCenter({width / 2, label.midY() + label.height() / 2 + 25});
  BUIControl::handleControlEvent(*settingsButton_, ui::ControlEvent::TouchUpInside, [](ui::Control&) {
    device::Services::application()->openURL(kSettingsUrl);
  });
  addSubview(settingsButton_);
}

void TQContactsMultiPickerView::onClickTopBar(ui::Control& button) {
  if (button.tag() == 1) {
    // The delegate is called while the picker is still open; when it no longer exists, the picker
    // just closes.
    if (auto d = delegate()) d->contactsMultiPickerViewDidCancel(*this);
    close();
  } else {
    saveAction();
  }
}

void TQContactsMultiPickerView::close() {
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), kOpenOption);
}

// Hands out the list's own entries, not copies, so a change made to one of them shows up in the
// list as well.
TQContactEntries TQContactsMultiPickerView::checkSelectArray() const {
  TQContactEntries ticked;
  for (const auto& section : listContent_) {
    for (const auto& entry : section) {
      if (entry->selected) ticked.push_back(entry);
    }
  }
  return ticked;
}

void TQContactsMultiPickerView::saveAction() {
  auto ticked = checkSelectArray();
  // With nothing ticked the picker stays open and the delegate is not called.
  if (ticked.empty()) {
    showPickerError(kNoneTicked);
    return;
  }
  if (auto d = delegate()) d->contactsMultiPickerViewDidFinishPickingContacts(*this, ticked);
  close();
}

// `path` must name an existing row, as it is used unchecked. An entry without a number gets the
// message and keeps its state.
void TQContactsMultiPickerView::toggle(ui::IndexPath path) {
  const auto& entry = listContent_[path.section][path.row];
  if (!entry->telephone) {
    showPickerError(kNoNumber);
    return;
  }
  entry->selected = !entry->selected;
  // A row that is off screen may have no cell; nothing is lost then, because the cell takes the
  // tick from the entry when it is next filled.
  if (auto cell = tableView_->cellForRowAtIndexPath(path)) {
    if (auto check = std::dynamic_pointer_cast<ui::Button>(cell->accessoryView()))
      check->setSelected(entry->selected);
  }
}

void TQContactsMultiPickerView::checkButtonTapped(ui::Control& button) {
  // Cells are reused, so a button cannot remember its row. Its midpoint, (11, 11) for the 22-point
  // button, is converted into the table's coordinates, and the table names the row lying there.
  auto point = button.convertPointToView(
      {button.bounds().midX(), button.bounds().midY()}, tableView_.get());
  if (auto path = tableView_->indexPathForRowAtPoint(point))
    tableViewAccessoryButtonTappedForRowWithIndexPath(*tableView_, *path);
}

std::optional<int> TQContactsMultiPickerView::numberOfSectionsInTableView(ui::TableView&) {
  return int(listContent_.size());
}

int TQContactsMultiPickerView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return int(listContent_[section].size());
}

std::optional<std::string> TQContactsMultiPickerView::tableViewTitleForHeaderInSection(
    ui::TableView&, int section) {
  // An empty section keeps its number but shows no header: no title here and a height of 0 below.
  if (listContent_[section].empty()) return std::nullopt;
  return device::IndexedCollation::current().sectionTitles()[section];
}

std::optional<double> TQContactsMultiPickerView::tableViewHeightForHeaderInSection(
    ui::TableView&, int section) {
  if (listContent_[section].empty()) return 0;
  return std::nullopt;
}

std::optional<std::vector<std::string>> TQContactsMultiPickerView::sectionIndexTitlesForTableView(
    ui::TableView&) {
  return device::IndexedCollation::current().sectionIndexTitles();
}

std::optional<int> TQContactsMultiPickerView::tableViewSectionForSectionIndexTitle(
    ui::TableView&, const std::string&, int index) {
  // The index may list other titles than the sections have, so the collation translates the
  // position; the result fits listContent_ because sectioned drops no empty section.
  return int(device::IndexedCollation::current().sectionForSectionIndexTitle(size_t(index)));
}

std::shared_ptr<ui::TableViewCell> TQContactsMultiPickerView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto cell = table.dequeueReusableCell(kContactCellIdentifier);
  // What is the same for each row is set once here; whatever depends on the entry is set below on
  // each use, because a reused cell still shows its former row.
  if (!cell) {
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kContactCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto check = ui::Button::create({30, 0, 22, 22});
    check->setBackgroundImage(ui::Image::named("multiplechoice_checked"), ui::ControlState::Normal);
    check->setBackgroundImage(ui::Image::named("multiplechoice_checked_h"),
                              ui::ControlState::Selected);
    check->addTarget(self(), &TQContactsMultiPickerView::checkButtonTapped,
                     ui::ControlEvent::TouchUpInside);
    cell->setAccessoryView(check);
  }
  const auto& entry = listContent_[path.section][path.row];
  const std::string name = entry->displayName.value_or("");
  auto label = cell->textLabel();
  const double size = label->font().pointSize();
  // Trimming serves the test alone: a name of blanks counts as missing, while a real name is shown
  // as it is. Both branches set the font, or a reused cell would keep the italic one.
  if (base::trimWhitespace(name).empty()) {
    // The platform has no italic face of its own; the name asks the renderer for one.
    label->setFont(ui::Font::fontWithName("Italic", size));
    label->setText("No Name");
  } else {
    label->setFont(ui::Font::systemFont(size));
    label->setText(name);
  }
  // The cast holds because each cell made under this identifier gets a button as its accessory
  // view.
  std::static_pointer_cast<ui::Button>(cell->accessoryView())->setSelected(entry->selected);
  return cell;
}

void TQContactsMultiPickerView::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                                 ui::IndexPath path) {
  // A tap anywhere on the row counts as a tap on its check button; the row is then deselected, as
  // the tick alone shows the choice.
  tableViewAccessoryButtonTappedForRowWithIndexPath(table, path);
  table.deselectRowAtIndexPath(path, true);
}

void TQContactsMultiPickerView::tableViewAccessoryButtonTappedForRowWithIndexPath(
    ui::TableView&, ui::IndexPath path) {
  toggle(path);
}
