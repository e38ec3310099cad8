/*
 * Builds, saves, parses, selects and formats XML documents and compares each outcome with exact
 * text, bytes or an error. Saved files go to the test folder, where xmllint judges independently
 * whether they are well formed. Parse failures reach the tests either as exceptions or, through
 * ParseErrorOf, as values whose fields can be compared.
 */
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Stream.h"
#include "Platform/Xml/XmlUtils.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Xml {
namespace {

using namespace Testing;

// A text that does parse gives the reason "(parsed)", so a test that expected an error fails on a
// readable comparison.
EXmlParseError ParseErrorOf(StringView text) {
  try {
    TDocument::Parse(text);
  } catch (const EXmlParseError& error) {
    return error;
  }
  return {u"(parsed)", 0, 0, {}};
}

TEST(Xml, WhateverIsPutInStaysWellFormed) {
  const TDocument document(u"UTF-16");
  const TNode root = document.AppendElement(u"r");
  root.SetAttribute(u"a", u"\"<\t\r\n");
  // The length 9 is given because the literal holds a NUL, where a length found by searching for
  // the end would stop. The ninth character is half of a surrogate pair.
  root.AppendElement(u"t", String(u"a&\r\nb\rc\0\xD800", 9));
  // The content holds the mark that ends a CDATA section, so it cannot be written as one plain
  // section, yet it must read back whole below.
  root.AppendElement(u"c").AppendCData(u"x]]>y");
  // XML allows neither "--" inside a comment nor "-" just before its end, so xmllint accepts the
  // file only if this text was altered.
  root.AppendComment(u"a--b-");
  EXPECT_RAISES(EXmlError, root.AppendElement(u"no name"), u"'no name' is not a valid XML name");
  EXPECT_THROW(document.AppendElement(u"second"), EXmlError);
  EXPECT_THROW(root.Element(u"missing").AppendText(u"x"), EXmlError);

  document.SaveFile(OwnPath(TestPath(u"a.xml")));
  EXPECT_TRUE(ReadTestFile(u"a.xml").starts_with("\xFF\xFE<"));
  EXPECT_EQ(Shell("xmllint --noout a.xml").Status, 0);
  const TNode read = TDocument::LoadFile(TestPath(u"a.xml"), Os::ReadBounds::XmlDocument).Root();
  // A parser turns literal tabs and line breaks in an attribute into blanks, so this holds only if
  // they were saved as character references.
  EXPECT_EQ(read.Attribute(u"a"), u"\"<\t\r\n");
  // CR LF comes back as LF but the lone CR survives. The NUL has become a blank and the unpaired
  // surrogate U+FFFD.
  EXPECT_EQ(read.Element(u"t").Text(), u"a&\nb\rc \xFFFD");
  EXPECT_EQ(read.Element(u"c").Text(), u"x]]>y");
}

TEST(Xml, ParsingDropsWhiteSpaceButNotCDataAndIgnoresTheDeclaredEncoding) {
  const TNode root = TDocument::Parse(u"<?xml version='1.0' encoding='UTF-16'?><r é='1'>\n <![CDATA[ ]]>\n</r>").Root();
  EXPECT_EQ(root.ToXml(), u"<r é=\"1\"><![CDATA[ ]]></r>");
}

TEST(Xml, AUsersFileKeepsItsEncodingMarkAndLineEnds) {
  // In ISO-8859-1 the euro sign has no byte of its own, so the third input matches only if it is
  // written back as the reference &#8364;.
  for (const TBytes& bytes : {
           TBytes("<r>\n  <a x=\"1\"/> <!-- b\n --><?p q?>\n</r>"),
           TBytes("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r>\r\n\t<a>\xC3\xA9</a>\r\n</r>\r\n"),
           TBytes("<?xml version='1.0' encoding='ISO-8859-1'?>\n<r>\xE9&#8364;</r>\n"),
           EncodeText(u"<r>é</r>", {TEncoding::BigEndianUnicode, TByteOrderMark::Present}),
       }) {
    EXPECT_EQ(TDocument::ParseBytes(bytes, TWhiteSpace::Keep).ToBytes(), bytes);
  }
}

TEST(Xml, AParseErrorSaysWhereItIs) {
  // Two blanks, three characters of <b> and four of </c> fill nine columns, so column 10 is the
  // one just after the wrong end tag. SourceText is that line without its indentation.
  const EXmlParseError error = ParseErrorOf(u"<a>\r\n  <b></c>\r\n</a>");
  EXPECT_THAT(error.Reason, HasText(u"mismatch"));
  EXPECT_EQ(error.Message(), error.Reason + u"\r\nLine : 2\r\nChar : 10");
  EXPECT_EQ(error.SourceText, u"<b></c>");
  EXPECT_EQ(ParseErrorOf(u"").Reason, u"Document is empty");
}

TEST(Xml, HostileDocumentsDoNoHarm) {
  const String secret = WriteTestFile(u"secret", "classified");
  const String outside = WriteTestFile(u"outside.dtd", "<!ENTITY d 'classified'>");
  // The external subset, the entity e and the parameter entity p all lead to files outside the
  // document. Only the internal entity i may add text.
  const String entities = u"<!DOCTYPE r SYSTEM '" + outside + u"' [<!ENTITY e SYSTEM '" + secret +
                          u"'><!ENTITY i 'inner'><!ENTITY % p SYSTEM '" + outside + u"'>%p;]><r>&e;&d;&i;</r>";
  EXPECT_EQ(TDocument::Parse(entities).Root().Text(), u"inner");

  String laughs = u"<!DOCTYPE r [<!ENTITY a 'ha'>";
  // Each entity names the one before it four times, so z stands for 4 to the power of 25 copies of
  // 'ha', more than 10^15.
  for (char16_t name = u'b'; name <= u'z'; ++name) {
    const String former{u'&', static_cast<char16_t>(name - 1), u';'};
    laughs += u"<!ENTITY " + String(1, name) + u" '" + former + former + former + former + u"'>";
  }
  EXPECT_THROW(TDocument::Parse(laughs + u"]><r>&z;</r>"), EXmlParseError);
  // One long entity, named often enough to make 2 GB of text.
  const String wide = u"<!DOCTYPE r [<!ENTITY b '" + String(100'000, u'x') + u"'>]>";
  EXPECT_THROW(TDocument::Parse(wide + u"<r>" + ReplaceAll(String(10'000, u'.'), u".", u"&b;") + u"</r>"),
               EXmlParseError);
  EXPECT_THROW(TDocument::Parse(wide + u"<r a='" + ReplaceAll(String(10'000, u'.'), u".", u"&b;") + u"'/>"),
               EXmlParseError);
  // The elements are never closed either, but the depth limit is hit before the parser reaches the
  // end of the text.
  EXPECT_EQ(ParseErrorOf(ReplaceAll(String(100'000, u'.'), u".", u"<a>")).Reason, u"Excessive depth in document");
}

TEST(Xml, XPathAndNewElementsKnowNamespaces) {
  const TDocument document = TDocument::Parse(u"<r xmlns='urn:d' xmlns:p='urn:p'><a p:k='1'/></r>");
  // In XPath 1.0 a name without a prefix matches only names in no namespace. The default namespace
  // therefore needs the prefix d, and "/r" finds nothing.
  document.SetSelectionNamespaces(GetNamespacesFromDocumentRootNode(document, u"d"));
  document.Root().AppendElement(u"a").AppendElement(u"p:b", u"new");
  EXPECT_EQ(document.SelectNodes(u"/d:r/d:a").size(), 2u);
  EXPECT_EQ(document.Root().SelectSingleNode(u"d:a/p:b").Text(), u"new");
  EXPECT_FALSE(document.SelectSingleNode(u"/r"));
  EXPECT_RAISES(EXmlError, document.SelectNodes(u"//q:a["), BeginsWith(u"Invalid XPath expression '//q:a['"));

  document.SelectSingleNode(u"//@p:k").SetText(u"2");
  const TNode first = document.Root().Element(u"a");
  // A removed node stays readable through its handle, although the document no longer contains it.
  first.Remove();
  EXPECT_EQ(first.Attribute(u"p:k"), u"2");
  EXPECT_EQ(document.Root().ToXml(), u"<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><a><p:b>new</p:b></a></r>");
}

TEST(XmlUtils, Escaping) {
  EXPECT_EQ(EscapeForXML(u"a &amp; <'\">\v\xFFFF", TEscape::Markup), u"a &amp;amp; &lt;'\"&gt;  ");
  EXPECT_EQ(EscapeForXML(u"'\""), u"&#39;&quot;");
  // Dropping one bracket from each end mark would not do: "]]]]>" would become "]]]>", which still
  // contains "]]>".
  EXPECT_EQ(EscapeForXML(u"<&]]>]]]]>", TEscape::CData), u"<&]>]>");
  // A lone LF gains a CR, while an existing CR LF is not doubled and a lone CR stays.
  EXPECT_EQ(UnEscapeForXML(u"a\nb\r\nc\rd&apos;&"), u"a\r\nb\r\nc\rd&apos;&");
  for (const StringView text : {u"&amp;amp;&lt;<>'\"", u"[[-xy-amp--]]"}) {
    EXPECT_EQ(UnEscapeForXML(EscapeForXML(text)), text);
  }
}

TEST(XmlUtils, Indenting) {
  const TDocument document = TDocument::Parse(u"<r><a>text</a><b><![CDATA[c]]></b><m>gone<i/></m></r>");
  EXPECT_EQ(WriteDocumentToString(document),
            u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\r\n"
            u"<r>\r\n\t<a>text</a>\r\n\t<b><![CDATA[c]]></b>\r\n\t<m>gone<i/></m>\r\n</r>\r\n");
  TMemoryStream stream;
  WriteDocumentToStream(document, stream, TByteOrderMark::Present, u"UTF-8");
  EXPECT_TRUE(stream.Bytes().starts_with("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\""));

  // The second round shows that formatting formatted output changes nothing. The call works on the
  // document itself and drops "gone", a text that stands beside an element.
  for (int round = 0; round < 2; ++round) {
    PrettyFormatXML(document);
    EXPECT_EQ(document.ToString(),
              u"<r>\r\n  <a>text</a>\r\n  <b>\r\n    <![CDATA[c]]>\r\n  </b>\r\n"
              u"  <m>\r\n    <i/>\r\n  </m>\r\n</r>\r\n");
  }
}

}  // namespace
}  // namespace Norvik::Xml
