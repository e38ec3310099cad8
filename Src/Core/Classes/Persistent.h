#pragma once

// A class that describes itself in a reflection table starts with `CZ_CLASS` and defines `Describe`:
//
//     class TServer final : public TPersistent {
//       CZ_CLASS(TServer, TPersistent)
//      public:
//       String Host;
//       int Port = 80;
//     };
//
//     void TServer::Describe(TClassBuilder<TServer>& self) {
//       self.StoredAs(u"server");
//       CZ_PROPERTY(self, Host);
//       CZ_PROPERTY(self, Port).Default(80);
//     }
//
// `Describe` runs twice (see `TClassInfo::TDraft`), so it must do nothing but describe. Texts in a table are literals.

#include "Core/Classes/ClassBuilder.h"
#include "Core/Classes/ClassInfo.h"

namespace Norvik::Core {

/// The base of the classes that have a table.
class TPersistent : public TWeakReferencedObject {
 public:
  /// The base of `TClassBuilder` for this class and those below it. A family of classes can name a descendant of
  /// `TClassBuilderBase` here, to give its tables words of their own.
  using TBuilderBase = TClassBuilderBase;

  static const TClassInfo& Class();
  virtual const TClassInfo& ClassType() const { return Class(); }
  StringView ClassName() const { return ClassType().ClassName(); }
};

template <class T>
constexpr TClassInfo::TFactory FactoryOf() {
  if constexpr (requires { new T(); }) {
    return []() -> Ref<TPersistent> { return New<T>(); };
  } else {
    return nullptr;
  }
}

template <class T>
void DescribeClass(const TClassInfo::TDraft& draft) {
  TClassBuilder<T> builder(draft);
  T::Describe(builder);
}

/// The name that `CZ_CLASS` gives a class: its own, or the one given for each instance of a template.
constexpr StringView ClassNameOf(StringView own) { return own; }
constexpr StringView ClassNameOf(StringView, StringView given) { return given; }

}  // namespace Norvik::Core

/// The table is never destroyed, so objects can still use it while the process ends. A class template, whose instances
/// are classes of their own, names each with a third argument that lasts as long: `CZ_CLASS(TTool, TBase, Row.Name)`.
#define CZ_CLASS(Self, Base, ...)                                                         \
 public:                                                                                  \
  using Inherited = Base;                                                                 \
  static const ::Norvik::Core::TClassInfo& Class() {                                      \
    static const auto& info = *new ::Norvik::Core::TClassInfo(                            \
        ::Norvik::Core::ClassNameOf(u"" #Self __VA_OPT__(, __VA_ARGS__)), &Base::Class(), \
        &::Norvik::Core::DescribeClass<Self>, ::Norvik::Core::FactoryOf<Self>());         \
    return info;                                                                          \
  }                                                                                       \
  const ::Norvik::Core::TClassInfo& ClassType() const override { return Class(); }        \
  static void Describe(::Norvik::Core::TClassBuilder<Self>& self);                        \
                                                                                          \
 private:
