#pragma once

// The processes that descend from this one: those that it started, and those that they started in turn, also the
// ones that left its group or session.

namespace Norvik::Os {

/// Makes this process the parent of every orphan among its descendants, so that a program which starts a session of
/// its own (`setsid`) and whose parent ends is still found by `EndDescendants`. For a program that answers for all
/// that it starts, as the console runner does. False when the system refuses: then only the descendants whose parents
/// stay are found.
bool AdoptOrphans();

/// Ends every descendant that still runs: SIGTERM, then SIGKILL to those left after two seconds, waiting on their
/// descriptors and not by sleeping. A process is signalled only while it is known to be a descendant, so no other
/// that takes the number of one that ended is touched. Safe from any thread; it raises nothing.
void EndDescendants();

}  // namespace Norvik::Os
