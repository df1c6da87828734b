/*
 * Carries the bytes of one upload with the three texts that describe it. The constructor and
 * setters take their arguments by value and move them in, so the object holds its own content and
 * a caller may drop its own afterwards.
 */
#pragma once
// The single file part of a multipart request.

#include <string>

#include "platform/base/object.h"
#include "platform/base/value_types.h"

class KZHttpRequestFileData : public base::Object {
  QV_CLASS(KZHttpRequestFileData, base::Object)

 public:
  // initWhitData:name:fileName:mimeType:
  KZHttpRequestFileData(base::Bytes data, std::string name, std::string fileName,
                        std::string mimeType)
      : data_(std::move(data)),
        name_(std::move(name)),
        fileName_(std::move(fileName)),
        mimeType_(std::move(mimeType)) {}

  // The reference points into this object, so a later setData() shows through it and it must not
  // outlive the object.
  const base::Bytes& data() const { return data_; }
  void setData(base::Bytes data) { data_ = std::move(data); }
  // The form field's name.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& fileName() const { return fileName_; }
  void setFileName(std::string fileName) { fileName_ = std::move(fileName); }
  const std::string& mimeType() const { return mimeType_; }
  void setMimeType(std::string mimeType) { mimeType_ = std::move(mimeType); }

 private:
  base::Bytes data_;
  std::string name_;
  std::string fileName_;
  std::string mimeType_;
};
