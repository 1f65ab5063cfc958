/*
 * Starts a child X server, learns its display number and checks that a client can connect, and
 * runs other programs against a given display. The number comes back through a pipe that the child
 * inherits, and a trial connection then decides whether start succeeds. pid_ is positive while
 * there is a child to signal and reap, also when start fails after the fork, so the destructor
 * ends that child too.
 */
#include "tests/support/xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace velmora::test {
namespace {

// In the child after fork: stdio to /dev/null (keeping keepFd), killed with the test process.
void prepareChild(int keepFd) {
    // The setting outlives the exec that follows, so the program is killed even if the tests crash
    // before a destructor runs.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd)
        if (fd != keepFd) dup2(null, fd);
    // open returns 0, 1 or 2 itself when one of those was closed, and then it must stay open.
    if (null > 2 && null != keepFd) close(null);
}

// The pointers lead into program and arguments, so both must outlive the returned vector, which
// ends in the null that exec needs.
std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

std::string findProgram(const char* name) {
    const char* path = getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With "/a:/b" start goes 0, 3, 6 and the loop ends past the size of 5; empty entries are
    // skipped.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return "";
}

bool xvfbRequired() {
    const char* value = getenv("VELMORA_REQUIRE_XVFB");
    return value != nullptr && strcmp(value, "1") == 0;
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

void XvfbServer::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Without this the destructor would signal and wait for a pid that is already reaped.
    pid_ = -1;
}

bool XvfbServer::start(const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return false;
    }
    // -noreset: the server would otherwise reset when its last client leaves (the check
    // below, or a test's own connection), and a connection tried during the reset fails.
    const std::vector<std::string> arguments = {"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                                "800x600x24", "-nolisten", "tcp", "-noreset"};
    const std::vector<char*> argv = argvOf(program, arguments);
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        prepareChild(fds[1]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // With the parent's write end closed, a server that exits early gives end of file below
    // instead of holding the loop until the deadline.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error_ = "fork failed";
        return false;
    }
    // The server writes its display number once it listens.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait = {fds[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report a display";
        return false;
    }
    name_ = ":" + number;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Display* display = XOpenDisplay(name_.c_str())) {
            XCloseDisplay(display);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error_ = "cannot connect to Xvfb on " + name_;
    return false;
}

int runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& display) {
    const std::vector<char*> argv = argvOf(program, arguments);
    // The environment is built before the fork: the child only calls what is safe there.
    std::vector<std::string> variables = {"DISPLAY=" + display};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (strncmp(*variable, "DISPLAY=", 8) != 0) variables.push_back(*variable);
    std::vector<char*> environment;
    // Pointers are taken only once variables is complete, since a growing vector moves its
    // strings.
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        prepareChild(-1);
        execve(program.c_str(), argv.data(), environment.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    // A program ended by a signal has no exit status and gives -1; a failed exec arrives as the
    // child's 127.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace velmora::test
