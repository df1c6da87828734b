#pragma once
// Calls that hold their receiver weakly: a completion bound to a member function runs while its
// owner lives and is skipped once the owner is gone, so a late reply never reaches a freed screen
// and never keeps one alive.
//
// clang-format off
//   request->start(base::bindWeak(self(), &TQCarListView::didLoad));
//   loader->setCompletion(base::bindWeak(this, &TQCarListView::didLoad));  // QV_CLASS classes
// clang-format on
//
// The owner may be a std::shared_ptr, a std::weak_ptr, or a pointer to an object of a class
// declared with QV_CLASS (whose weakSelf() is taken).

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace base {

template <typename T>
std::weak_ptr<T> weakRef(const std::shared_ptr<T>& owner) {
  return owner;
}

template <typename T>
std::weak_ptr<T> weakRef(const std::weak_ptr<T>& owner) {
  return owner;
}

template <typename T>
requires requires(T* owner) { owner->weakSelf(); }
std::weak_ptr<T> weakRef(T* owner) {
  // weakSelf() is typed after the nearest declared class, which may be a base of T.
  return std::static_pointer_cast<T>(owner->weakSelf().lock());
}

// The type weakRef makes of an owner of type Owner.
template <typename Owner>
using WeakRefTarget =
    typename decltype(weakRef(std::declval<const std::decay_t<Owner>&>()))::element_type;

namespace detail {

template <typename... Args>
struct WeakCall {
  using Function = std::function<void(Args...)>;
  template <typename Target, typename Method>
  static Function bind(std::weak_ptr<Target> weak, Method method) {
    return [weak = std::move(weak), method](Args... args) {
      if (auto owner = weak.lock()) std::invoke(method, *owner, std::forward<Args>(args)...);
    };
  }
};

template <typename Method>
struct MemberTraits;
template <typename R, typename Class, typename... Args>
struct MemberTraits<R (Class::*)(Args...)> : WeakCall<Args...> {};
template <typename R, typename Class, typename... Args>
struct MemberTraits<R (Class::*)(Args...) const> : WeakCall<Args...> {};

}  // namespace detail

// A function with the member's arguments that calls `method` on the owner while it lives and
// does nothing after. A result of the member is dropped.
template <typename Owner, typename Method>
requires std::is_member_function_pointer_v<Method>
typename detail::MemberTraits<Method>::Function bindWeak(const Owner& owner, Method method) {
  return detail::MemberTraits<Method>::bind(weakRef(owner), method);
}

}  // namespace base
