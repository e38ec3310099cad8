/*
 * Loads the default event scripts from an XML file into a map and looks them up by language,
 * action type and script name. The constructor does all the reading, so lookups touch only memory
 * and leave the map unchanged.
 */
#include "Core/CustomActions/DefaultActionScripts.h"

#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Xml/Xml.h"

namespace Norvik::Core {

TCZDefaultActionScriptProvider::TCZDefaultActionScriptProvider(StringView fileName) try {
  const auto file = Xml::TDocument::LoadFile(fileName, Os::ReadBounds::XmlDocument);
  for (const Xml::TNode& script : file.SelectNodes(u"/defaultscripts/scripts/action/script")) {
    const Xml::TNode action = script.Parent();
    const std::vector<Xml::TNode> children = script.Children();
    // Only a CDATA child counts as the text. A script element without one still takes its key,
    // with an empty text, so a later duplicate can't fill it in.
    const auto text = std::ranges::find_if(children, &Xml::TNode::IsCData);
    // The first of a name is the one that counts.
    FScripts.try_emplace({action.Parent().Attribute(u"language"), action.Attribute(u"type"), script.Attribute(u"name")},
                         text == children.end() ? String() : text->Text());
  }
} catch (const Xml::EXmlParseError& error) {
  // Only parse errors are reworded; other exceptions of the load pass through unchanged.
  throw Exception(u"Error loading DefaultActionScripts.xml : " + error.Reason);
}

String TCZDefaultActionScriptProvider::GetDefaultScript(StringView language, StringView actionType,
                                                        StringView scriptName) const {
  const auto found = FScripts.find({String(language), String(actionType), String(scriptName)});
  return found == FScripts.end() ? String() : found->second;
}

const TCZDefaultActionScriptProvider& CZDefaultActionScriptProvider() {
  static const TCZDefaultActionScriptProvider provider(
      Os::CombinePath(Os::TPathUtils::GetAppPath(), u"DefaultActionScripts.xml"));
  return provider;
}

}  // namespace Norvik::Core
