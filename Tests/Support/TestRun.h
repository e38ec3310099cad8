#pragma once

// Runs a project in the test's process, and keeps its log. See Outline.h for how to write one.
//
//     TTestRun run(uR"(
//       var Name = world
//       log "hello %Name%"
//       raise ExceptionMessage=boom
//     )");
//     EXPECT_FALSE(run.Build());
//     EXPECT_THAT(run.Log(), ElementsAre(u"hello world", u"boom"));
//     EXPECT_THAT(run.Errors(), ElementsAre(u"boom"));
//     EXPECT_EQ(run[u"Name"], u"world");

#include <ostream>

#include "Core/Actions/RunMessages.h"
#include "Core/Application.h"
#include "Core/Messaging/Dispatcher.h"
#include "Core/Stepping/ProjectRunner.h"
#include "Support/Outline.h"
#include "Support/Test.h"

namespace Norvik::Testing {

class TTestRun : public Core::TProjectRunner {
 public:
  /// An unsaved project with a temporary log archive. Its variables have their default values, and "TestFolder" is the
  /// test's folder.
  explicit TTestRun(StringView outline);
  /// For the project that an application instance has loaded.
  explicit TTestRun(Ref<Core::ICZApplicationInstance> application);
  ~TTestRun() override;

  const Ref<Core::ICZApplicationInstance> Application;
  Ref<Core::ICZProject> Project() const { return Application->GetProject(); }

  /// Runs a whole build with a fresh log, and answers its result. What the build raises comes out of here.
  bool Build();
  /// The same in two halves, for a test that acts in between.
  void Start();
  bool Finish();
  /// Pumps until `holds`, which is asked after each notification and each record. Raises when the build ends first.
  void Await(const std::function<bool()>& holds);
  void AwaitLog(StringView part);
  void AwaitPause();
  using TProjectRunner::GetProjectTask;
  using TProjectRunner::Send;

  /// The texts of the messages so far, in order: all, or those with one tag.
  std::vector<String> Log(std::optional<Core::TStatusTag> tag = {}) const;
  std::vector<String> Errors() const { return Log(Core::TStatusTag::Error); }
  std::vector<String> Warnings() const { return Log(Core::TStatusTag::Warning); }
  /// All of `Log`, with "\n" after each message.
  String LogText() const;
  /// The messages of the "log" actions alone, with blanks between them: "a b c".
  String Trace() const;
  /// Every record of the action channel, or those of one kind.
  std::vector<Core::IMessage> Records() const;
  template <class Record>
  std::vector<Record> Records() const {
    std::vector<Record> records;
    for (const Core::IMessage& message : Records()) {
      if (message->MsgID == Record::Id) records.push_back(static_cast<const Record&>(*message));
    }
    return records;
  }

  /// The text of a variable that the project sees. Raises when there is none.
  String operator[](StringView variable) const;
  /// The action at this position among all of the project's actions, in the order of the outline's targets and lines.
  template <class Class = Core::TCZAction>
  Class& Action(int index = 0) const {
    return dynamic_cast<Class&>(ActionAt(index));
  }

 private:
  class TRecorder;

  void HandleCommandProcessingCompleted() override;
  Core::ICZAction& ActionAt(int index) const;

  const std::unique_ptr<TRecorder> FRecorder;
  bool FIsCompleted{false};
  size_t FPausesSeen{0};
};

/// So that `EXPECT_TRUE(run.Build()) << run` shows the log.
std::ostream& operator<<(std::ostream& stream, const TTestRun& run);

}  // namespace Norvik::Testing
