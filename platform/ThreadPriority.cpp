#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace trovine {

void LowerThisThreadsPriority() {
    // On Linux a nice value belongs to the thread the id names, not to its process; a
    // new thread starts with the nice value of the one that created it.
    const auto thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno != 0) {
        return;
    }
    (void)::setpriority(PRIO_PROCESS, thread, std::min(nice + kLowerNiceBy, kLowestNice));
}

}  // namespace trovine
