#pragma once

// The built-in functions, constants and objects. Each family has a file, with its rows of the table.

#include "Platform/Automation/ScriptBackEnd.h"
#include "Platform/VBScript/Objects.h"

namespace Norvik::VBScript {

enum class TExecuteIn { CallersScope, GlobalScope };

inline constexpr uint32_t InitialRandomState = 0x50000;

/// What the library needs of the run that calls it.
class IRunServices {
 public:
  virtual IScriptHost& Host() = 0;
  virtual uint32_t& RandomState() = 0;
  virtual Variant Eval(StringView expression) = 0;
  virtual void Execute(StringView statements, TExecuteIn where) = 0;
  virtual Variant GetRef(StringView name) = 0;

 protected:
  ~IRunServices() = default;
};

/// The arguments of a built-in function.
class TCall {
 public:
  TCall(IRunServices& run, TScriptMethodArgs arguments) : Run(run), FArguments(arguments) {}

  size_t Count() const { return FArguments.size(); }
  bool Has(size_t index) const { return index < Count() && !IsOmitted((*this)[index]); }
  const Variant& operator[](size_t index) const { return FArguments[index].Target(); }

  /// A variable's text is not copied, so the view must not be used after script code has run.
  StringView Text(size_t index);
  StringView Text(size_t index, StringView otherwise) { return Has(index) ? Text(index) : otherwise; }
  double Double(size_t index) const { return ToDouble((*this)[index]); }
  TDateTime Date(size_t index) const { return ToDate((*this)[index]); }
  int32_t Long(size_t index) const { return ToLong((*this)[index]); }
  int32_t Long(size_t index, int32_t otherwise) const { return Has(index) ? Long(index) : otherwise; }
  /// Outside the range it is an invalid argument.
  int32_t LongIn(size_t index, int32_t least, int32_t most = INT32_MAX, std::optional<int32_t> otherwise = {}) const;
  /// Reads an optional `vbBinaryCompare` or `vbTextCompare`.
  bool IgnoresCase(size_t index) const { return LongIn(index, 0, 1, 0) == 1; }
  /// A Null from `index` on is an invalid use of Null, whatever is wrong with the other arguments.
  void RefuseNullFrom(size_t index) const;

  IRunServices& Run;

 private:
  TScriptMethodArgs FArguments;
};

/// What a function makes of Null. Unless it `Inspects` its arguments, an object stands for its default member.
enum class TOnNull : uint8_t {
  Raises,  ///< When it converts the argument
  First,   ///< It answers Null when the first argument is Null
  Any,     ///< ... when any is
  Inspects,
};

/// Where a function may stand: the conversions give no statement, and `Randomize` no value.
enum class TCallForm : uint8_t { Either, ValueOnly, StatementOnly };
enum class TCalledAs : uint8_t { Value, Statement };

struct TBuiltIn {
  StringView Name;
  size_t Least;
  size_t Most;
  TOnNull OnNull;
  Variant (*Function)(TCall& call);
  TCallForm Form{TCallForm::Either};
};

/// Both ignore letter case.
const TBuiltIn* FindBuiltIn(StringView name);
std::optional<Variant> FindConstant(StringView name);

Variant CallBuiltIn(const TBuiltIn& builtIn, IRunServices& run, TScriptMethodArgs arguments,
                    TCalledAs how = TCalledAs::Value);

std::span<const TBuiltIn> ConversionFunctions();
std::span<const TBuiltIn> TextFunctions();
std::span<const TBuiltIn> ArrayFunctions();
std::span<const TBuiltIn> NumberFunctions();
std::span<const TBuiltIn> DateFunctions();
std::span<const TBuiltIn> FormatFunctions();
std::span<const TBuiltIn> SystemFunctions();

/// The position of `part` at or after `from`, or `npos`.
inline size_t FindPart(StringView text, StringView part, size_t from, bool ignoresCase) {
  return ignoresCase ? FindText(text, part, from) : text.find(part, from);
}

Variant LoadPicture(StringView fileName);

class TErrObject final : public TLibraryObject {
  CZ_SCRIPT_OBJECT(TErrObject)

 public:
  StringView TypeName() const override { return u"Object"; }

  TErrorInfo Info;
};

}  // namespace Norvik::VBScript
