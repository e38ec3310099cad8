/*
 * Checks that trees of objects survive being written to XML, read back and cloned, and that faulty
 * input leaves nothing half done. One sample class carries a property for each storage rule, a map
 * of custom properties and a list of children. The tests fill such a tree, send it through the
 * writer, reader or clone, and compare both trees row by row. The order in which objects report
 * that they are loaded is collected in a global list, which is cleared before each test along with
 * the handler for unknown classes.
 */
#include "Core/Serialization/Clone.h"
#include "Core/Serialization/NVXMLReader.h"
#include "Core/Serialization/NVXMLWriter.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Crypto/PassPhrase.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

CZ_ENUM(TShade, shLight, shDark);

// Global because the reader creates the objects itself and the test has no other way to hear from
// them.
std::vector<String> loadedNotes;

class TItem : public TSerializableObject, public ICustomPropertyObject {
  CZ_CLASS(TItem, TSerializableObject)
 public:
  // An empty text is left out of the XML. Initial starts as "x", so an emptied one would read back
  // as "x", a loss that the clone test looks for.
  String Note, Secret, Initial = u"x";
  TStringList Lines, Derived;
  bool Quiet{false}, Forced{false};
  uint32_t Count{0};
  TShade Shade{TShade::shLight};
  std::map<String, String> Custom;
  std::vector<Ref<TItem>> Items;

  void GetChildren(const TSerializeChildProc& visit) override {
    for (const Ref<TItem>& item : Items) visit(*item);
  }
  void AddChildObject(const Ref<ISerializable>& child) override { Items.push_back(child.As<TItem>()); }
  // The marker text shows up in the list if an object is told that it is loaded outside a read,
  // and cloning has to count as a read too.
  void Loaded() override { loadedNotes.push_back(IsReading() ? Note : u"(not reading)"); }
  // Maps one former property name to the present one and hands back other names unchanged.
  String GetRenamedProperty(StringView name) const override { return String(name == u"Remark" ? u"Note" : name); }

  void UpdateProperty(StringView name, StringView value) override { Custom[String(name)] = value; }
  bool HasProperty(StringView name) const override { return Custom.contains(String(name)); }
  void WriteProperties(ICustomPropertyWriter& writer) override {
    for (const auto& [name, value] : Custom) writer.WriteProperty(name, TCustomPropType::ptString, value);
  }
};

void TItem::Describe(TClassBuilder<TItem>& self) {
  self.StoredAs(u"Item");
  self.StoredAlias(u"Thing");
  self.OldClassName(u"TOldItem");
  CZ_PROPERTY(self, Note);
  CZ_PROPERTY(self, Secret).Encrypted(Crypto::TPassPhrase::RunAsPassword);
  CZ_PROPERTIES(self, Initial, Lines);
  CZ_PROPERTY(self, Derived).TypeName(u"TStringList");
  CZ_PROPERTY(self, Quiet).Default(false);
  // Quiet and Forced have the same default, but a forced property is written even while it holds
  // it.
  CZ_PROPERTY(self, Forced).Default(false).Forced();
  CZ_PROPERTY(self, Count).Default(0);
  CZ_PROPERTY(self, Shade).Default(TShade::shLight);
}

// Fails when asked for its children, so as a child it breaks off a write whose parent has already
// been begun.
class TFaulty final : public TItem {
  CZ_CLASS(TFaulty, TItem)
  void GetChildren(const TSerializeChildProc&) override { throw Exception(u"boom"); }
};

// Left empty, so the class states no stored name of its own.
void TFaulty::Describe(TClassBuilder<TFaulty>&) {}

Ref<TItem> NewItem(StringView note, std::vector<Ref<TItem>> items = {}) {
  const auto item = New<TItem>();
  item->Note = note;
  item->Items = std::move(items);
  return item;
}

// `root` is the root that the copy should report. A tree that stands alone is passed null: its top
// reports no root, and the objects below it report the top.
void ExpectEqualTrees(TItem& copy, TItem& source, const ISerializable* root) {
  for (const TPropertyInfo* row : TItem::Class().Properties()) {
    EXPECT_EQ(row->GetValue(copy).AsString(), row->GetValue(source).AsString()) << ToUtf8(row->Name);
  }
  EXPECT_EQ(copy.Custom, source.Custom);
  EXPECT_EQ(copy.GetObjectID(), source.GetObjectID());
  EXPECT_EQ(copy.GetRootObject().Get(), root);
  EXPECT_TRUE(copy.ObjectStates.IsEmpty() && source.ObjectStates.IsEmpty());
  // A fatal check, as the loop below would otherwise index past the shorter list.
  ASSERT_EQ(copy.Items.size(), source.Items.size());
  for (size_t i = 0; i < copy.Items.size(); ++i)
    ExpectEqualTrees(*copy.Items[i], *source.Items[i], root ? root : &copy);
}

