/*
 * Steps through the lines of a text file. BeforeFirstIteration expands and guards the path, loads
 * the whole file within the bound for text files, and hands its lines to the list-backed base,
 * which serves the iterations.
 */
#include "Platform/Files/FileReader.h"
#include "Platform/Files/ReadBounds.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Common/ListBackedIterator.h"

namespace Norvik::FilePackage {
namespace {

class TReadTextFileIterator final : public TListBackedIterator {
  CZ_CLASS(TReadTextFileIterator, TListBackedIterator)
 public:
  String TextFileName;

 protected:
  // Tells the base that the items come from outside, as they are the contents of a file.
  TValueOrigin ValueOrigin() const override { return TValueOrigin::Outside; }
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, TextFileName, u"Filename", u"A filename has not been set");
  }
  bool BeforeFirstIteration() override;
};

void TReadTextFileIterator::Describe(TClassBuilder<TReadTextFileIterator>& self) {
  using T = TReadTextFileIterator;
  self.StoredAs(u"action.textfile.iterate")
      .Action({.Name = u"File Contents Iterator", .HelpTopic = 3270, .QuickHelp = u"Plugins\\ReadFileIterator.html"});
  // A second name for CZVariable: both reach the same field, and this one is neither stored nor
  // displayed.
  self.Property(u"VariableName", &T::CZVariable).NamesVariable().NotStored().Hidden();
  CZ_PROPERTY(self, TextFileName);
  self.Property(u"LineCount", &T::GetIterationCount).Hidden();
  self.Property(u"LineIndex", &T::GetCurrentIteration).Hidden();
}

bool TReadTextFileIterator::BeforeFirstIteration() {
  SendMessage(u"Reading file...");
  const std::optional<Os::TWrittenPath> path = TryExpandPath(u"Filename", TextFileName);
  if (!path) return false;
  const Os::TJudgedSource judged = GuardSource(*path);
  // Tested apart from the load, so that a missing file is a plain failure of the action, while an
  // error during the load becomes an EIteratorException.
  if (!Os::FileExists(judged.Path())) return Fail(u"File doesn't exist");
  try {
    SetItems(SplitLines(Os::TFileReader::LoadFromFile(judged.Path(), Os::ReadBounds::TextFile)));
  } catch (const Exception& error) {
    throw EIteratorException(u"Error while reading file : " + error.Message());
  }
  SendMessage(Format(u"File contains %d lines", Items().size()));
  return true;
}

}  // namespace

const TClassInfo& ReadTextFileIterator() { return TReadTextFileIterator::Class(); }

}  // namespace Norvik::FilePackage
