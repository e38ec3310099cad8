#pragma once

#include <exception>
#include <typeinfo>

#include "Platform/Rtl/String.h"

namespace Norvik {

/// The base of every error that we raise. A kind of error is one line:
///
///     CZ_EXCEPTION(EParseError, Exception);
///
/// Catch `std::exception` where any failure must be caught, and read it with `ExceptionMessage`.
class Exception : public std::exception {
 public:
  explicit Exception(StringView message);

  const String& Message() const { return FMessage; }
  /// The name of the most derived class, without its namespace.
  String ClassName() const;
  const char* what() const noexcept override { return FWhat.c_str(); }

 private:
  String FMessage;
  TBytes FWhat;
};

#define CZ_EXCEPTION(Name, Base) \
  class Name : public Base {     \
   public:                       \
    using Base::Base;            \
  }

CZ_EXCEPTION(EArgumentException, Exception);
CZ_EXCEPTION(EArgumentNilException, EArgumentException);
CZ_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
CZ_EXCEPTION(EAssertionFailed, Exception);
CZ_EXCEPTION(EConvertError, Exception);
CZ_EXCEPTION(EInvalidOperation, Exception);
CZ_EXCEPTION(EListError, Exception);
CZ_EXCEPTION(ERangeError, Exception);

/// The message and the class name of any exception, ours or the library's.
String ExceptionMessage(const std::exception& error);
String ExceptionClassName(const std::exception& error);

/// A type's name as it was declared, without its namespace.
String DeclaredName(const std::type_info& type);

/// Raises `EAssertionFailed` unless `condition` holds. It never aborts, and is never compiled out.
inline void Assert(bool condition, StringView message = u"Assertion failure") {
  if (!condition) throw EAssertionFailed(message);
}

/// Returns `index` as a position, or raises `EListError` unless it lies in a list of `count` items.
size_t CheckedIndex(std::ptrdiff_t index, size_t count);

}  // namespace Norvik
