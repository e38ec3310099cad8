#pragma once

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {

/// Puts some variables of a namespace in an order in which each comes after those that its default value refers to;
/// otherwise their order is kept. Raises `ECZVariableRecursionException` for a circle of two or more, and
/// `EVariableException` for a "$(" that is not closed.
std::vector<Ref<IVariable>> OrderForReset(IVariableNameSpace& owner, std::span<const Ref<IVariable>> variables);

}  // namespace Norvik::Core
