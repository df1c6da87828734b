#include "app/core/storage/TQFavouritesList.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>

#include "app/records/TQFavoritesModel.h"
#include "platform/base/value.h"

namespace {

// A price or mileage as it is mostly filed, "9.8" or "12.50": a sign, an integer part without
// leading zeros, up to two decimals and at most 15 digits in all, which a double keeps exactly.
// Such a text is its own "%.2f" once its decimals are padded.
bool isNearlyTwoDecimals(std::string_view value) {
  constexpr size_t kExactDigits = 15;
  const size_t sign = !value.empty() && value.front() == '-' ? 1 : 0;
  const size_t point = std::min(value.find('.'), value.size());
  const std::string_view whole = value.substr(sign, point - sign);
  const std::string_view decimals = value.substr(std::min(point + 1, value.size()));
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return !whole.empty() && (whole.size() == 1 || whole.front() != '0') && digits(whole) &&
         digits(decimals) && decimals.size() <= 2 && (point == value.size() || !decimals.empty()) &&
         whole.size() + decimals.size() <= kExactDigits;
}

// The most "%.2f" writes: the largest double's 309 digits, a sign, the point and two decimals.
constexpr size_t kMostTwoDecimals = 320;
constexpr size_t kMostDigits = 20;  // of a long long, with its sign

// Writes at `out` what "%.2f" writes of the number at the start of `value` (0 for none); its end.
char* writeTwoDecimals(char* out, std::string_view value) {
  if (!isNearlyTwoDecimals(value)) {
    return std::to_chars(out, out + kMostTwoDecimals, base::doubleValueOfText(value),
                         std::chars_format::fixed, 2)
        .ptr;
  }
  const size_t point = std::min(value.find('.'), value.size());
  std::memcpy(out, value.data(), value.size());
  out += value.size();
  if (point == value.size()) *out++ = '.';
  return std::fill_n(out, 2 - (value.size() - std::min(point + 1, value.size())), '0');
}

// Copies n bytes, from one to two words, as a word from the start and one ending at the end.
template <class Word>
void copyOverlapping(char* out, const char* in, size_t n) {
  Word head, tail;
  std::memcpy(&head, in, sizeof head);
  std::memcpy(&tail, in + n - sizeof tail, sizeof tail);
  std::memcpy(out, &head, sizeof head);
  std::memcpy(out + n - sizeof tail, &tail, sizeof tail);
}

// Copies `text` to `out`; its end. Most columns are a few bytes long, which a call of memcpy
// costs more to copy than moves of fixed size that overlap.
char* copyBytes(char* out, std::string_view text) {
  const char* in = text.data();
  const size_t n = text.size();
  if (n > 16) {
    std::memcpy(out, in, n);
  } else if (n >= 8) {
    copyOverlapping<std::uint64_t>(out, in, n);
  } else if (n >= 4) {
    copyOverlapping<std::uint32_t>(out, in, n);
  } else if (n > 0) {
    out[0] = in[0];
    out[n / 2] = in[n / 2];
    out[n - 1] = in[n - 1];
  }
  return out + n;
}

// How the listed columns fill a record, as TQFavoritesModel::initWithJson maps a row. A number
// field takes an integer as SQLite holds it, so that no text is made of it. IsNewCar and Invoice
// are not read: both come back as 0.
using NumberField = base::Json TQFavoritesModel::*;
struct FavouriteColumn {
  const char* name;
  TQFavouritesList::TextField text = nullptr;
  NumberField number = nullptr;
  bool decimals = false;  // a price or mileage, listed with two decimals
};
const FavouriteColumn kFavouriteColumns[] = {
    {"Hid", &TQFavoritesModel::hid},
    {"ID", &TQFavoritesModel::quoteID},
    {"Name", &TQFavoritesModel::name},
    {"CompleteSale", nullptr, &TQFavoritesModel::completeSale},
    {"Price", &TQFavoritesModel::price, nullptr, true},
    {"Image", &TQFavoritesModel::image},
    {"Mileage", &TQFavoritesModel::mileage, nullptr, true},
    {"SeriesId", nullptr, &TQFavoritesModel::seriesId},
    {"RegistrationDate", &TQFavoritesModel::registrationDate},
    {"IsDealer", nullptr, &TQFavoritesModel::isDealer},
    {"PublishDate", &TQFavoritesModel::publishDate},
    {"HasCard", nullptr, &TQFavoritesModel::hasCard},
    {"LevelId", nullptr, &TQFavoritesModel::levelId},
    {"CollectionDate", &TQFavoritesModel::collectionDate},
    {"Tips", &TQFavoritesModel::tips},
    {"CollectionType", &TQFavoritesModel::collectionType},
    {"SeriesName", &TQFavoritesModel::seriesName},
    {"Userid", nullptr, &TQFavoritesModel::userid},
    {"UserPhone", &TQFavoritesModel::userPhone},
    {"UserType", &TQFavoritesModel::userType},
    {"UserLocation", &TQFavoritesModel::userLocation},
    {"UserName", &TQFavoritesModel::userName},
    {"BookPrice", &TQFavoritesModel::bookPrice},
};
constexpr size_t kListedColumns = std::size(kFavouriteColumns);

}  // namespace

