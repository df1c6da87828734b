#pragma once
// The root of the application's classes. Class names are data (statistics send a screen's class
// name, the model mapper creates "the receiving class" by name), so every class declares its name
// with QV_CLASS and may register a factory with QV_REGISTER_CLASS.
//
//   class TQTopBar : public ui::View {
//     QV_CLASS(TQTopBar, ui::View)
//    ...
//   };
//   QV_REGISTER_CLASS(TQTopBar)   // in the .cpp, when it must be creatable by name

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

class Object : public std::enable_shared_from_this<Object> {
 public:
  static constexpr const char* kClassName = "NSObject";
  virtual ~Object() = default;
  virtual const char* className() const { return kClassName; }
  // True when this object's class is `name` or inherits from it. Answered from the class
  // declarations themselves, so it holds for classes that were never registered.
  virtual bool isKindOfClass(std::string_view name) const { return classIsKindOf(name); }
  static bool classIsKindOf(std::string_view name) { return name == kClassName; }
};

class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Object>()>;

  struct Registration {
    std::string superName;
    Factory factory;
  };

  static bool add(std::string name, std::string superName, Factory factory);
  // Puts `registration` in the place of `name`'s (none: takes it out) and returns what was there,
  // for a test that stands in for a class for a while and then puts the class back.
  static std::optional<Registration> replace(std::string name,
                                             std::optional<Registration> registration);
  // A new object of the registered class `name`; nullptr when unknown.
  static std::shared_ptr<Object> create(std::string_view name);
  static bool contains(std::string_view name);
  // The registered superclass name; empty for a root or unknown class.
  static std::string superclassName(std::string_view name);

  template <typename T>
  static bool add() {
    return add(T::kClassName, T::kSuperclassName, factoryOf<T>());
  }

  template <typename T>
  static Factory factoryOf() {
    Factory factory;
    // A create() inherited from the superclass would make the superclass, so it must return T.
    if constexpr (requires {
                    { T::create() } -> std::same_as<std::shared_ptr<T>>;
                  }) {
      factory = [] { return std::static_pointer_cast<Object>(T::create()); };
    } else if constexpr (std::is_default_constructible_v<T>) {
      factory = [] {
        auto object = std::make_shared<T>();
        // A view whose create() takes arguments is still made whole by name, as the phone's plain
        // initialiser does with an empty frame; left uninitialised, its first layout would crash.
        if constexpr (requires(T& view) { view.initWithFrame({}); }) object->initWithFrame({});
        return std::static_pointer_cast<Object>(object);
      };
    }
    return factory;
  }
};

}  // namespace base

// The identity every declared class answers: its name, its ancestry, and typed shared and weak
// references to itself (valid once the object is owned by a std::shared_ptr).
#define QV_CLASS_IDENTITY(Name, Super)                                                          \
 public:                                                                                        \
  static constexpr const char* kClassName = #Name;                                              \
  static constexpr const char* kSuperclassName = Super::kClassName;                             \
  const char* className() const override { return kClassName; }                                 \
  static bool classIsKindOf(std::string_view name) {                                            \
    return name == kClassName || Super::classIsKindOf(name);                                    \
  }                                                                                             \
  bool isKindOfClass(std::string_view name) const override { return classIsKindOf(name); }      \
  /* The C++ type may differ from the class name (UIWebView is ui::WebView), hence decltype. */ \
  auto self()->std::shared_ptr<std::remove_pointer_t<decltype(this)>> {                         \
    return std::static_pointer_cast<std::remove_pointer_t<decltype(this)>>(shared_from_this()); \
  }                                                                                             \
  auto self() const->std::shared_ptr<std::remove_pointer_t<decltype(this)>> {                   \
    return std::static_pointer_cast<std::remove_pointer_t<decltype(this)>>(shared_from_this()); \
  }                                                                                             \
  auto weakSelf()->std::weak_ptr<std::remove_pointer_t<decltype(this)>> { return self(); }

#define QV_CLASS(Name, Super)    \
  QV_CLASS_IDENTITY(Name, Super) \
                                 \
 private:

#define QV_REGISTER_CLASS(Name) \
  [[maybe_unused]] static const bool qv_registered_##Name = ::base::ClassRegistry::add<Name>();
