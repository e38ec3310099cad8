#pragma once

// Creates objects by ProgID or by class id ("{...}"), ignoring case: first through the factories of this process, and
// then through a shared library that the registry names. Any thread may use it.

#include <functional>

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik {

CZ_EXCEPTION(EOleSysError, Exception);

using TObjectFactory = std::function<Ref<IInterface>()>;

/// Either name may be empty. A later registration of a name replaces the earlier one.
void RegisterObjectFactory(StringView progID, StringView classID, const TObjectFactory& factory);

/// Never null. Raises `EOleSysError` when there is no such class, and `ELibraryLoadError` when its library is unfit.
Ref<IInterface> CreateRegisteredObject(StringView name);

}  // namespace Norvik

/// What a library under HKEY_CLASSES_ROOT\CLSID\{id}\InprocServer32 exports. The id is in upper case, with its braces.
/// The function leaves `object` null for a class that it does not have.
extern "C" void CZCreateObject(const char16_t* classID, Norvik::Ref<Norvik::IInterface>* object);
