/*
 * Checks that the built-in actions are registered once and that their stored values survive the
 * project formats. The main test creates each registered type, changes its properties through
 * OtherValue, writes and reads the project in three formats and compares the results of
 * StoredValues. Another puts values by hand into saved text and XML, using IntoBlock and
 * IntoElement, to see that the readers accept them on either side of an object's block. The rest
 * look up older names and run an example project.
 */
#include "Core/Actions/ActionService.h"
#include "Core/BuiltInActions/CoreActions.h"
#include "Core/Classes/PropertyText.h"
#include "Core/Project/Formats/OlderFormats.h"
#include "Core/Project/Formats/TextFormat.h"
#include "Core/Project/Formats/XmlFormat.h"
#include "Core/Serialization/NVXMLWriter.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Fixture.h"
#include "Support/OwnPath.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

/// A value that the property does not have now.
Variant OtherValue(const TPropertyInfo& property, TPersistent& object) {
  const Variant now = property.GetValue(object);
  switch (property.Type.Kind) {
    case TTypeKind::Boolean: return !now.AsBoolean();
    case TTypeKind::Integer:
    case TTypeKind::Int64: return now.AsInt64() + 1;
    // Takes the next member and wraps at the end: with three names, 2 becomes (2 + 1) % 3 = 0, so
    // the result stays in range.
    case TTypeKind::Enumeration: return static_cast<int>((now.AsInteger() + 1) % property.Type.Enum->Names().size());
    // Holds quotes and angle brackets, which a format has to escape. The class and property names
    // make the value distinct, so values that were swapped show up too.
    case TTypeKind::Text: return object.ClassName() + u"'s <\"" + property.Name + u"\">";
    // The second line looks like a name with a value, which a reader must not mistake for a
    // property.
    case TTypeKind::Strings: return u"one\r\ntwo = 2\r\n";
    // Other kinds keep their value, so for them the round trip only compares what the object
    // started with.
    default: return now;
  }
}

// Visits only the direct children of the root, which is where the round-trip test puts its
// actions. Each entry names class and property, so a mismatch tells where it is.
std::vector<String> StoredValues(ICZProject& project) {
  std::vector<String> values;
  for (const Ref<ICZAction>& action : project.GetActionLists()->GetStartActionList()->GetRootAction()->ChildActions()) {
    for (const TPropertyInfo* property : action->ClassType().PropertiesByName()) {
      if (!property->IsStored(*action)) continue;
      values.push_back(action->ClassName() + u"." + property->Name + u"=" + GetPropAsString(*action, *property));
    }
  }
  return values;
}

TEST(CoreActions, AreRegisteredOnce) {
  ProjectFromOutline({});
  // The call above has registered the actions already, so this one must add nothing. The two
  // totals below have to be changed whenever a built-in action or category is added or removed.
  RegisterCoreActions();
  size_t count = 0;
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) count += category.Actions.size();
  EXPECT_EQ(count, 61u);
  EXPECT_EQ(ActionService()->GetCategories().size(), 8u);
  EXPECT_EQ(ActionService()->GetActionClass(u"Set Metrics"), nullptr);
}

TEST(CoreActions, EveryTypeSurvivesEveryFormat) {
  const Ref<ICZProject> project = ProjectFromOutline({});
  const Ref<ICZAction> root = project->GetActionLists()->GetStartActionList()->GetRootAction();
  for (const TBuildActionCategory& category : ActionService()->GetCategories()) {
    for (const IBuildActionInfo& type : category.Actions) {
      const Ref<ISerializable> action = TSerializationRegistry::CreateObject(*type->ActionClass, root, {});
      action->SetRootObject(project);
      action->RequireObjectID();
      for (const TPropertyInfo* property : action->ClassType().PropertiesByName()) {
        // Properties that TCZAction has too keep their values; only those that the type adds are
        // changed.
        const bool isOwn = !TCZAction::Class().FindProperty(property->Name);
        // Whether a property is stored is asked just before it is set, so values set earlier in
        // the loop can affect the answer.
        if (isOwn && property->IsStored(*action)) property->SetValue(*action, OtherValue(*property, *action));
      }
      root->AddChildObject(action);
      // Called last, when the object has its values and its parent.
      action->Loaded();
    }
  }
  // The path's extension selects both the writer and the reader.
  for (const StringView name : {u"all.czp8", u"all.czx8", u"all.czz8"}) {
    const String path = TestPath(name);
    TProjectWriterFactory::CreateWriter(path)->WriteToFile(*project, OwnPath(path));
    const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(path)->LoadFromFile(path);
    EXPECT_THAT(StoredValues(*loaded), testing::ContainerEq(StoredValues(*project))) << ToUtf8(name);
  }
}

