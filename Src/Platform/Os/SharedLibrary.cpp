#include "Platform/Os/SharedLibrary.h"

#include <dlfcn.h>

namespace Norvik::Os {

TSharedLibrary::TSharedLibrary(StringView name, TSymbols symbols)
    : FName(name), FIsInterposable(symbols == TSymbols::Interposable) {
  // The loader takes the empty name for the program itself.
  if (name.empty()) throw ELibraryLoadError(u"No library is named");
  FHandle = dlopen(ToUtf8(name).c_str(), RTLD_NOW | (symbols == TSymbols::Local ? RTLD_LOCAL : RTLD_GLOBAL));
  if (!FHandle) throw ELibraryLoadError(FromUtf8(dlerror()));
}

void* TSharedLibrary::Address(const char* name) const { return dlsym(FIsInterposable ? RTLD_DEFAULT : FHandle, name); }

}  // namespace Norvik::Os
