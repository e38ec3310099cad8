/*
 * Keeps the table of known compilers and makes adapters, settings and settings pages from its
 * rows. One lock guards the table, and each public method takes it for its whole run. Rows must be
 * registered before a lookup can find them.
 */
#include "PlugIns/JavaPackage/Compiler/CompilerFactory.h"

#include "Platform/Text/StringUtils.h"

namespace Norvik::JavaPackage {

void TCZJavaCompilerFactory::RegisterCompiler(const TCZJavaCompilerDef& compiler) {
  const std::lock_guard guard(FLock);
  // The row holds its name and executable as views, so their text must outlive the factory, as
  // literals do.
  const auto known =
      std::ranges::find_if(FCompilers, [&](const auto& each) { return SameText(each.Name, compiler.Name); });
  if (known == FCompilers.end()) {
    FCompilers.push_back(compiler);
  } else {
    *known = compiler;
  }
}

void TCZJavaCompilerFactory::GetCompilerNames(TStringList& names) const {
  const std::lock_guard guard(FLock);
  names.Clear();
  for (const TCZJavaCompilerDef& compiler : FCompilers) names.Add(compiler.Name);
}

// The caller must hold FLock, which cannot be taken twice. The pointer goes into the vector, so a
// later registration may invalidate it.
const TCZJavaCompilerDef* TCZJavaCompilerFactory::Find(StringView name) const {
  const auto found = std::ranges::find_if(FCompilers, [&](const auto& each) { return SameText(each.Name, name); });
  return found == FCompilers.end() ? nullptr : &*found;
}

Ref<ICZJavaCompilerAdapter> TCZJavaCompilerFactory::CreateAdapter(StringView compilerType,
                                                                  TCZJavaCompilerAction& action) const {
  const std::lock_guard guard(FLock);
  const TCZJavaCompilerDef* compiler = Find(compilerType);
  if (!compiler) {
    // "Sun Javac 1.4.2" has no row of its own and gets that of "Sun Javac 1.4". With overlapping
    // names the earlier row wins.
    const auto found =
        std::ranges::find_if(FCompilers, [&](const auto& each) { return compilerType.starts_with(each.Name); });
    if (found != FCompilers.end()) compiler = &*found;
  }
  // The adapter copies the row, so it stays valid after the lock is released, but it holds the
  // action by reference.
  return compiler ? New<TCZDefaultCompilerAdapter>(*compiler, action) : nullptr;
}

Ref<ICZJavaCompilerSettings> TCZJavaCompilerFactory::CreateSettings(StringView compilerName) const {
  const std::lock_guard guard(FLock);
  const TCZJavaCompilerDef* compiler = Find(compilerName);
  if (!compiler || !compiler->SettingsClass) return nullptr;
  return compiler->SettingsClass->CreateInstance().As<ICZJavaCompilerSettings>();
}

TPropertyPageClass TCZJavaCompilerFactory::GetSettingsPageClass(StringView settingsClassName) const {
  const std::lock_guard guard(FLock);
  const auto found = std::ranges::find_if(FCompilers, [&](const auto& each) {
    return each.SettingsClass && each.SettingsClass->ClassName() == settingsClassName;
  });
  return found == FCompilers.end() ? TPropertyPageClass() : found->SettingsPage;
}

TCZJavaCompilerFactory& CZJavaCompilerFactory() {
  // Built on the first call, so it is ready however early a caller registers.
  static TCZJavaCompilerFactory factory;
  return factory;
}

}  // namespace Norvik::JavaPackage
