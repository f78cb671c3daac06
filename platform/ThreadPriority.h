// ThreadPriority: lowering the scheduling priority of the calling thread, for helper
// threads whose work matters less than that of the thread waiting for their results.
#pragma once

namespace trovine {

inline constexpr int kLowerNiceBy = 10;
inline constexpr int kLowestNice = 19;

// Raises the calling thread's nice value by kLowerNiceBy (to kLowestNice at most) for
// the rest of its life. A hint: where it cannot be changed, the thread runs on as it was.
void LowerThisThreadsPriority();

}  // namespace trovine
