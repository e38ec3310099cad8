#include "Core/Options/GeneralOptions.h"
#include "Core/Options/LogOptions.h"
#include "Core/Options/OptionsStore.h"
#include "Core/Utils/Diagnostics.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Rtl/Finally.h"
#include "Support/ChildProcess.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Options : public testing::Test {
 protected:
  Options() {
    ShutDownOptionsService();
    RegisterGeneralOptions();
    RegisterLogOptions();
  }

  const String UserFile{Os::GetProductUserIniFileName()};
};

class TFailingOptions final : public TCZOptionsObject {
  CZ_CLASS(TFailingOptions, TCZOptionsObject)
  void SaveOptions(ICZOptionsWriter&) override { throw Exception(u"No"); }
};

void TFailingOptions::Describe(TClassBuilder<TFailingOptions>& self) {
  self.Options({.Name = u"Failing", .Key = u"Failing", .Type = TCZOptionType::ktUser});
}

TEST_F(Options, StartFromDefaultsAndSurviveSaving) {
  const auto log = LogOptions();
  EXPECT_EQ(log->LogHistoryCount, 25);
  EXPECT_TRUE(log->IncludeActionType);
  EXPECT_EQ(log->DefaultExportFormat, TExportFormat::efHTML);
  EXPECT_EQ(log->DefaultHTMLExportHtmlStyle, TLogExportHTMLStyle::Flat);
  EXPECT_EQ(log->DefaultLogExportHtmlTheme, TLogExportHtmlTheme::Light);
  log->SetLiveLoggingForThisRun(true);
  EXPECT_FALSE(OptionsList()->IsModified());

  log->OtherXMLOptions = {u"a b", u"c"};
  log->AutoCollapse = false;
  ScriptOptions()->PythonLibraryDir = u"x\n[Forged]";
  ValidateOptions()->ValidateOnRunFrom = false;
  EXPECT_TRUE(OptionsList()->IsModified());
  OptionsList()->SaveOptions();
  EXPECT_THAT(ReadTestFile(Os::GetProductIniFileName()),
              AllOf(HasSubstr("[Corzelle\\Logging]\r\nConfirmClearLogFile=1\r\nConfirmDeleteRunLog=1\r\n"
                              "IncludeActionOutput=1\r\nOnlyIncludeErrorAction=0\r\nLogHistoryCount=25\r\n"
                              "DefExportFormat=1\r\nDefExportHtmlTheme=1\r\nDefExportHtmlStyle=0\r\n"),
                    HasSubstr("ShowMessageHierarchy=1\r\nShowHiddenActions=0\r\nSwitchToLiveLoggingTabIfEnabled=1")));
  ShutDownOptionsService();
  EXPECT_EQ(LogOptions()->OtherXMLOptions, log->OtherXMLOptions);
  EXPECT_FALSE(LogOptions()->AutoCollapse);
  EXPECT_EQ(ScriptOptions()->PythonLibraryDir, u"x\r\n[Forged]");
  EXPECT_TRUE(ValidateOptions()->ValidateOnRunFrom);
}

TEST_F(Options, MissingOrUnreadableLogValuesFollowTheirRules) {
  using enum TLogExportHTMLStyle;
  using enum TLogExportHtmlTheme;
  const struct {
    const char* Stored;
    int32_t Count;
    TLogExportHTMLStyle Style;
    TLogExportHtmlTheme Theme;
  } cases[] = {
      {"", 25, Flat, Dark},
      {"LogHistoryCount=99999999999\nDefaultHTMLExportTemplate=Mine.xsl", 25, Custom, Dark},
      {"LogHistoryCount=7\nDefaultHTMLExportTemplate=Mine.xsl\nDefExportHtmlStyle=9", 7, Custom, Dark},
      {"DefaultHTMLExportTemplate=convertlogtohtml.XSL\nDefExportHtmlTheme=1", 25, Flat, Light},
      {"DefaultHTMLExportTemplate=Mine.xsl\nDefExportHtmlStyle=1\nDefExportHtmlTheme=2", 25, Tree, Dark},
  };
  WriteTestFile(UserFile, "[IDEDesignTime]\nTheme=0");
  for (const auto& [stored, count, style, theme] : cases) {
    WriteTestFile(Os::GetProductIniFileName(), std::string("[Corzelle\\Logging]\n") + stored);
    TCZOptionsStore::ForgetFiles();
    ShutDownOptionsService();
    const auto log = LogOptions();
    EXPECT_EQ(log->LogHistoryCount, count) << stored;
    EXPECT_EQ(log->DefaultHTMLExportHtmlStyle, style) << stored;
    EXPECT_EQ(log->DefaultLogExportHtmlTheme, theme) << stored;
  }
}

