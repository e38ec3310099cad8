/*
 * Checks that streams, builders and line lists write exactly the bytes expected of them, by
 * reading the file back after each has saved or closed. Encoding, line ends and the file's mode
 * must survive the trip.
 */
#include <random>

#include "Platform/Files/TextBuilders.h"
#include "Platform/Files/TextRewriter.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;
using namespace std::string_view_literals;

TEST(FileStream, BehavesLikeAMemoryStream) {
  std::mt19937 random(1);
  TMemoryStream model;
  {
    TBufferedFileStream file(OwnPath(u"data"), TWriteMode::Create, 16);
    for (int step = 0; step < 3000; ++step) {
      const size_t n = random() % 24;
      // The kind is drawn once, when the lambda is made, so the file and the model perform the
      // same act.
      const auto act = [&, kind = random() % 8](TStream& stream) {
        if (kind < 3) stream.Write(TBytes(n, static_cast<char>(step)));
        if (kind == 3 || kind == 4) stream.SetPosition(n * 3);
        if (kind == 5 && n < 4) stream.SetSize(n * 20);
        return kind > 5 ? stream.ReadBytes(n) : TBytes();
      };
      if (n == 0) continue;
      ASSERT_EQ(act(file), act(model)) << step;
      ASSERT_EQ(file.GetSize(), model.GetSize()) << step;
    }
  }
  // The inner block has ended by now, so the stream is destroyed before its file is read.
  EXPECT_EQ(ReadTestFile(u"data"), model.Bytes());
}

TEST(TextFileBuilder, WritesClosesAndDeletes) {
  auto builder =
      CreateBufferedTextFileBuilder(OwnPath(u"out"), TWriteMode::Create, 8, TAfterUse::Delete, TEncoding::Utf8);
  EXPECT_TRUE(builder->IsEmpty());
  builder->AppendLine(u"a");
  for (const char16_t half : u"😀"sv) builder->AppendChar(half);
  builder->Close();
  // "a" and its line end take 3 bytes and the emoji, joined from its two halves, 4; the other 3
  // are the size of a UTF-8 byte order mark.
  EXPECT_EQ(builder->GetSize(), 10);
  EXPECT_EQ(OpenTextReader(TestPath(u"out")).ReadToEnd(), u"a\r\n😀");
  EXPECT_RAISES(Exception, builder->GetPosition(), u"File is Closed!");
  // Close leaves the file readable; it goes only with the builder.
  builder = nullptr;
  EXPECT_FALSE(TestPathExists(u"out"));
}

TEST(NorvikStringList, SavesWhatItLoaded) {
  for (const TBytesView bytes :
       {"#!/bin/sh\n\xC3\xA9\n"sv, "\xFF\xFEx\0\r\0\n\0"sv, "\xE9 \x81\r\nb"sv, "\n"sv, ""sv}) {
    WriteTestFile(u"file", bytes);
    Shell("chmod 755 file; ln -sf file link");
    TTextFileLines list;
    list.LoadFromFile(TestPath(u"link"));
    list.SaveToFile(OwnPath(u"link"));
    EXPECT_EQ(ReadTestFile(u"file"), bytes);
    // Saving through the link must neither replace the link by a file nor drop the execute bits.
    EXPECT_EQ(Shell("test -L link && stat -c %a file").Output, "755\n");
  }
}

TEST(TextRewriter, KeepsMixedLineEndsAndRefusesToLoseACharacter) {
  TTextRewriter file(OwnPath(WriteTestFile(u"file", "\xE9\r\na\n")));
  file.Text += u"€";
  file.Save();
  file.Text += u"Ж";
  EXPECT_THROW(file.Save(), EEncodingError);
  // The failed save leaves the bytes of the one before it, where the euro sign became the single
  // byte 0x80.
  EXPECT_EQ(ReadTestFile(u"file"), "\xE9\r\na\n\x80");
}

}  // namespace
}  // namespace Norvik::Os
