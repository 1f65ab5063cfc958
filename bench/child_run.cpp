/*
 * Starts the running executable again with the write end of a pipe as descriptor 3, reads that
 * pipe to its end, then reaps the child and turns its wait status into a result. Reading comes
 * before waiting because a child that writes more than the pipe holds would block and never exit.
 */
#include "bench/child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace velmora::bench {

namespace {

// The prefix includes the "=", so replacing FOO leaves FOOBAR=1 alone.
std::vector<std::string> environmentWith(const std::string& variable, const std::optional<std::string>& value) {
    std::vector<std::string> env;
    const std::string prefix = variable + "=";
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*e);
    if (value) env.push_back(prefix + *value);
    return env;
}

// The pointers lead into the strings, which must stay alive and unchanged until the spawn; the
// closing null ends the list, as exec requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& s : strings) list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

}  // namespace

ChildResult runSelf(const std::vector<std::string>& arguments, const std::string& variable,
                    const std::optional<std::string>& value, bool quiet) {
    ChildResult result;
    int pipeFds[2];
    // Close-on-exec keeps the original pipe ends out of the child, which gets only the copy made
    // by dup2.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.status = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    // The child's end is moved to a descriptor that survives exec.
    constexpr int kChildFd = 3;
    std::vector<std::string> args = {"/proc/self/exe"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.push_back("--result-fd");
    args.push_back(std::to_string(kChildFd));
    std::vector<std::string> env = environmentWith(variable, value);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kChildFd);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the read loop: while it is open, read
    // never reports end of file and the loop would hang.
    close(pipeFds[1]);
    // posix_spawn returns its error number, so the message is built from that value and not from
    // errno.
    if (spawned != 0) {
        close(pipeFds[0]);
        result.status = std::string("cannot start the child: ") + std::strerror(spawned);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, std::size_t(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    // An interrupted wait is repeated, since giving up would leave the status unset and the child
    // unreaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.ran = true;
    } else if (WIFSIGNALED(status)) {
        result.status = std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                        strsignal(WTERMSIG(status)) + ")";
    } else {
        result.status = "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return result;
}

}  // namespace velmora::bench
