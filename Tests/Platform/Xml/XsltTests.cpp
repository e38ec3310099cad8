/*
 * Runs XSLT stylesheets in two ways: TransformXMLtoHTML writes a file and hands back an error
 * text, while TStylesheet is built from a sheet's path and returns the output. WriteStylesheet
 * wraps a body in the root element and saves it, and TextTemplate makes a body with plain text
 * output. Results are compared with those of xsltproc or with literal strings.
 */
#include "Platform/Files/ReadBounds.h"
#include "Platform/Xml/Xslt.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Xml {
namespace {

using namespace Testing;

// The prolog goes before the root element, the only place where a document type may stand. The
// prefix ms is bound for extension functions and kept out of the results.
String WriteStylesheet(StringView name, const std::string& body, const std::string& prolog = {}) {
  return WriteTestFile(name, prolog +
                                 "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
                                 " xmlns:ms='urn:schemas-microsoft-com:xslt' exclude-result-prefixes='ms'>" +
                                 body + "</xsl:stylesheet>");
}

std::string TextTemplate(const std::string& body) {
  return "<xsl:output method='text'/><xsl:template match='/'>" + body + "</xsl:template>";
}

TEST(Xslt, GivesWhatXsltprocGives) {
  // The blanks and the "#" test how the path is turned into a URI, where a bare "#" would start a
  // fragment. The import of row.xsl is relative to that folder.
  WriteStylesheet(u"my #1 sheets/row.xsl",
                  "<xsl:template match='a'><p><xsl:value-of select='text()'/></p></xsl:template>");
  const String sheet = WriteStylesheet(u"my #1 sheets/main.xsl",
                                       "<xsl:import href='row.xsl'/><xsl:output method='html'/>"
                                       "<xsl:template match='/'><html><xsl:apply-templates/></html></xsl:template>");
  const String input = WriteTestFile(u"in.xml", "<r><a>é<![CDATA[<b>]]>z</a><a>2</a></r>");
  String error;
  ASSERT_TRUE(
      TransformXMLtoHTML(OwnPath(u"out.html"), sheet, TDocument::LoadFile(input, Os::ReadBounds::XmlDocument), error))
      << ToUtf8(error);
  EXPECT_EQ(ReadTestFile(u"out.html"), Shell("cd my* && xsltproc main.xsl ../in.xml").Output);
}

TEST(Xslt, ParametersAreTextsAndNodeSetIsThere) {
  const TStylesheet sheet(
      WriteStylesheet(u"a.xsl", "<xsl:param name='p'/><xsl:variable name='v'><i/><i/></xsl:variable>" +
                                    TextTemplate("<xsl:value-of select='concat($p, count(ms:node-set($v)/i))'/>")));
  // The later of two parameters with one name wins. Its value holds both kinds of quotes, so no
  // XPath 1.0 string literal could spell it.
  const TNameValue parameters[] = {{u"p", u"first"}, {u"p", u"'1' + \"2\" "}};
  EXPECT_EQ(sheet.Transform(TDocument::Parse(u"<r/>"), parameters), "'1' + \"2\" 2");
}

TEST(Xslt, AnImportedStylesheetReadsNoExternalEntity) {
  WriteTestFile(u"secret", "classified");
  // The brackets show that the imported template ran, and the nothing between them that the entity
  // was not read.
  WriteStylesheet(u"inner.xsl", TextTemplate("[&e;]"), "<!DOCTYPE s [<!ENTITY e SYSTEM 'secret'>]>");
  const TStylesheet sheet(WriteStylesheet(u"a.xsl", "<xsl:import href='inner.xsl'/>"));
  EXPECT_EQ(sheet.Transform(TDocument::Parse(u"<r/>")), "[]");
}

TEST(Xslt, AFailureIsExplainedAndWritesNothing) {
  // The start of each message tells the stage that failed: parsing, compiling or running. The last
  // sheet tries to write "out" itself, so the check for that file covers this way too.
  const std::pair<std::string, StringView> cases[] = {
      {"<broken>", u"Error parsing xslt file - reason: Opening and ending tag mismatch"},
      {TextTemplate("<xsl:value-of select='(('/>"), u"Error assigning stylesheet : "},
      {"<xsl:import href='http://127.0.0.1:9/x.xsl'/>", u"Error assigning stylesheet : "},
      {TextTemplate("<xsl:value-of select='ms:nope()'/>"), u"Error transforming xml : "},
      {TextTemplate("<xsl:message terminate='yes'>no</xsl:message>"), u"Error transforming xml : no"},
      {TextTemplate("<xsl:document href='" + ToUtf8(TestPath(u"out")) + "'>x</xsl:document>"),
       u"Error transforming xml"},
  };
  for (const auto& [body, start] : cases) {
    String error;
    EXPECT_FALSE(
        TransformXMLtoHTML(OwnPath(u"out"), WriteStylesheet(u"a.xsl", body), TDocument::Parse(u"<r/>"), error));
    EXPECT_THAT(error, BeginsWith(start));
    EXPECT_FALSE(TestPathExists(u"out"));
  }
}

}  // namespace
}  // namespace Norvik::Xml
