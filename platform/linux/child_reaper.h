#pragma once

#include <sys/types.h>

namespace velmora::linux_platform {

// Waits for the child process pid on a detached thread, so it does not stay a zombie, without
// installing a SIGCHLD handler in the host. False when the thread could not be started.
bool reapInBackground(pid_t pid);

}  // namespace velmora::linux_platform
