// What the compiler printed, or wrote to its log file, as metrics and warnings.

#include "Core/Actions/ActionService.h"
#include "Core/Init.h"
#include "Core/Packages/LoaderService.h"
#include "Fixture.h"
#include "Platform/Files/Path.h"
#include "Support/ActionDriver.h"

namespace Norvik::HelpAndManualPackage {
namespace {

using testing::Contains;
using testing::IsSupersetOf;

class Scans : public TActionTest {
 protected:
  void SetUp() override {
    TPackageLoadContext context;
    CorePackageLoaderService()->LoadPackage(BinaryPath(PackageFile), context);
    Os::SetCurrentDir(TestFolder());
    PrepareProject();
  }

  static constexpr int hm4 = 1, hm8 = 6;

  /// Runs an action of the second kind, with a stand-in that runs `more`.
  bool Run(const std::string& more, std::initializer_list<std::pair<StringView, Variant>> properties = {}) {
    UseStandIn(more);
    const auto action = ActionService()->GetActionClass(u"Help and Manual 4+")->CreateInstance().As<TCZAction>();
    action->SetRootObject(Project);
    action->SetParent(Root.Get());
    Set(*action, u"HMVersion", hm8);
    Set(*action, u"ProjectFile", u"Manual.hmxz");
    for (const auto& [name, value] : properties) Set(*action, name, value);
    FFirstEntry = Context->Entries().size();
    return TActionTest::Run(*action);
  }
  /// Those of the last run.
  std::vector<String> Entries() const {
    std::vector<String> entries = Context->Entries();
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(FFirstEntry));
    return entries;
  }
  std::vector<String> Metrics() const {
    std::vector<String> metrics;
    std::ranges::copy_if(Entries(), std::back_inserter(metrics),
                         [](const String& entry) { return entry.starts_with(u"<metric"); });
    return metrics;
  }

 private:
  size_t FFirstEntry{0};
};

TEST_F(Scans, EveryLineWithAWarningCounts) {
  // The first line of output comes alone and the next ones together, but never more than eight: so the first pair
  // lies in one chunk and the second in two.
  for (const std::string printed : {"printf 'Compiling\\n[Warning] a\\n[Warning] b\\n'",
                                    "printf '[Warning] a\\n1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n[Warning] b\\n'"}) {
    EXPECT_TRUE(Run(printed));
    EXPECT_THAT(Metrics(), ElementsAre(u"<metric Warnings=2>"));
    EXPECT_FALSE(Run(printed, {{u"FailOnWarnings", true}}));
    EXPECT_THAT(Entries(), Contains(u"Error: Warnings found - failing"));
  }
}

TEST_F(Scans, FiguresFollowTheirBanner) {
  EXPECT_TRUE(
      Run("printf ' 9\\tGraphics before the banner\\nMicrosoft HTML Help Compiler 4.74.8702\\nCompiling "
          "Manual.chm\\n\\n 22\\tTopics\\n 310\\tLocal links\\n"
          " 4\\tInternet links\\nCreated Manual.chm, 1,234,567 bytes\\n"
          "Microsoft (R) Help Compiler HCRTF 4.03\\nTopics 1,024\\n3 warnings\\n'"));
  EXPECT_THAT(Metrics(), ElementsAre(u"<metric Topics=22>", u"<metric Local_Links=310>", u"<metric Internet_Links=4>",
                                     u"<metric File_Size=1234567>", u"<metric Topics=1024>", u"<metric Warnings=3>",
                                     u"<metric Warnings=0>"));
}

TEST_F(Scans, EachBannerReadsTheFiguresAfterIt) {
  // A line of the log file is an entry, so each banner here is one of its own.
  const std::string logging =
      "printf 'Microsoft HTML Help Compiler\\n 7\\tTopics\\nMicrosoft HTML Help Compiler\\n"
      "Microsoft HTML Help Compiler\\n 9\\tTopics\\nMicrosoft HTML Help Compiler\\n' > build.log";
  EXPECT_TRUE(Run(logging, {{u"HMVersion", hm4}, {u"ErrorLogFile", u"build.log"}}));
  EXPECT_THAT(Metrics(),
              ElementsAre(u"<metric Topics=7>", u"<metric Topics=9>", u"<metric Topics=9>", u"<metric Warnings=0>"));
}

TEST_F(Scans, TheOldVersionsReadTheirLogFile) {
  const std::string logging = "printf '[Warning] a\\r\\n 5\\tTopics\\n' > build.log; echo '[Warning] printed'";
  EXPECT_FALSE(Run(logging, {{u"HMVersion", hm4}, {u"ErrorLogFile", u"build.log"}, {u"FailOnWarnings", true}}));
  EXPECT_THAT(Entries(), IsSupersetOf({u"<metric Warnings=1>", u"Error: Warnings found - failing",
                                       u"Error: [Warning] a\r\n 5\tTopics"}));

  // Without a log file, nothing is scanned and nothing fails.
  EXPECT_TRUE(Run(logging, {{u"HMVersion", hm4}, {u"FailOnWarnings", true}}));
  EXPECT_THAT(Metrics(), ElementsAre());
}

}  // namespace
}  // namespace Norvik::HelpAndManualPackage
