#pragma once

#include "Core/Stepping/RunScope.h"

namespace Norvik::Core {

/// Why a run is leaving the actions that it is in. A Finally block on the way can add a second reason to the first;
/// they count in the order in which they stand here.
struct TUnwinding {
  std::optional<bool> StopResult;
  std::optional<TRunFailure> Failure;
  bool ExitsTarget{false};
  Ref<ICZAction> ExitedLoop;

  bool IsEmpty() const { return !StopResult && !Failure && !ExitsTarget && !ExitedLoop; }
};

/// The parts of a try statement. One that is missing, or follows a misplaced one, is null.
struct TTryStatement {
  explicit TTryStatement(ICZAction& tryAction);

  Ref<ICZAction> Try;
  Ref<ICZAction> Catch;
  Ref<ICZAction> Finally;
  Ref<ICZAction> End;
};

/// The sibling after or before an action, passing over comments and disabled ones. Null when there is none.
Ref<ICZAction> NextActiveSibling(const ICZAction& action);
Ref<ICZAction> PrevActiveSibling(const ICZAction& action);

/// The try statements that one run of a target is in.
class TCZActionExceptionBlockStack {
 public:
  ~TCZActionExceptionBlockStack();

  /// Opens a statement, or moves to its next block, as the run comes to `action`.
  void Follow(ICZAction& action);
  /// Closes the statement that an End action belongs to, and gives what was waiting for its Finally block.
  TUnwinding Close(const ICZAction& end);
  /// Where the innermost statement that has a say sends the run; it then takes `unwinding` over. Null when none has.
  Ref<ICZAction> Unwind(TUnwinding& unwinding);

  bool HasPendingFailure() const;
  /// The failure that the innermost statement's Catch block is handling, with secrets masked; null outside one. A
  /// failure there is not that statement's to catch, and is told with it.
  const TErrorTexts* HandledFailure() const;

 private:
  enum class TCZExceptionBlockType { ebTry, ebCatch, ebFinally };
  struct TCZExceptionFrame : TTryStatement {
    TCZExceptionBlockType CurrentBlock{TCZExceptionBlockType::ebTry};
    TUnwinding Pending;
    std::optional<TErrorTexts> Handled;
  };

  /// Retries the try block, or hands the failure to the Catch. Null when the statement does neither.
  static Ref<ICZAction> TakeFailure(TCZExceptionFrame& frame, TUnwinding& unwinding);
  TUnwinding Pop();

  std::vector<TCZExceptionFrame> FFrames;
};

}  // namespace Norvik::Core
