#pragma once

#include "Core/ScriptObjects/MemberList.h"

namespace Norvik::Core {

/// What has been registered for classes, and the member list that follows from it for each. Any thread may use it.
///
/// A list never changes: a registration makes new ones, and wrappers that exist keep theirs. The first filter that is
/// used for a class decides its members for good.
class TDispatchWrapperData {
 public:
  static std::shared_ptr<const TMemberList> GetMemberListForClass(const TClassInfo& type,
                                                                  const TMemberListFilter& filter);

  /// The first registration of a name for a class stays.
  static void RegisterMethod(const TClassInfo& type, TMemberData method);
  /// With those of the ancestors; of two with the same name, the nearer.
  static std::vector<TMemberData> GetRegisteredMethodsForClass(const TClassInfo& type);

  /// The first wrapper class of a class stays.
  static void RegisterWrapper(const TClassInfo& type, const TClassInfo& wrapperClass);
  /// That of the class or its nearest ancestor, or null.
  static const TClassInfo* GetWrapperClass(const TClassInfo& type);

  static void Cleanup();
};

}  // namespace Norvik::Core
