/*
 * Implements one node of the option tree: reading, printing, a shallow copy and the number derived
 * from the type text. Since type is an open field that can be written directly, itemType()
 * compares it with the text last seen and derives the number again only when they differ. Both
 * setters go through that same check.
 */
#include "app/records/TQFilterItemModel.h"

#include <utility>

#include "platform/base/value.h"

QV_DEFINE_MODEL(TQFilterItemModel)

std::shared_ptr<TQFilterItemModel> TQFilterItemModel::modelObjectWithDictionary(
    const base::Json& value) {
  auto node = std::make_shared<TQFilterItemModel>();
  if (value.is_object()) node->mapJson(value);
  return node;
}

std::string TQFilterItemModel::description() const {
  return base::dumpJson(dictionary(), base::JsonStyle::Pretty);
}

// With type "3" the number becomes 3; if type is then written as "9", the text is remembered as
// seen but the number stays 3.
long long TQFilterItemModel::itemType() const {
  if (type != typeSeen_) {
    typeSeen_ = type;
    if (type && !type->empty()) {
      const long long number = base::integerValueOfText(*type);
      if (number >= 0 && number <= 7) itemType_ = number;
    }
  }
  return itemType_;
}

void TQFilterItemModel::setItemType(long long number) {
  // With an unread type "3", setting 5 without this call would last only until the next reading,
  // which would derive 3 again.
  itemType();  // a pending change of `type` must not overwrite it later
  itemType_ = number;
}

void TQFilterItemModel::setType(std::optional<std::string> text) {
  type = std::move(text);
  // Deriving at once makes every text count in turn: "3" followed by "9" leaves 3, even if nobody
  // read the number in between.
  itemType();
}

std::shared_ptr<TQFilterItemModel> TQFilterItemModel::copyWithZone() const {
  auto node = std::make_shared<TQFilterItemModel>();
  node->subtitle = subtitle;
  node->title = title;
  node->selected = selected;
  node->value = value;
  node->key = key;
  // The remembered text is not copied, so the copy derives its number from this type when first
  // asked.
  node->type = type;
  node->items = items;
  return node;
}
