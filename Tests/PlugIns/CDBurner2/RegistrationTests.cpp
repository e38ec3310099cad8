/*
 * Checks what the disc and ISO actions store in a project file and what their validation reports.
 * An outline, a text with one action a line, is turned into a test run. Written saves the run's
 * project for the shell to search, while the validation test calls InternalValidate on the run's
 * action and compares the lines of the first error entry.
 */
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Support/OwnPath.h"

namespace Norvik::CDBurner2 {
namespace {

using Registration = TDiscTest;
using testing::ElementsAreArray;

/// Writes the project file of an outline, p.czp8.
void Written(StringView outline) {
  const TTestRun run(outline);
  const String file = TestPath(u"p.czp8");
  TProjectWriterFactory::CreateWriter(file)->WriteToFile(*run.Project(), OwnPath(file));
}

TEST_F(Registration, ANewImageTakesTheMachinesSizeLimitAndAlwaysStoresIt) {
  SetMachineOptions("[CDBurning]\nDefaultMaxImageSize=700\n");
  Written(u"iso.create\ndisc.burn");
  // The project file is UTF-16, so it is converted before the search. The count is of matching
  // lines, here one for each of the two actions.
  EXPECT_EQ(Sh("iconv -f UTF-16 -t UTF-8 p.czp8 | grep -c 'maximagesize = 700'"), "2\n");
  // Without a limit in the options an action gets 640. That value is written out too: if a default
  // were left out of the file, the count would be 0.
  SetMachineOptions("");
  Written(u"iso.create");
  EXPECT_EQ(Sh("iconv -f UTF-16 -t UTF-8 p.czp8 | grep -c 'maximagesize = 640'"), "1\n");
}

TEST_F(Registration, ValidationNamesWhatIsMissing) {
  // Each error reads "property=message". UseFileSet swaps the demand for a files list for one for
  // a FileSet, which is why disc.burn with a drive and UseFileSet reports the FileSet alone.
  const struct {
    StringView Outline;
    std::vector<String> Errors;
  } cases[] = {
      {u"disc.checkready", {u"CD/DVD Burner=A CD/DVD Burner has not been selected"}},
      {u"disc.erase", {u"CD/DVD Burner=A CD/DVD Burner has not been selected"}},
      {u"disc.burn",
       {u"CD/DVD Burner=A CD/DVD Burner has not been selected", u"Files list=No files have been specified"}},
      {u"disc.burn CDBurner=Drive UseFileSet=true", {u"FileSet=No FileSet has been specified"}},
      {u"iso.burn",
       {u"CD/DVD Burner=A CD/DVD Burner has not been selected", u"ISO File=A ISO file has not been selected"}},
      {u"iso.create", {u"ISO File=A ISO file has not been selected", u"Files list=No files have been specified"}},
      {u"iso.create ISOFile=a.iso UseFileSet=true FileSetName=S", {}},
      {u"disc.erase CDBurner=Drive", {}},
  };
  for (const auto& [outline, expected] : cases) {
    SCOPED_TRACE(ToUtf8(outline));
    TTestRun run(outline);
    const auto errors = New<TCZActionValidateErrorList>();
    EXPECT_EQ(run.Action().InternalValidate(nullptr, *errors, TChildActions{}), expected.empty());
    const Ref<ICZActionValidationError> error = errors->GetValidationErrors(0);
    // An action without errors may have no entry at all, so a null error stands for an empty list
    // and matches an empty expectation.
    EXPECT_THAT(error ? error->GetErrors().Lines() : std::vector<String>(), ElementsAreArray(expected));
  }
}

}  // namespace
}  // namespace Norvik::CDBurner2
