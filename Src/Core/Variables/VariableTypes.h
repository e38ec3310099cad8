#pragma once

// What variables, namespaces and their users share. Include this where the classes need not be complete.

#include <functional>

#include "Core/Classes/VariableType.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Core {

CZ_ENUM(TVariableScope, vtLocal, vtParameters, vtProject, vtSystem, vtEnvironment, vtInvalid);
using TVariableScopes = TSet<TVariableScope>;

class TCustomVariable;
class TVariableNamespace;
class TVariableAntiRecursion;
using IVariable = TCustomVariable;
using IVariableNameSpace = TVariableNamespace;
using IVariableAntiRecursion = TVariableAntiRecursion;

CZ_EXCEPTION(EVariableException, Exception);
CZ_EXCEPTION(EVariableDoesNotExist, EVariableException);
CZ_EXCEPTION(EVariableRecursionException, EVariableException);
CZ_EXCEPTION(EVariableFormatException, EVariableException);
CZ_EXCEPTION(EVariableTypeException, EVariableException);
/// The default values of a namespace refer to each other in a circle.
CZ_EXCEPTION(ECZVariableRecursionException, EVariableException);
CZ_EXCEPTION(EInvalidExpressionException, Exception);
/// An expansion built more text than `TVariableAntiRecursion::MaxTextBuilt`.
CZ_EXCEPTION(EExpansionTooLarge, EInvalidExpressionException);

/// What stands for a password wherever its text must not be shown.
inline constexpr StringView PasswordMask = u"*****";
/// The same in the notice of a reset or a macro, and as the text that a password's members see.
inline constexpr StringView ShortPasswordMask = u"****";

/// What a failed expansion does. `Ignore` leaves a reference that does not parse as written, and gives empty text when
/// an evaluation fails.
enum class TExpandErrors { Raise, Ignore };

/// How a variable has its default value expanded. `variables` is the namespace that owns it, when there is one.
using TVariableExpanderFunc = std::function<String(IVariableNameSpace* variables, StringView text,
                                                   IVariableAntiRecursion& guard, TExpandErrors errors)>;

/// An action with a namespace of its own.
class IOwnsVariableNamespace : public virtual IInterface {
 public:
  /// Makes the namespace of the action's parent the parent of its own.
  virtual void UpdateNamespaceParent() = 0;
};

}  // namespace Norvik::Core