// The index FavoriteList gives a user's rows in Hid order, so they are not sorted.
const std::string& TQFavouritesList::statement() {
  static const std::string statement = [] {
    std::string sql = "SELECT ";
    for (const auto& column : kFavouriteColumns) sql.append(column.name).append(", ");
    sql.resize(sql.size() - 2);
    return sql + " FROM Favorite WHERE CollectionUserid = ? ORDER BY Hid DESC";
  }();
  return statement;
}

char* TQFavouritesList::textsEnd(size_t more) {
  if (textsCapacity_ - textsSize_ < more) {
    textsCapacity_ = std::max(textsCapacity_ * 2, textsSize_ + more);
    auto grown = std::make_unique_for_overwrite<char[]>(textsCapacity_);
    if (textsSize_) std::memcpy(grown.get(), texts_.get(), textsSize_);
    texts_ = std::move(grown);
  }
  return texts_.get() + textsSize_;
}

void TQFavouritesList::append(const KZDatabaseHelper::Columns& row) {
  using Held = KZDatabaseHelper::Columns::Held;
  std::array<Held, kListedColumns> values;
  const size_t textBytes = row.values(values);
  // Every column at its longest: its text padded with decimals, or the digits of an integer.
  char* const start = textsEnd(textBytes + kListedColumns * kMostTwoDecimals);
  char* out = start;
  std::array<Cell, kListedColumns> cells;
  for (size_t i = 0; i < kListedColumns; ++i) {
    const auto& column = kFavouriteColumns[i];
    const Held& value = values[i];
    const auto begin = static_cast<std::uint32_t>(textsSize_ + static_cast<size_t>(out - start));
    std::string_view text = value.text;
    std::array<char, kMostDigits> digits;
    if (value.kind == Held::kInteger) {
      if (column.number) {
        std::memcpy(out, &value.integer, sizeof value.integer);
        out += sizeof value.integer;
        cells[i] = {begin, kInteger};
        continue;
      }
      text = std::string_view(
          digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value.integer).ptr);
    } else if (value.kind == Held::kNull && !column.decimals) {
      cells[i] = {0, kNull};
      continue;
    }
    // A NULL price or mileage reads as 0.00, as a missing text would.
    if (column.decimals) {
      out = writeTwoDecimals(out, text);
    } else {
      out = copyBytes(out, text);
    }
    cells[i] = {begin, static_cast<std::uint32_t>(textsSize_ + static_cast<size_t>(out - start) - begin)};
  }
  textsSize_ += static_cast<size_t>(out - start);
  cells_.insert(cells_.end(), cells.begin(), cells.end());
  ++rows_;
}

std::optional<std::string_view> TQFavouritesList::text(size_t row, TextField field) const {
  const auto* column = std::find_if(std::begin(kFavouriteColumns), std::end(kFavouriteColumns),
                                    [&](const FavouriteColumn& c) { return c.text == field; });
  if (column == std::end(kFavouriteColumns)) return std::nullopt;
  const Cell cell = cells_[row * kListedColumns + (column - kFavouriteColumns)];
  if (cell.size == kNull) return std::nullopt;
  return textOf(cell);
}

std::shared_ptr<TQFavoritesModel> TQFavouritesList::entry(size_t row) const {
  auto made = std::make_shared<TQFavoritesModel>();
  TQFavoritesModel& entry = *made;
  const Cell* cell = cells_.data() + row * kListedColumns;
  for (const auto& column : kFavouriteColumns) {
    const Cell here = *cell++;
    if (here.size == kNull) continue;
    if (here.size == kInteger) {
      long long integer;
      std::memcpy(&integer, texts_.get() + here.begin, sizeof integer);
      entry.*column.number = integer;
      continue;
    }
    const std::string_view text = textOf(here);
    if (column.text)
      (entry.*column.text).emplace(text);
    else
      entry.*column.number = std::string(text);
  }
  entry.isnewcar = 0;
  entry.invoice = 0;
  return made;
}
