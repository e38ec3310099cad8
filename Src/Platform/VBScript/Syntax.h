#pragma once

// A compiled script. It never changes, so threads can share it. Operator chains and member paths are flat lists, which
// makes the tree only as deep as the source is nested.

#include <memory>

#include "Platform/Rtl/TextMap.h"
#include "Platform/VBScript/Operators.h"

namespace Norvik::VBScript {

struct TExpression;

/// One step of a path: `.Member`, `.Member(Arguments)` or `(Arguments)`.
struct TStep {
  String Member;
  bool HasArguments{false};
  std::vector<TExpression> Arguments;
};

struct TExpression {
  enum class TKind : uint8_t {
    Literal,  ///< `Value`
    Name,     ///< The name in `Slot`, which is also the first of `Steps`
    Path,     ///< `Steps` from the one operand
    Me,
    With,           ///< The object of the innermost `With`
    New,            ///< `Value` is the class's name
    Parenthesised,  ///< Its operand is not passed by reference
    Negate,
    Not,
    Chain,  ///< `Operators` between `Operands`, applied from left to right
  };

  bool IsBareName() const { return Kind == TKind::Name && Steps.size() == 1 && !Steps[0].HasArguments; }

  TKind Kind{TKind::Literal};
  size_t Slot{0};
  Variant Value;
  std::vector<TStep> Steps;
  std::vector<TExpression> Operands;
  std::vector<TOperator> Operators;
};

/// How a statement ended.
enum class TFlow : uint8_t { Next, ExitDo, ExitFor, ExitProcedure };

struct TStatement;
using TBlock = std::vector<TStatement>;

/// A part of an `If` or a `Select Case`. One without tests is the `Else`.
struct TBranch {
  int Line{0};
  int Column{0};
  std::vector<TExpression> Tests;
  TBlock Body;
};

struct TStatement {
  /// With what `Expressions` holds.
  enum class TKind : uint8_t {
    Call,    ///< The call
    Let,     ///< Target and value
    Set,     ///< Target and value
    Append,  ///< The same, of the form `s = s & ...`
    Dim,     ///< The fixed arrays, with their bounds as arguments
    ReDim,   ///< The arrays, with their bounds as arguments
    ReDimPreserve,
    Erase,  ///< The arrays
    If,
    Select,     ///< The value
    For,        ///< Counter, start, limit and step
    ForEach,    ///< Element and group
    DoWhile,    ///< The condition, if any, tested before each turn
    LoopWhile,  ///< The condition, tested after each turn
    With,       ///< The object
    Exit,
    ResumeNext,
    GoToZero,
  };

  TKind Kind{TKind::Call};
  /// What an `Exit` leaves, or the `Exit` that leaves this loop.
  TFlow Exit{TFlow::Next};
  bool IsUntil{false};
  int Line{0};
  int Column{0};
  std::vector<TExpression> Expressions;
  TBlock Body;
  std::vector<TBranch> Branches;
};

/// A variable or constant. It exists from the start of its code, wherever it is written; a fixed array of that code
/// is Empty until its `Dim` statement runs.
struct TDeclaration {
  size_t Slot{0};
  /// The upper bounds of an array that is there from the start; none for a dynamic one.
  std::optional<std::vector<int32_t>> Bounds;
  std::optional<Variant> Constant;
};

/// A procedure's body or a script's global code. Each name that it uses has a slot.
struct TCode {
  std::vector<String> Names;
  TTextMap<size_t> Slots;
  std::vector<TDeclaration> Declarations;
  TBlock Body;
  bool IsExplicit{false};
};

struct TProcedure {
  struct TParameter {
    size_t Slot;
    bool IsByValue;
  };

  String Name;
  bool IsPublic{true};
  std::vector<TParameter> Parameters;
  /// For a function and a `Property Get`.
  std::optional<size_t> ResultSlot;
  TCode Code;
};

struct TClass {
  struct TMember {
    std::optional<size_t> Field;
    bool IsPublicField{false};
    bool IsMethod{false};
    /// `Get` is also a method.
    std::optional<TProcedure> Get, Let, Set;
  };

  String Name;
  /// The slot of a field is its index.
  std::vector<TDeclaration> Fields;
  TTextMap<TMember> Members;
  String DefaultMember;
};

struct TScript {
  TCode Code;
  /// With the slots of their names.
  std::vector<std::pair<size_t, TProcedure>> Procedures;
  std::vector<std::shared_ptr<const TClass>> Classes;
  /// When the text is an expression.
  std::optional<TExpression> Value;
};

}  // namespace Norvik::VBScript
