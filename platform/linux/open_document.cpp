#include "platform/linux/open_document.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include "core/base/text_copy.h"
#include "platform/linux/child_reaper.h"
#include "platform/linux/readable_file.h"

extern char** environ;

namespace velmora::linux_platform {
namespace {

constexpr size_t kPathCapacity = 4096;

// An ignored signal stays ignored across exec, unlike a handled one, which returns to its default.
// Without the reset, a host that ignores SIGCHLD, for example, would pass that on to the viewer.
constexpr int kDefaultSignals[] = {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2};

// Child setup: /dev/null for the standard streams, none of the host's other descriptors,
// no blocked signals, default handling of the signals a host commonly changes, and a
// process group of its own so the host's terminal signals do not reach the viewer.
class SpawnSetup {
public:
    SpawnSetup() {
        // Each init is remembered separately, so the destructor destroys exactly what was set up,
        // even when one of the two failed.
        actionsReady_ = posix_spawn_file_actions_init(&actions_) == 0;
        attributesReady_ = posix_spawnattr_init(&attributes_) == 0;
    }
    ~SpawnSetup() {
        if (actionsReady_) posix_spawn_file_actions_destroy(&actions_);
        if (attributesReady_) posix_spawnattr_destroy(&attributes_);
    }
    // A copy would destroy the same actions and attributes a second time.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool prepare() {
        if (!actionsReady_ || !attributesReady_) return false;
        if (posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0 ||
            posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) != 0 ||
            posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0) != 0)
            return false;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // File actions run in the order they were added: the three standard streams are redirected
        // first, then everything from descriptor 3 up is closed.
        if (posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) != 0) return false;
#endif
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int number : kDefaultSignals) sigaddset(&defaults, number);
        // The values take effect only through the flags set last; a mask without
        // POSIX_SPAWN_SETSIGMASK would be ignored. Process group 0 asks for a new group whose id
        // is the child's pid.
        return posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
               posix_spawnattr_setpgroup(&attributes_, 0) == 0 &&
               posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                           POSIX_SPAWN_SETPGROUP) == 0;
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
    bool actionsReady_ = false;
    bool attributesReady_ = false;
};

}  // namespace

bool viewerArgument(const char* path, char* out, size_t capacity) {
    if (path == nullptr || path[0] == '\0') {
        if (capacity > 0) out[0] = '\0';
        return false;
    }
    if (path[0] == '/') return copyWholeText(out, path, capacity);
    return joinPath(out, ".", path, capacity);
}

bool openDocument(const char* path) {
    // Checked here because a complaint from xdg-open would go unseen: its stderr is /dev/null and
    // its exit status does not reach the caller.
    if (!isReadableRegularFile(path)) return false;
    char argument[kPathCapacity];
    if (!viewerArgument(path, argument, sizeof argument)) return false;

    SpawnSetup setup;
    if (!setup.prepare()) return false;
    // A writable array, since argv takes char* and a string literal is const.
    char program[] = "xdg-open";
    char* const argv[] = {program, argument, nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself and not -1, so any nonzero value is a failure.
    if (posix_spawnp(&pid, program, setup.actions(), setup.attributes(), argv, environ) != 0)
        return false;
    // Should no thread be available the child stays a zombie until the host exits; the
    // document is open either way.
    reapInBackground(pid);
    return true;
}

}  // namespace velmora::linux_platform
