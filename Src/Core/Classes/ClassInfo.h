#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "Core/Classes/PropertyInfo.h"

namespace Norvik::Core {

/// Which of a class's own methods, or properties, scripts see.
struct TExposure {
  bool IncludeInherited{true};
  bool ExposePublic{false};
  bool ExposePublished{true};
  /// Typically a list of names.
  StringView Excluded;

  /// Whether the name occurs anywhere in `Excluded`, with its case.
  bool IsExcluded(StringView name) const { return Contains(Excluded, name); }
};

/// The reflection table of one class. It feeds the file formats, cloning, scripts, pages and the action reference.
/// There is one for each class, it never changes once built, and any thread may read it. See Persistent.h.
class TClassInfo {
 public:
  /// What a class says about itself as a whole. None of it is inherited.
  struct THead {
    /// The type name in project files; empty for a class that is not stored.
    StringView StoredName;
    /// Further type names that read as this class.
    std::vector<StringView> StoredAliases;
    /// Class names under which older files hold this class.
    std::vector<StringView> OldClassNames;
    std::optional<TExposure> ExposeMethods;
    std::optional<TExposure> ExposeProperties;
    TAttachments Attachments;
  };

  /// The rows that a class declares itself.
  struct TOwnRows {
    std::vector<TPropertyInfo> Properties;
    TAttachments Attachments;
  };

  /// Where one run of a class's `Describe` goes. It runs once for the head and, only when the rows are first asked for,
  /// once more for them; the other pointer is null. So registering a class costs next to nothing.
  struct TDraft {
    const TClassInfo& Class;
    THead* Head;
    TOwnRows* Rows;
  };

  using TDescribe = void (*)(const TDraft&);
  using TFactory = Ref<TPersistent> (*)();

  TClassInfo(StringView className, const TClassInfo* base, TDescribe describe, TFactory factory);
  ~TClassInfo();

  StringView ClassName() const { return FClassName; }
  /// Null for `TPersistent`.
  const TClassInfo* Base() const { return FBase; }
  /// A small number, not 0, that no other class has in this process.
  int Index() const { return FIndex; }
  /// A class inherits from itself.
  bool InheritsFrom(const TClassInfo& ancestor) const;
  const THead& Head() const { return FHead; }

  /// False for an abstract class and for one whose constructor needs arguments.
  bool CanCreate() const { return FFactory != nullptr; }
  Ref<TPersistent> CreateInstance() const;

  const TOwnRows& OwnRows() const;
  /// With those of the ancestors, which come first. A row takes the place of an ancestor's row of the same name.
  std::span<const TPropertyInfo* const> Properties() const;
  /// The same rows, sorted by name without regard to case.
  std::span<const TPropertyInfo* const> PropertiesByName() const;
  /// Ignores case. Null when there is none.
  const TPropertyInfo* FindProperty(StringView name) const;
  /// Raises when there is none.
  const TPropertyInfo& GetProperty(StringView name) const;

 private:
  struct TRows;
  const TRows& Rows() const;

  StringView FClassName;
  const TClassInfo* FBase;
  TDescribe FDescribe;
  TFactory FFactory;
  int FIndex;
  THead FHead;
  mutable std::once_flag FRowsBuilt;
  mutable std::unique_ptr<TRows> FRows;
};

}  // namespace Norvik::Core
