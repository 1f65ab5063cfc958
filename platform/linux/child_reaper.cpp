#include "platform/linux/child_reaper.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace velmora::linux_platform {
namespace {

void* waitForChild(void* argument) {
    const pid_t pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(argument));
    int status = 0;
    // ECHILD ends the wait too: the host may reap children itself.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

}  // namespace

bool reapInBackground(pid_t pid) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // waitpid needs hardly any stack.
    size_t stackSize = 64 * 1024;
    const long minimum = sysconf(_SC_THREAD_STACK_MIN);
    if (minimum > 0 && stackSize < static_cast<size_t>(minimum)) stackSize = static_cast<size_t>(minimum);
    pthread_attr_setstacksize(&attributes, stackSize);

    // The thread starts with every signal blocked, so none of the host's handlers run on it.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_t thread;
    const int result = pthread_create(&thread, &attributes, waitForChild,
                                      reinterpret_cast<void*>(static_cast<intptr_t>(pid)));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    return result == 0;
}

}  // namespace velmora::linux_platform