TEST_F(Options, UpgradeOldEntriesAndKeepWhatOthersSavedMeanwhile) {
  WriteTestFile(UserFile,
                "[Corzelle_General]\nDebugDisplayScriptError=0\n[Variables]\nVariableHintListTypes=[vsUser,vsLocal]");
  const auto list = OptionsList();
  InChildProcess([] {  // which has read the file too
    TCZOptionsStore store(TCZOptionType::ktUser);
    store.SetKey(u"Other");
    store.WriteString(u"A", u"1");
    store.Commit();
  });
  list->SaveOptions();
  EXPECT_THAT(ReadTestFile(UserFile),
              AllOf(HasSubstr("[Scripting]\r\nEnableScriptDebugging=0"), HasSubstr("=[vsLocal]"),
                    HasSubstr("[Other]\r\nA=1"), Not(HasSubstr("Corzelle_General"))));
}

TEST_F(Options, AnObjectThatFailsToSaveKeepsItsSection) {
  WriteTestFile(UserFile, "[Failing]\nA=1");
  const TOptionInfo registration{.OptionClass = &TFailingOptions::Class()};
  EXPECT_RAISES(Exception, New<TCZOptionsList>(std::span(&registration, 1))->SaveOptions(),
                HasText(u"Failing (failed writing to Corzelle User INI)"));
  EXPECT_THAT(ReadTestFile(UserFile), HasSubstr("A=1"));
}

TEST_F(Options, AUserWhoCannotWriteTheMachineFileStillSavesHisOwn) {
  Shell("chown 65534 \"$XDG_CONFIG_HOME\"");
  AsOrdinaryUser([&] {
    ScriptOptions()->PythonLibraryDir = u"lib";
    EXPECT_RAISES(Exception, OptionsList()->SaveOptions(), HasText(u"\r\nLogging (failed writing to Corzelle INI)"));
    EXPECT_THAT(ReadTestFile(UserFile), HasSubstr("PythonLibraryDir=lib"));
    EXPECT_FALSE(TestPathExists(Os::GetProductIniFileName()));
  });
}

TEST_F(Options, AnUnknownDefaultAlgorithmLoadsAsTheFirst) {
  using enum Crypto::TCryptoAlgorithm;
  RegisterOptionsCrypto();
  for (const auto& [stored, algorithm] : {std::pair{"1", AES256}, {"7", Blowfish}, {"-1", Blowfish}, {"x", Blowfish}}) {
    WriteTestFile(UserFile, std::string("[Corzelle\\Encryption]\nDefaultCryptoAlgorithm=") + stored);
    TCZOptionsStore::ForgetFiles();
    ShutDownOptionsService();
    EXPECT_EQ(CryptoOptions()->GetDefaultCryptoAlgorithm(), algorithm) << stored;
  }
  Crypto::SetDefaultCryptoAlgorithm(Blowfish);
}

TEST_F(Options, ABooleanWrittenByHandMayBeAWord) {
  const std::pair<std::string, bool> cases[] = {{"false", false}, {"TRUE", true}, {"0", false},
                                                {"2", true},      {"no", true},   {"", true}};
  for (const auto& [stored, value] : cases) {
    WriteTestFile(UserFile,
                  "[Scripting]\nEnableScriptDebugging=" + stored + "\n[Validation]\nAutoValidation=" + stored);
    TCZOptionsStore::ForgetFiles();
    ShutDownOptionsService();
    EXPECT_EQ(ScriptOptions()->ScriptDebugging, value) << stored;
    EXPECT_EQ(ValidateOptions()->AutoValidation, value) << stored;
  }
}

struct TReports {
  void Report(StringView message) { Messages.emplace_back(message); }
  std::vector<String> Messages;
};

TEST_F(Options, TheUsersKeysOverrideTheMachinesAndAnUnknownNameIsReported) {
  WriteTestFile(Os::GetProductIniFileName(), "[Keys]\nBlowfish=machine\nActionSecret=shared");
  WriteTestFile(UserFile, "[Keys]\nblowfish=mine\nBlowfsh=typo");
  TReports reports;
  const TErrorReporter reporter(&reports, &TReports::Report);
  AssignGlobalErrorReportingProcedure(reporter);
  const Finally remove([&] { RemoveGlobalErrorReportingProcedure(reporter); });
  InitOptionsService();
  EXPECT_EQ(Crypto::GetPassPhrase(Crypto::TPassPhrase::Blowfish), u"mine");
  EXPECT_EQ(Crypto::GetPassPhrase(Crypto::TPassPhrase::ActionSecret), u"shared");
  EXPECT_THAT(reports.Messages,
              ElementsAre(testing::AllOf(HasText(UserFile),
                                         HasText(u"names \"Blowfsh\", which is no pass phrase, and is ignored"),
                                         HasText(u"The names are Blowfish, AES256, RunAsPassword, "))));
}

}  // namespace
}  // namespace Norvik::Core
