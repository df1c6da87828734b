#pragma once
// The base of the four log records. A record collects its values, all held as text, when it is
// made, and writes itself as one short JSON object with one-character keys in a fixed order,
// followed by a comma (uploads join records into an array):
//
//   {"0":"bxdhii.niy","1":"3.4.1",...,"9":{}},
//
// Quoted values are escaped as JSON strings; a value that is clean text comes out as it is.
// Bare values (numbers, the parameters' JSON) are ours and written as they stand.

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"

class KZLogBaseModel : public base::Object {
  QV_CLASS(KZLogBaseModel, base::Object)

 public:
  // Item types: a beginning stamps the start time, an end the end time.
  static constexpr std::uint64_t kItemBegin = 1;
  static constexpr std::uint64_t kItemEnd = 2;
  // How a missing value has always been written.
  static constexpr const char* kNullText = "(null)";

  std::uint64_t itemType() const { return itemType_; }
  virtual void setItemType(std::uint64_t itemType) { itemType_ = itemType; }
  std::int64_t numCount() const { return numCount_; }
  void setNumCount(std::int64_t count) { numCount_ = count; }

  // The record's text.
  virtual std::string stringDescription() const = 0;

  // `params` as pretty-printed JSON when it is a valid JSON object; "{}" otherwise.
  static std::string getDataTOjsonString(const base::Json& params);
  // The current local time as records write it: "yyyy-MM-dd HH:mm:ss:SSS zzz".
  static std::string currentTime();

 protected:
  // One entry of a record's key table.
  template <class Record>
  struct Field {
    const char* key;
    std::string Record::*value;
    bool quoted;
  };

  template <class Record>
  static std::string describe(const Record& record, std::span<const Field<Record>> fields) {
    std::string text;
    text.reserve(kDescriptionReserve);  // a typical record in one allocation, not a dozen
    text += '{';
    for (std::size_t i = 0; i < fields.size(); ++i) {
      appendField(text, fields[i].key, record.*(fields[i].value), fields[i].quoted);
      if (i + 1 < fields.size()) text += ',';
    }
    text += "},";
    return text;
  }

 private:
  static constexpr std::size_t kDescriptionReserve = 512;

  static void appendField(std::string& text, const char* key, const std::string& value,
                          bool quoted);

  std::uint64_t itemType_ = 0;
  std::int64_t numCount_ = 0;
};
