#pragma once
// A screen's test stands in for a screen it opens by name: a class of its own (or none, for a
// screen that is missing) is registered under that name while the stand-in lives, then the real
// class (or none) is put back. Registered for the program's life instead, it would replace the
// real class for every other test of a program that links it.
//
//   qvtest::ClassStandIn detail_ = qvtest::ClassStandIn::of<DetailStandIn>("TQCarDetailView");
//   qvtest::ClassStandIn missing{"TQMultiFilterHistoryListView", std::nullopt};

#include <optional>
#include <string>
#include <utility>

#include "platform/base/object.h"

namespace qvtest {

class ClassStandIn {
 public:
  ClassStandIn(std::string name, base::ClassRegistry::Registration registration)
      : name_(std::move(name)),
        previous_(base::ClassRegistry::replace(name_, std::move(registration))) {}
  ClassStandIn(std::string name, std::nullopt_t)
      : name_(std::move(name)), previous_(base::ClassRegistry::replace(name_, std::nullopt)) {}
  ~ClassStandIn() { base::ClassRegistry::replace(name_, std::move(previous_)); }
  ClassStandIn(const ClassStandIn&) = delete;
  ClassStandIn& operator=(const ClassStandIn&) = delete;

  // `T` made by name as the class `name` (by default its own), under T's superclass.
  template <typename T>
  static ClassStandIn of(std::string name = T::kClassName) {
    return ClassStandIn(std::move(name), {T::kSuperclassName, base::ClassRegistry::factoryOf<T>()});
  }

 private:
  std::string name_;
  std::optional<base::ClassRegistry::Registration> previous_;
};

}  // namespace qvtest
