#pragma once

namespace Norvik::Core {

/// Counts the messages that are queued in all dispatchers, and slows the producers down when consumers fall behind.
class TMessagingControl {
 public:
  static constexpr int BlockingDepth = 100;
  static constexpr int ReleasingDepth = 50;

  static int GetGlobalQueueDepth();
  static void IncrementGlobalQueueDepth();
  static void DecrementGlobalQueueDepth(int count = 1);

  /// At `BlockingDepth` or more, waits until the depth has fallen to `ReleasingDepth`. After ten minutes it gives up,
  /// for all posters, until the depth next rises to `BlockingDepth`. The threads that empty the queues never wait:
  /// the main thread, and those that called `ExemptThisThread`.
  static void PushbackIfNeeded();
  static void ExemptThisThread();
};

}  // namespace Norvik::Core