class ObjectXml : public testing::Test {
 protected:
  void SetUp() override {
    // The registry is static, so a handler set by an earlier test would still be in force.
    loadedNotes.clear();
    TSerializationRegistry::RegisterClasses<TItem, TFaulty>();
    TSerializationRegistry::SetClassNotFoundProc({});
  }

  Ref<TItem> Read(StringView xml) {
    Reader.LoadFromXMLString(xml);
    return Reader.ReadRootObject().As<TItem>();
  }

  TNVXMLWriter Writer;
  TNVXMLReader Reader;
};

TEST_F(ObjectXml, WritesTheExactLayout) {
  const Ref<TItem> item = NewItem(u"a&b");
  item->SetObjectID(u"{1}");
  item->Initial = u"a b";
  item->Custom[u"Key"] = u"<";
  Writer.WriteRootObject(*item);
  // Properties come sorted by name and not in the order described, and those that are empty or at
  // their default are missing. Plain text is escaped twice: & becomes &amp; and then &amp;amp;.
  // The text with a blank goes unescaped into CDATA and is marked with MultiValue="1".
  EXPECT_EQ(Writer.SaveAsXMLString(),
            u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
            uR"(<NVXML><Object Class="TItem" XMLID="{1}"><Property name="Forced" type="Boolean">false</Property>)"
            uR"(<Property MultiValue="1" name="Initial" type="string"><![CDATA[a b]]></Property>)"
            uR"(<Property MultiValue="0" name="Note" type="string">a&amp;amp;b</Property>)"
            uR"(<CustomProperty MultiValue="0" name="Key" type="ptString">&amp;lt;</CustomProperty>)"
            u"</Object></NVXML>\r\n");
}

TEST_F(ObjectXml, APrettyFileReadsBackEqual) {
  const Ref<TItem> leaf = NewItem(u" ");
  // "]]>" would end a CDATA section early, and text that already looks escaped must not be
  // unescaped once too often. The note of a single blank must not be lost among the blanks of the
  // pretty layout.
  leaf->Lines = leaf->Derived = {u"&amp; &lt;", u"]]>"};
  leaf->Secret = u"hunter2";
  // Above 2,147,483,647, so it would turn negative in a signed 32-bit number.
  leaf->Count = 4'000'000'000;
  leaf->Shade = TShade::shDark;
  leaf->Custom[u"Key"] = u"two\r\nlines";
  const Ref<TItem> tree = NewItem(u"top", {NewItem(u"middle", {leaf}), NewItem(u"é😀")});
  Writer.PrettyFormat = true;
  Writer.WriteRootObject(*tree);
  Writer.SaveFile(OwnPath(u"a.nvxml"));
  // FF FE is the byte order mark of little-endian UTF-16.
  EXPECT_TRUE(ReadTestFile(u"a.nvxml").starts_with("\xFF\xFE"));
  EXPECT_EQ(Shell("xmllint --noout a.nvxml").Status, 0);
  EXPECT_THAT(Writer.SaveAsXMLString(),
              AllOf(HasText(u"\r\n    <Object"), HasText(u">enc:"), Not(HasText(u"hunter2"))));

  Reader.LoadFile(TestPath(u"a.nvxml"));
  ExpectEqualTrees(*Reader.ReadRootObject().As<TItem>(), *tree, nullptr);
  // Children are reported before their parent, and siblings in order.
  EXPECT_THAT(loadedNotes, ElementsAre(u" ", u"middle", u"é😀", u"top"));
}

TEST_F(ObjectXml, ACloneKeepsWhatXmlWouldLose) {
  // XML 1.0 has no way to hold the character 1, and a lone line feed would be read back as a pair.
  // The clone must keep both.
  const Ref<TItem> child = NewItem(u"a\nb\x01");
  child->Initial.clear();
  child->Custom[u"Key"] = u"\n";
  const Ref<TItem> tree = NewItem(u"top", {child});
  // Once without a root, so that the copy becomes its own, and once with a root that all the
  // copied objects must report.
  for (const Ref<TItem>& root : {Ref<TItem>(), NewItem(u"root")}) {
    loadedNotes.clear();
    ExpectEqualTrees(*CopyNVXMLObject(*tree, root).As<TItem>(), *tree, root);
    EXPECT_THAT(loadedNotes, ElementsAre(child->Note, u"top"));
  }
}

