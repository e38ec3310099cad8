#pragma once

#include "Core/Parsing/ASTNode.h"
#include "Core/Variables/Expressions/Descriptor.h"
#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {

enum class TExpressionASTNodeType {
  /// The root. Its children are the references that parsed and the escapes; the text between them has no node.
  Source,
  /// A reference with its delimiters. Its children are its chain of members.
  VariableExpression,
  ObjectExpression,
  ObjectProperty,
  /// Its children are its parameters, and theirs are the pieces to join: literals, escapes and references.
  FunctionExpression,
  Parameter,
  Literal,
  Escaped,
};

struct TExpressionNode : TASTNodeBase<TExpressionNode, TExpressionASTNodeType> {
  /// What a literal or an escape stands for.
  String Text;
  /// Of an object or a member.
  Ref<IDescriptor> Descriptor;
  Ref<IVariable> Variable;
  /// False after "!": the variable's text is not expanded again.
  bool ExpandExpression{true};
  /// An environment variable that is named with a namespace gives its start value.
  bool UseDefault{false};
};

}  // namespace Norvik::Core
