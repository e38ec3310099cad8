#pragma once

#include <atomic>
#include <mutex>

#include "Core/Serialization/SerializableObject.h"
#include "Core/Variables/AntiRecursion.h"
#include "Platform/Files/TracedText.h"

namespace Norvik::Core {

/// A variable's value at one moment, with what it takes to show it.
struct TVariableReading {
  TVariableType Type{TVariableType::btVariant};
  /// Of the variable's type, unless it is text from the environment.
  Variant Value;
  String FormatString;
  bool IsMacro{false};
  /// The value comes from the environment or from a macro, so its text is not formatted.
  bool IsVerbatim{false};
  /// The record of the text, when an expansion made it or a step cut it from one: its default's, or a text that an
  /// action expanded to set it. A path that the value leads is judged by it too (Platform/Files/DeletionGuard.h).
  Os::TTrace Trace;

  /// Empty for a value that has no text.
  String Text() const;
  /// The text with its record, mapped through the format: the format's own text is data.
  Os::TTracedText Traced() const;
};

/// A named, typed value. Its default value is a text with references, which a reset expands; a macro is reset whenever
/// it is read. The value of a `MakeEnv` variable, and of one of the environment scope, lives in the environment block.
///
/// Any thread may use it. Its lock guards only its fields, and is never held while something is expanded.
class TCustomVariable : public TSerializableObject {
  CZ_CLASS(TCustomVariable, TSerializableObject)
 public:
  /// What a macro does with the value that a reading gives it.
  enum class TMacroResult { Keep, Discard };

  String GetName() const;
  /// A namespace finds a variable by the name that it had when it was added.
  void SetName(StringView name);
  /// The name of the namespace, a dot, and the variable's name.
  String GetFullName() const;
  String GetGroupName() const;
  void SetGroupName(StringView name);
  String GetComment() const;
  void SetComment(StringView comment);
  String GetDefaultValue() const;
  void SetDefaultValue(StringView text);
  /// A default that a step expanded already, with the record that its expansion made, which every reset and every
  /// reading of a macro gives the value, as long as the default stays this text.
  void SetExpandedDefault(const Os::TTracedText& expanded);
  /// The default value, enciphered with the algorithm of the project that the variable belongs to.
  String GetEncryptedValue() const;
  void SetEncryptedValue(StringView cipherText);
  String GetFormatString() const;
  void SetFormatString(StringView pattern);
  TVariableType GetVariableType() const;
  void SetVariableType(TVariableType type);
  StringView GetVariableTypeName() const { return VariableTypeName(GetVariableType()); }
  bool GetIsPassword() const { return GetVariableType() == TVariableType::btPassword; }
  bool GetMakeEnv() const;
  void SetMakeEnv(bool makeEnv);
  bool GetIsMacro() const;
  void SetIsMacro(bool isMacro);
  bool GetIsPersistent() const;
  void SetIsPersistent(bool isPersistent);
  bool GetCanonicalizePath() const;
  void SetCanonicalizePath(bool canonicalize);
  virtual TVariableScope GetVariableScope() const { return FVariableScope; }
  virtual void SetVariableScope(TVariableScope scope) { FVariableScope = scope; }

  /// These read a macro with the variable's own expander, and raise when that fails.
  Variant GetAsVariant();
  String GetAsString();
  /// Reads the value, and has a macro evaluated by `expander`, once.
  TVariableReading Read(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                        TExpandErrors errors = TExpandErrors::Raise, TMacroResult result = TMacroResult::Keep);
  /// The same with the variable's own expander.
  TVariableReading Read(IVariableAntiRecursion& guard, TExpandErrors errors = TExpandErrors::Raise);
  /// Adds the value to `text` when it is text that a reading gives as it is: not a macro's, a password's or the
  /// environment's, and not formatted; and gives `trace`, when asked, the record that it was made with. For any other
  /// value it adds nothing and answers false.
  bool AppendPlainText(String& text, Os::TTrace* trace = nullptr) const;
  /// The variant type of a `btVariant` variable's value.
  TVarType GetVariantType() const;
  bool CanConvertToString() const;

  /// A macro ignores these three. A value that does not fit the type raises `EVariableTypeException`.
  void SetAsVariant(const Variant& value);
  /// Text is stored as it is, whatever `CanonicalizePath` says.
  void SetAsString(StringView text);
  /// `SetAsVariant` for a value that an expansion made, or a step cut from one, with its record
  /// (`TVariableReading::Trace`); a value of another type than text keeps none.
  void SetAsExpanded(const Variant& value, Os::TTrace trace);
  void SetAsExpanded(const Os::TTracedText& text) { SetAsExpanded(text.Text(), text.Trace()); }
  /// Adds `text`, after `separator` unless the value is empty, as one step, with its record. Returns the joined text.
  String Append(StringView separator, const Os::TTracedText& text);

  /// Gives the variable its default value. Raises `EVariableResetException` when that fails.
  void Reset(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
             TExpandErrors errors = TExpandErrors::Raise);
  /// The same with the variable's own expander.
  void Reset();

  /// The namespace is held weakly, and null leaves it. `AddVariable` calls this and `SetExpander`.
  void SetVariableNamespace(IVariableNameSpace* variables);
  Ref<IVariableNameSpace> GetVariableNamespace() const;
  TVariableExpanderFunc GetExpander() const;
  void SetExpander(TVariableExpanderFunc expander);