/// `text` with `insert` put in at the start of the block of the first action of `type`, or at its end.
String IntoBlock(StringView text, StringView type, StringView insert, bool atStart) {
  const size_t head = text.find(type + u"\r\n");
  // Counts the characters between the line break and the type: with the break at 10 and the type
  // at 13, the indent is 13 - 10 - 1 = 2.
  const size_t indent = head - text.rfind(u'\n', head) - 1;
  // 7 is the length of "begin" with its line break, so this is the start of the block's first
  // line.
  const size_t begin = text.find(u"begin\r\n", head) + 7;
  // Looks for an "end" with the same indent, which passes over the ends of nested, deeper blocks.
  // Adding 2 keeps the line break in front of it.
  const size_t end = text.find(u"\r\n" + String(indent, u' ') + u"end\r\n", head) + 2;
  return String(text.substr(0, atStart ? begin : end)) + String(indent + 2, u' ') + insert + u"\r\n" +
         String(text.substr(atStart ? begin : end));
}

String IntoElement(StringView xml, StringView type, StringView insert, bool atStart) {
  // The 2 stands for the angle brackets of the opening tag, which must have no attributes to be
  // found. Otherwise the text goes right before the closing tag.
  const size_t at = atStart ? xml.find(u"<" + type + u">") + type.size() + 2 : xml.find(u"</" + type + u">");
  return String(xml.substr(0, at)) + insert + String(xml.substr(at));
}

TEST(CoreActions, AValueThatLandsInTheirObjectIsKeptWhereverItStandsBesideTheObjectsBlock) {
  struct TCase {
    StringView Outline;
    StringView Type;
    StringView Name;
    StringView Value;
    /// What the saved block holds then.
    StringView Saved;
    /// As the object XML format of older versions holds the value.
    StringView OlderProperty;
  };
  // The value is not always saved under the name it came with: isstack = True becomes listtype =
  // ltStack, and parameters N=5 becomes the value 5 of the parameter N.
  const TCase cases[] = {
      {u"fileset.define FileSetName=S\n fileset", u"action.fileset.define", u"basedirectory", u"/in",
       u"basedirectory = /in", uR"(<Property name="BaseDirectory" type="string">/in</Property>)"},
      {u"stack-queue.define ListName=L\n list", u"action.stack-queue.define", u"isstack", u"True",
       u"listtype = ltStack", uR"(<Property name="IsStack" type="Boolean">True</Property>)"},
      {u"call Build N=41\ntarget Build\n param N", u"action.target.execute", u"parameters", u"N=5", u"value = 5",
       uR"(<Property name="Parameters" type="TStrings"><![CDATA[N=5]]></Property>)"},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(ToUtf8(row.Type));
    const Ref<ICZProject> project = ProjectFromOutline(row.Outline);
    const String text = WriteTextProject(*project);
    const String xml = WriteXmlProject(*project).ToString();
    const String line = row.Name + u" = " + row.Value;
    const String element = u"<" + row.Name + u">" + row.Value + u"</" + row.Name + u">";
    for (const bool atStart : {true, false}) {
      SCOPED_TRACE(atStart ? "before the block" : "after the block");
      const String fromText = WriteTextProject(*ReadTextProject(IntoBlock(text, row.Type, line, atStart)));
      const String fromXml =
          WriteTextProject(*ReadXmlProject(Xml::TDocument::Parse(IntoElement(xml, row.Type, element, atStart))));
      EXPECT_THAT(fromText, HasText(row.Saved));
      // Comparing the text of both projects shows that the two readers agree on the whole project,
      // not just on the saved line.
      EXPECT_EQ(fromXml, fromText);
    }
    // Older files held the action's properties before its children.
    TNVXMLWriter older;
    older.WriteRootObject(*project);
    String nvxml = older.SaveAsXMLString();
    nvxml.erase(0, nvxml.find(u"?>") + 2);  // the declaration, which names the string's UTF-16
    // Older XML names the class, not the stored type, so the type is translated first. The outer
    // search then finds the end of that opening tag, and the property goes in right behind it.
    const size_t action =
        nvxml.find(u'>', nvxml.find(u"Class=\"" + TSerializationRegistry::FindClass(row.Type).ClassType->ClassName()));
    nvxml.insert(action + 1, row.OlderProperty);
    EXPECT_THAT(WriteTextProject(*ReadOlderProject(ToUtf8(nvxml), TProjectFileVersion::cz7)), HasText(row.Saved));
  }
}

TEST(CoreActions, KnowTheirOlderNames) {
  ProjectFromOutline({});
  EXPECT_EQ(TSerializationRegistry::FindClass(u"action.actionlist.run").ClassType,
            ActionService()->GetActionClass(u"Run Target"));
  EXPECT_EQ(TSerializationRegistry::GetClassAlias(u"TListIteratorAction"), u"TStackQueueIteratorAction");
}

TEST(CoreActions, TheExampleOfSetsRuns) {
  // Works on a copy in the test folder, which is why the expected output names the path there.
  Shell("cp '" + ToUtf8(SourcePath(u"Examples/Sets.czp8")) + "' .");
  EXPECT_THAT(Czcmd("Sets.czp8").Output, HasSubstr("Stamp " + ToUtf8(TestPath(u"Sets.czp8")) + " with 2.0.0.1\n"));
}

}  // namespace
}  // namespace Norvik::Core