TEST_F(ObjectXml, ReadsAnOldFile) {
  TSerializationRegistry::RegisterEnumValueAlias<TShade>(u"shBlack", u"shDark");
  TSerializationRegistry::RegisterTypeConversion(u"TYesNo", u"Boolean",
                                                 [](StringView text) { return text == u"yes" ? u"true" : u"false"; });
  // The class name matches a former name whatever its case. The Integer given for the text
  // property Initial is passed over, as are the unknown property, the unknown class and the
  // foreign element.
  const Ref<TItem> item = Read(
      uR"(<NVXML><!-- old --><Object Class="toldITEM">
      <Property name="Remark" type="WideString">a&#10;b</Property>
      <Property name="shade" type="TShade">shBlack</Property>
      <Property name="Count" type="Integer">-2147483647</Property>
      <Property name="Quiet" type="TYesNo">yes</Property>
      <Property name="Secret" type="string">plain</Property>
      <Property name="Initial" type="Integer">5</Property>
      <Property name="Gone" type="string">x</Property>
      <Object Class="TNope"/><Other/></Object></NVXML>)");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetOriginalClass(), u"toldITEM");
  EXPECT_EQ(item->Note, u"a\r\nb");
  EXPECT_EQ(item->Shade, TShade::shDark);
  // The negative number wraps around into the unsigned range: 4,294,967,296 - 2,147,483,647 =
  // 2,147,483,649.
  EXPECT_EQ(item->Count, 2147483649u);
  EXPECT_TRUE(item->Quiet);
  // A value without the mark of encryption is taken as it stands.
  EXPECT_EQ(item->Secret, u"plain");
  EXPECT_EQ(item->Initial, u"x");
  EXPECT_TRUE(item->Items.empty());

  // The same document is read again, and now the handler turns the unknown class into an error.
  TSerializationRegistry::SetClassNotFoundProc([](StringView, bool& raiseException) { raiseException = true; });
  EXPECT_RAISES(ESerializableClassNotFound, Reader.ReadRootObject(), u"class : TNope not registered");
}

TEST_F(ObjectXml, FurtherObjectsFollowTheRoot) {
  Writer.WriteRootObject(*NewItem(u"first"));
  Writer.WriteObject(*NewItem(u"second"));
  TMemoryStream stream;
  Writer.SaveToStream(stream);
  Reader.LoadFromStream(stream);

  // The stored class is TItem, so an instance of the derived class is refused. The refusal does
  // not use up the object: the next read still gets "first".
  EXPECT_FALSE(Reader.ReadRootObject(New<TFaulty>()));
  const Ref<TItem> existing = New<TItem>();
  EXPECT_EQ(Reader.ReadObject(existing).Get(), existing.Get());
  EXPECT_TRUE(Reader.ReadObject());
  EXPECT_FALSE(Reader.ReadObject());
  EXPECT_THAT(loadedNotes, ElementsAre(u"first", u"second"));
}

TEST_F(ObjectXml, TheReaderRaisesItsReasonAndKeepsNoDocument) {
  Reader.LoadFromXMLString(u"<NVXML><Object Class=\"TItem\"/></NVXML>");
  // The first document was good, but a failed load must drop it, or the next read would return
  // objects of the wrong text.
  EXPECT_RAISES(Exception, Reader.LoadFromXMLString(u"<NVXML>\n<Object Class="), HasText(u"\r\nLine : 2\r\nChar : "));
  EXPECT_FALSE(Reader.GetXMLDocument());
  EXPECT_FALSE(Reader.ReadRootObject());
}

TEST_F(ObjectXml, TheWriterRaisesItsReasonAndKeepsNoHalfTree) {
  const Ref<TItem> tree = NewItem(u"top", {New<TFaulty>()});
  EXPECT_RAISES(Exception, Writer.WriteRootObject(*tree), u"boom");
  // The states set on the way down must be cleared although the write was broken off, or the tree
  // would still look busy.
  EXPECT_TRUE(tree->ObjectStates.IsEmpty());
  // The writer has to refuse before it opens the file, since opening it for writing would empty
  // it.
  EXPECT_RAISES(Exception, Writer.SaveFile(OwnPath(WriteTestFile(u"a.nvxml", "whole"))), u"No object has been written");
  EXPECT_EQ(ReadTestFile(u"a.nvxml"), "whole");
}

TEST_F(ObjectXml, TheRegistryKnowsStoredNamesAliasesAndProxies) {
  using Registry = TSerializationRegistry;
  EXPECT_EQ(Registry::FindSerializeName(TItem::Class()), u"item");
  // Stored name, alias and class name all lead to the same class, in any case.
  for (const StringView name : {u"ITEM", u"thing", u"titem"}) {
    EXPECT_EQ(Registry::FindClass(name).ClassType, &TItem::Class());
  }
  EXPECT_EQ(Registry::FindClassByClassName(u"TFaulty"), nullptr) << "it states no stored name";

  EXPECT_RAISES(Exception, Registry::RegisterProxy(TFaulty::Class(), u"None", u"id"),
                u"Serialization type name : None is already registered!");
  // The name was an alias of the class before, and a lookup by it now yields the id as well.
  Registry::RegisterProxy(TItem::Class(), u"Thing", u"id");
  EXPECT_EQ(Registry::FindClass(u"thing").Id, u"id");
}

}  // namespace
}  // namespace Norvik::Core
