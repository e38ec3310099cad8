/*
 * Reads an SDK description, an XML file in MSBuild's namespace, into four strings. A failure to
 * load is raised again with a prefix; after that, each value is looked up by one query, and only
 * the name and system root are required.
 */
#include "PlugIns/DelphiPackage/Compile/PlatformSDK.h"

#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Xml/Xml.h"
#include "PlugIns/DelphiPackage/Projects/XmlUtils.h"

namespace Norvik::DelphiPackage {

TPlatformSDK TPlatformSDK::LoadFromFile(StringView fileName) {
  Xml::TDocument document;
  try {
    document = Xml::TDocument::LoadFile(fileName, Os::ReadBounds::XmlDocument);
  } catch (const std::exception& error) {
    throw Exception(u"Error loading sdk file : " + ExceptionMessage(error));
  }
  // XPath matches unprefixed names to no namespace, so "def" must be bound before the first query.
  document.SetSelectionNamespaces({{u"def", String(MSBuildNamespace)}});
  const auto read = [&](StringView name, StringView missing) -> String {
    const Xml::TNode node = document.SelectSingleNode(u"def:Project/def:PropertyGroup/def:Profile_" + name);
    // An empty `missing` marks an optional element. One that is present but empty passes, even
    // where it is required.
    if (!node && !missing.empty()) throw Exception(missing);
    return node ? node.Text() : String();
  };
  TPlatformSDK sdk;
  sdk.Name = read(u"sdkname", u"Invalid sdk file - no name element");
  sdk.SystemRoot = read(u"sysroot", u"Invalid sdk file - no sysroot element");
  sdk.LibPaths = read(u"librarypath", {});
  sdk.FrameworkPaths = read(u"frameworkroot", {});
  return sdk;
}

}  // namespace Norvik::DelphiPackage
