#pragma once

#include "Platform/Rtl/Exception.h"

namespace Norvik::Os {

CZ_EXCEPTION(ELibraryLoadError, Exception);

/// A loaded shared object. It stays loaded until the process ends, since its classes and functions may be held
/// anywhere.
class TSharedLibrary {
 public:
  /// Whether libraries that are loaded later can bind to this one's symbols. `Interposable` is `Global`, and a
  /// function is then found where the program would find it first, so that a library that was loaded before this one
  /// to stand in for it (a test's, through LD_PRELOAD) takes its place.
  enum class TSymbols { Local, Global, Interposable };

  /// A name without "/" is searched for as the system's loader does. Raises with the loader's message.
  explicit TSharedLibrary(StringView name, TSymbols symbols = TSymbols::Local);

  /// Null when there is no such function.
  template <class Function>
  Function* Find(const char* name) const {
    return reinterpret_cast<Function*>(Address(name));
  }
  /// Raises when there is none.
  template <class Function>
  Function* Get(const char* name) const {
    Function* function = Find<Function>(name);
    if (!function) throw ELibraryLoadError(FName + u" has no function " + FromUtf8(name));
    return function;
  }

 private:
  void* Address(const char* name) const;

  String FName;
  void* FHandle;
  bool FIsInterposable;
};

}  // namespace Norvik::Os

/// The function of a `TSharedLibrary` that a header declares under this name.
#define CZ_IMPORT(library, function) (library).Get<decltype(function)>(#function)

/// A member of a table of the functions of the `TSharedLibrary` that the table holds as `Library`: the function that a
/// header declares as `prefix` followed by `name`, under `name`.
#define CZ_IMPORTED(prefix, name) decltype(prefix##name)* const name = CZ_IMPORT(Library, prefix##name)
