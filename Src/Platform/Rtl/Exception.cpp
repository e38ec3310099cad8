/*
 * Keeps each message in two encodings, reads exceptions of either kind as text, and derives
 * readable class names from run-time type information.
 */
#include "Platform/Rtl/Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "Platform/Rtl/Format.h"

namespace Norvik {

// `what()` hands out a pointer, so the UTF-8 form must live as long as the exception.
Exception::Exception(StringView message) : FMessage(message), FWhat(ToUtf8(message)) {}

String Exception::ClassName() const { return ExceptionClassName(*this); }

String ExceptionMessage(const std::exception& error) {
  const auto* ours = dynamic_cast<const Exception*>(&error);
  return ours ? ours->Message() : FromUtf8(error.what());
}

String ExceptionClassName(const std::exception& error) { return DeclaredName(typeid(error)); }

String DeclaredName(const std::type_info& type) {
  // The demangled name is allocated with `malloc`, hence `free`. On failure it is null and the raw
  // name serves.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  const TBytesView name = demangled ? demangled.get() : type.name();
  // Searching back from the first "<" keeps scopes inside template arguments out: "A::B<C::D>"
  // gives "B<C::D>".
  const size_t scope = name.rfind("::", name.find('<'));
  return FromUtf8(scope == TBytesView::npos ? name : name.substr(scope + 2));
}

size_t CheckedIndex(std::ptrdiff_t index, size_t count) {
  if (index < 0 || static_cast<size_t>(index) >= count) {
    throw EListError(Format(u"List index out of bounds (%d)", index));
  }
  return static_cast<size_t>(index);
}

}  // namespace Norvik
