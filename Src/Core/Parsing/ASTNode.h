#pragma once

#include <vector>

#include "Core/Parsing/TextPosition.h"

namespace Norvik::Core {

/// The base of a syntax tree whose nodes are values of the class `TNode`, told apart by a `TType`.
template <class TNode, class TType>
struct TASTNodeBase {
  TType NodeType{};
  TTextPositionRange Range;
  /// In text order.
  std::vector<TNode> ChildNodes;

  bool IsType(TType type) const { return NodeType == type; }
  bool Contains(int offset) const { return Range.Contains(offset); }

  /// The first child at that offset, or null.
  const TNode* FindNode(int offset) const {
    const auto found = std::ranges::find_if(ChildNodes, [=](const TNode& child) { return child.Contains(offset); });
    return found == ChildNodes.end() ? nullptr : &*found;
  }

  /// The innermost descendant at that offset, or null.
  const TNode* FindNodeRecursive(int offset) const {
    const TNode* child = FindNode(offset);
    const TNode* inner = child ? child->FindNodeRecursive(offset) : nullptr;
    return inner ? inner : child;
  }

  /// The innermost descendant of that type at that offset, or null.
  const TNode* FindDescendant(int offset, TType type) const {
    const TNode* child = FindNode(offset);
    if (!child) return nullptr;
    if (const TNode* inner = child->FindDescendant(offset, type)) return inner;
    return child->IsType(type) ? child : nullptr;
  }
};

}  // namespace Norvik::Core
