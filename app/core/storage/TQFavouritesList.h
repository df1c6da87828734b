#pragma once
// The signed-in user's favourites as listed, newest first: the rows' columns read into one text
// buffer. A list of a thousand cars is read on the main thread, and a record per row, with its
// long texts each on the heap, cost more than stepping the rows; so screens filter and group by
// the columns here and make records only for the rows they show.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/storage/KZDatabaseHelper.h"

struct TQFavoritesModel;

class TQFavouritesList {
 public:
  using TextField = std::optional<std::string> TQFavoritesModel::*;

  // The listed columns of a user's rows, newest first; its one parameter is the user.
  static const std::string& statement();
  // Adds the row of statement() being stepped.
  void append(const KZDatabaseHelper::Columns& row);

  size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  // Row `row` (below size()): a text field as its record holds it (price and mileage with two
  // decimals); none when the column is NULL. Valid while the list lives.
  std::optional<std::string_view> text(size_t row, TextField field) const;
  // A new record of row `row` (below size()), as TQFavoritesModel::initWithJson maps the row, but
  // for price and mileage with two decimals and number fields holding the integer their column
  // holds.
  std::shared_ptr<TQFavoritesModel> entry(size_t row) const;

 private:
  // A column's value in texts_: `size` bytes from `begin`, or one of the marks below.
  struct Cell {
    std::uint32_t begin;
    std::uint32_t size;
  };
  static constexpr std::uint32_t kNull = UINT32_MAX;
  // An integer of a number field, its bytes kept as they are at `begin`.
  static constexpr std::uint32_t kInteger = UINT32_MAX - 1;

  // Room for `more` bytes at the end of the texts, which stay where they are until then.
  char* textsEnd(size_t more);
  std::string_view textOf(Cell cell) const { return {texts_.get() + cell.begin, cell.size}; }

  // Grown by hand: a string or vector would fill what a row is about to overwrite.
  std::unique_ptr<char[]> texts_;
  size_t textsSize_ = 0;
  size_t textsCapacity_ = 0;
  std::vector<Cell> cells_;
  size_t rows_ = 0;
};
