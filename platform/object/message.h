// A message payload: a borrowed, typed view of a value, valid only during delivery.
#pragma once

#include <typeinfo>

namespace platform {

class MessageArg {
 public:
  MessageArg() = default;

  template <class T>
  static MessageArg of(const T& value) {
    MessageArg arg;
    arg.type_ = &typeid(T);
    arg.ptr_ = &value;
    return arg;
  }

  // The payload as T, or nullptr when the message carries something else or nothing. It
  // points into the sender's value: copy what is kept past the handler's return.
  template <class T>
  const T* get() const {
    return type_ && *type_ == typeid(T) ? static_cast<const T*>(ptr_) : nullptr;
  }
  bool empty() const { return type_ == nullptr; }

 private:
  const std::type_info* type_ = nullptr;
  const void* ptr_ = nullptr;
};

}  // namespace platform