  /// A copy with the same definition and value, which belongs to no namespace.
  virtual Ref<IVariable> Clone() const = 0;
  /// A new stand-in for this variable, to be added to another namespace.
  Ref<IVariable> Proxify();
  bool GetIsProxy() const { return FProxied != nullptr; }
  /// The variable behind a proxy; any other is its own.
  IVariable& GetImplementation() { return FProxied ? *FProxied : *this; }
  const IVariable& GetImplementation() const { return FProxied ? *FProxied : *this; }
  /// Has the processor fetch what a reading of the value reads, for a caller that reads many variables in turn and
  /// would otherwise wait for the memory of each.
  void PrefetchForReading() const {
    const char* const end = reinterpret_cast<const char*>(&FFields.Name);
    for (const char* at = reinterpret_cast<const char*>(this); at < end; at += 64) __builtin_prefetch(at);
  }

  /// Changes whenever any variable becomes, or stops being, a macro or a password, so lists of those can be kept.
  static uint64_t KindsVersion();
  /// Whether any variable is a password now. While none is, no text has anything to mask.
  static bool PasswordsExist();
  /// The same for macros.
  static bool MacrosExist();
  /// Counts every change of what a variable's reading gives: its value, type, format, default or kind.
  static uint64_t ChangeCount();
  /// The variables (each itself, never a proxy) that changed after the count `since`, in order, or nothing when more
  /// changed since than are remembered. What is gathered from the values in scope is so kept at the cost of the
  /// changes.
  static std::optional<std::vector<const IVariable*>> ChangedSince(uint64_t since);
  /// The variable of the change that the count was `at` before it, or null when it is no longer remembered.
  static const IVariable* ChangeAt(uint64_t at);

  String GetRenamedProperty(StringView name) const override;

 protected:
  TCustomVariable() = default;
  ~TCustomVariable() override;
  /// A proxy of `proxied`.
  explicit TCustomVariable(Ref<IVariable> proxied);

  /// For `Clone`: takes the definition, scope and value of `source`.
  void CopyFrom(const TCustomVariable& source);
  void CreateIn(ISerializable* parent) override;

  /// Null unless this is a proxy. It is never a proxy itself.
  const Ref<IVariable> FProxied;

 private:
  /// A field that is written under the lock and read without it, since every step asks for it several times.
  template <class T>
  class TAtomicField {
   public:
    TAtomicField(T value) : FValue(value) {}
    TAtomicField(const TAtomicField& other) : FValue(other) {}
    TAtomicField& operator=(const TAtomicField& other) { return *this = static_cast<T>(other); }
    TAtomicField& operator=(T value) {
      FValue.store(value, std::memory_order_release);
      return *this;
    }
    operator T() const { return FValue.load(std::memory_order_acquire); }

   private:
    std::atomic<T> FValue;
  };

  /// What a proxy shares with its variable.
  struct TFields {
    // What a reading of a text value reads comes first, so that a pass over many variables finds it in few lines of
    // memory.
    TAtomicField<TVariableType> Type{TVariableType::btVariant};
    TAtomicField<bool> MakeEnv{false};
    TAtomicField<bool> IsMacro{false};
    bool IsPersistent{false};
    bool CanonicalizePath{false};
    // The type chooses one of these values. The others keep what they last held.
    Variant VariantValue{String()};
    Variant StringValue{String()};
    /// The leads of the expansion that made the value, if one did.
    Os::TTrace ValueTrace;
    String FormatString;
    String Name;

    String NamespaceName;
    String GroupName;
    String Comment;
    String DefaultValue;
    /// The record of a default that was expanded already, if it was.
    Os::TTrace DefaultTrace;
    Variant IntValue{int64_t{0}};
    Variant DoubleValue{0.0};
    Variant DateTimeValue{Now()};
    Variant BoolValue{false};

    Variant& ValueOf(TVariableType type);
  };

  /// The shared fields, locked for as long as it lives.
  class TLockedFields;
  struct TEvaluation;

  TLockedFields Fields() const;
  /// After the change.
  void NoteChange() const;
  /// The shared fields, for those that are read without the lock.
  const TFields& AtomicFields() const { return FProxied ? FProxied->FFields : FFields; }
  bool IsMirrored() const;
  TEvaluation EvaluateDefault(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                              TExpandErrors errors);
  Variant Convert(const Variant& value, TVariableType type) const;
  Os::TTrace ConvertedTrace(const Variant& value, const Variant& converted, Os::TTrace trace) const;

  mutable std::recursive_mutex FLock;
  std::atomic<TVariableScope> FVariableScope{TVariableScope::vtProject};
  mutable TFields FFields;
  TWeakReference<IVariableNameSpace> FVariableNamespace;
  TVariableExpanderFunc FExpanderFunc;
};

/// The variable of a project or a local namespace, as files store it.
class TVariable final : public TCustomVariable {
  CZ_CLASS(TVariable, TCustomVariable)
 public:
  TVariable() = default;
  Ref<IVariable> Clone() const override;
};

/// Shows a variable in a second namespace. Only its scope, namespace and expander are its own.
class TVariableProxy final : public TCustomVariable {
 public:
  explicit TVariableProxy(IVariable& variable);
  Ref<IVariable> Clone() const override;
};

/// The integer, float or Boolean that a default value spells, else the text itself.
Variant CreateDefaultValue(StringView text);
/// False for a text that no reading takes for a number: after blanks, every number begins with a digit, a point, a
/// sign or a "$". Most values are words, which this tells before any reading is tried.
bool MayBeNumber(StringView text);

}  // namespace Norvik::Core
