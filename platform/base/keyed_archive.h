#pragma once
// Keyed archiving: any value a record field may hold (texts, numbers, booleans, dates, bytes,
// arrays, dictionaries as base::Json, records and lists of records) to bytes and back, and to files
// written atomically. The byte layout is described in archive_format.h.
//
//   base::Bytes bytes = base::archivedData(drafts);                       // std::vector<CarDraft>
//   auto again = base::unarchive<std::vector<CarDraft>>(bytes);          // nothing if unreadable
//   base::archiveToFile(user, path);  auto user = base::unarchiveFromFile<UserInfoModel>(path);
//
// Reading never throws: damaged, truncated or foreign bytes, and a root of another kind than the
// one asked for, all read as nothing.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/base/model.h"

namespace base {

template <class T>
Bytes archivedData(const T& root) {
  archive::Writer writer;
  FieldCodec<T>::encode(writer, root);
  return writer.finish();
}

template <class T>
std::optional<T> unarchive(std::span<const std::uint8_t> bytes) {
  auto reader = archive::Reader::open(bytes);
  if (!reader) return std::nullopt;
  T value{};
  if (!FieldCodec<T>::decode(reader->root(), value)) return std::nullopt;
  return value;
}

// Any archived record, of the class named in the archive; nullptr when it holds none.
std::shared_ptr<Model> unarchiveModel(std::span<const std::uint8_t> bytes);

// Writes the archive of `root` to `path` atomically (the owner's alone unless asked): a failed
// write keeps the old file.
template <class T>
bool archiveToFile(const T& root, const std::string& path, Error* error = nullptr,
                   mode_t permissions = 0600) {
  return files::writeAtomically(path, archivedData(root), error, permissions);
}

template <class T>
std::optional<T> unarchiveFromFile(const std::string& path) {
  auto bytes = files::readFile(path);
  if (!bytes) return std::nullopt;
  return unarchive<T>(*bytes);
}

}  // namespace base
