/*
 * Keeps the list of files that triggered the build, filled from an XML file or item by item, and
 * writes its items as text or XML. One mutex guards the items and the two names. A method that
 * holds it must not call another that takes it, because std::mutex is not recursive. The fields of
 * an item are const, so an item that GetItem has handed out can be read without the lock, even
 * after the list was cleared.
 */
#include "Core/Variables/Expressions/TriggerFiles.h"

#include "Core/Utils/ProcessObject.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

TProcessObject<ICZTriggerFiles, TCZTriggerFiles> processList;

// The details lie in value elements that differ by their type attribute, and their texts are
// trimmed; the name attribute is taken as it stands.
Ref<ICZTriggerFileInfo> ReadItem(const Xml::TNode& item) {
  const auto value = [&](StringView type) {
    return Trim(item.SelectSingleNode(Format(u"values/value[@type='%s']", type)).Text());
  };
  // The constructor takes five texts in a row, so the compiler would not notice two that are
  // swapped: name, version, user, action, comment.
  return New<TCZTriggerFileInfo>(item.Attribute(u"name"), value(u"Version"), value(u"User"), value(u"Action"),
                                 value(u"Comment"));
}

}  // namespace

void TCZTriggerFileInfo::Describe(TClassBuilder<TCZTriggerFileInfo>& self) {
  using T = TCZTriggerFileInfo;
  CZ_PROPERTY(self, ToString).Exposed();
  self.Property(u"FileName", [](T& item) { return item.FileName; }).Exposed();
  self.Property(u"Version", [](T& item) { return item.Version; }).Exposed();
  self.Property(u"UserName", [](T& item) { return item.UserName; }).Exposed();
  self.Property(u"Comment", [](T& item) { return item.Comment; }).Exposed();
  self.Property(u"Action", [](T& item) { return item.Action; }).Exposed();
}

String TCZTriggerFileInfo::ToString() const { return Format(u"%s|%s|%s|%s", FileName, Action, UserName, Comment); }

String TCZTriggerFileInfo::ToXMLString() const {
  // The type names have to match those that ReadItem looks for; the user is stored as "User", not
  // as "UserName".
  const std::pair<StringView, StringView> fields[] = {
      {u"Version", Version}, {u"Action", Action}, {u"User", UserName}, {u"Comment", Comment}};
  String values;
  for (const auto& [type, text] : fields) {
    // An empty field gets no element, so an item with just a name is written with an empty list of
    // values.
    if (text.empty()) continue;
    values += Format(u"<value type=\"%s\">%s</value>", type, Xml::EscapeForXML(text, Xml::TEscape::Markup));
  }
  return Format(u"<FileModificationItem name=\"%s\"><values>%s</values></FileModificationItem>",
                Xml::EscapeForXML(FileName), values);
}

void TCZTriggerFiles::Describe(TClassBuilder<TCZTriggerFiles>& self) {
  self.Property(u"Count", &TCZTriggerFiles::GetCount).Exposed();
  CZ_PROPERTY(self, ToString).Exposed();
  self.Property(u"FileName", &TCZTriggerFiles::GetFileName).Exposed();
  self.Property(u"TriggerName", &TCZTriggerFiles::GetTriggerName).Exposed();
}

bool TCZTriggerFiles::LoadFromFile(StringView fileName) {
  if (!Os::FileExists(fileName)) return false;
  // A file that cannot be read says why; one that is no XML is only refused.
  const TBytes bytes = Os::ReadFileBytes(fileName, Os::ReadBounds::TriggerList);
  // Taken after the file has been read, so that slow reading holds up no other thread and a failed
  // read leaves the old items in place.
  const std::scoped_lock lock(FLock);
  FItems.clear();
  try {
    const Xml::TDocument document = Xml::TDocument::ParseBytes(bytes);
    // Reached only once the text has parsed. A malformed file therefore empties the list but
    // leaves both names as they were.
    FFileName = fileName;
    // A root without the attribute keeps the trigger name that was there before.
    FTriggerName = document.Root().FindAttribute(u"TriggerName").value_or(FTriggerName);
    for (const Xml::TNode& item : document.SelectNodes(u"TriggerOutput/ArrayOfModifications/FileModificationItem")) {
      FItems.push_back(ReadItem(item));
    }
    return true;
  } catch (const Xml::EXmlParseError&) {
    // Only a parse error becomes False; other exceptions go on to the caller, and the lock is
    // released on the way.
    return false;
  }
}

void TCZTriggerFiles::Add(StringView fileName, StringView version, StringView userName, StringView action,
                          StringView comment) {
  const std::scoped_lock lock(FLock);
  // Appends without looking for duplicates, so the items already there keep their index.
  FItems.push_back(New<TCZTriggerFileInfo>(fileName, version, userName, action, comment));
}

void TCZTriggerFiles::Clear() {
  const std::scoped_lock lock(FLock);
  FItems.clear();
}

int TCZTriggerFiles::GetCount() const {
  const std::scoped_lock lock(FLock);
  return static_cast<int>(FItems.size());
}

Ref<ICZTriggerFileInfo> TCZTriggerFiles::GetItem(int index) const {
  const std::scoped_lock lock(FLock);
  // The size is signed here, so a negative index compares as expected. With 2 items, 0 and 1 give
  // an item, -1 and 2 give null.
  return index >= 0 && index < std::ssize(FItems) ? FItems[index] : nullptr;
}

String TCZTriggerFiles::GetFileName() const {
  const std::scoped_lock lock(FLock);
  return FFileName;
}

String TCZTriggerFiles::GetTriggerName() const {
  const std::scoped_lock lock(FLock);
  return FTriggerName;
}

String TCZTriggerFiles::ToString() const {
  const std::scoped_lock lock(FLock);
  String text;
  // Each item ends with a line break, the last one included.
  for (const Ref<ICZTriggerFileInfo>& item : FItems) text += item->ToString() + LineBreak;
  return text;
}

Ref<ICZTriggerFiles> TriggerFiles() { return processList.Get(); }

void ShutDownTriggerFiles() { processList.Release(); }

}  // namespace Norvik::Core
