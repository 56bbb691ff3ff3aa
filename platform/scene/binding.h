// A scene binding: one entry of a button's click list or another scene event, as a file names
// it and as the loader resolves it into a call.
#pragma once

#include <functional>
#include <string>
#include <variant>

namespace platform {

// The argument of a bound operation: none, or one int, float, bool or string.
using OpValue = std::variant<std::monostate, int, float, bool, std::string>;

// One entry of a click list or other scene event: which operation of which component of which
// object to call, with what argument. The loader resolves it into `call`; invoking a Binding
// runs that call (a target destroyed since then throws MissingReference, which the engine's
// guard around component hooks logs).
struct Binding {
  std::string target;     // object path in the scene
  std::string component;  // registered component name
  std::string operation;  // registered operation name
  OpValue argument;
  std::function<void()> call;

  void operator()() const {
    if (call) call();
  }
  // Same data; the resolved call is not compared.
  bool operator==(const Binding& o) const {
    return target == o.target && component == o.component && operation == o.operation &&
           argument == o.argument;
  }
};

}  // namespace platform
