#include "Core/Parsing/ASTNode.h"
#include "Core/Parsing/BaseParser.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

enum class TKind { Word, Blank, LineEnd, End };

class TWordLexer final : public TBaseLexer<TKind> {
 public:
  using TBaseLexer::Reader;
  using TBaseLexer::TBaseLexer;

  int TokensRead{0};

 protected:
  TToken<TKind> ReadToken() override {
    ++TokensRead;
    switch (Reader().Read()) {
      case u'\0': return CreateToken(TKind::End, u"EOF");
      case u' ': return CreateToken(TKind::Blank);
      case u'\n': return CreateToken(TKind::LineEnd, u"LF", TLineEnd::Yes);
      default: Reader().ReadWhile(IsAsciiLetter); return CreateToken(TKind::Word);
    }
  }
};

struct TWordNode : TASTNodeBase<TWordNode, TKind> {};

/// Reports the word "bad", and the end of the text, twice each.
class TWordParser final : public TBaseParser<TWordLexer, TWordNode, int> {
 public:
  using TBaseParser::TBaseParser;

 protected:
  TWordNode DoParse() override {
    TWordNode root;
    do {
      root.ChildNodes.push_back({{AdvanceToNext().Kind, CurrentToken().Range}});
      if (CurrentToken().Value == u"bad" || Expect(TKind::End)) {
        ReportError(1);
        ReportError(2);
      }
    } while (!Expect(TKind::End));
    return root;
  }
  String GetErrorString(int, StringView got, StringView) const override { return u"Got " + got; }
};

TEST(Lexer, TokensKnowTheirLinesAndColumns) {
  TWordLexer lexer(u"ab\ncde");
  for (const StringView range : {u"[( Char :1, Line:1, Offset:1) ,( Char :2, Line:1, Offset:3) )",
                                 u"[( Char :3, Line:1, Offset:3) ,( Char :1, Line:2, Offset:4) )",
                                 u"[( Char :1, Line:2, Offset:4) ,( Char :3, Line:2, Offset:7) )"}) {
    EXPECT_EQ(lexer.Next().Range.ToString(), range);
  }
  EXPECT_EQ(lexer.Next().ToDisplayString(), u"EOF");
}

TEST(Lexer, LookAheadIsLexedOnceUnlessTheReaderMoves) {
  TWordLexer lexer(u"ab cd");
  EXPECT_EQ(lexer.PeekNext().Value, u"ab");
  EXPECT_EQ(lexer.Offset(), 1);
  EXPECT_EQ(lexer.Next().Index, 1);
  EXPECT_EQ(lexer.TokensRead, 1);

  EXPECT_EQ(lexer.PeekNext().Kind, TKind::Blank);
  EXPECT_TRUE(lexer.Reader().ReadTo(u'c'));
  EXPECT_EQ(lexer.Next().Value, u" cd");
}

TEST(Parser, AnErrorShowsItsPlaceAndDropsItsEcho) {
  const String text = String(30, u'x') + u" bad " + String(30, u'y');
  const auto result = TWordParser(text).Parse();
  ASSERT_EQ(result.Errors.size(), 3u);  // the end has no characters, so both of its errors stand
  EXPECT_EQ(result.Errors[0].Description,
            u"[Expression Error]: Got bad [" + String(23, u'x') + u" ‸bad " + String(22, u'y') + u"]");
  EXPECT_EQ(result.AST.FindNodeRecursive(33), &result.AST.ChildNodes[2]);
  EXPECT_EQ(result.AST.FindDescendant(33, TKind::Blank), nullptr);
  EXPECT_EQ(TWordParser(u"bad").Parse().Errors[0].Description, u"[Expression Error]: Got bad [‸bad]");
}

TEST(TextRange, WorksInEitherOrderAndWithoutAnEnd) {
  EXPECT_EQ((TTextRange{7, 3}.Length()), -4);
  EXPECT_TRUE((TTextRange{7, 3}.Contains(5)));
  EXPECT_TRUE(TTextRange{4}.Contains(4));
  EXPECT_FALSE(TTextRange{4}.Contains(3));
  EXPECT_EQ(TTextRange::Union({2, 5}, {9, 7}).ToString(), u"(2,9)");
  EXPECT_EQ((TTextPosition{9, 1, 9}.CompareTo({1, 2, 1})), 1);
}

}  // namespace
}  // namespace Norvik::Core
