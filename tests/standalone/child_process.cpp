/*
 * Forks and execs one program for a test, sending its output to two files that out() and err()
 * read back. status_ holds -1 from start() until running() collects the child with waitpid, then
 * its exit code or 128 plus the signal. wait() only polls running() through waitFor, so the status
 * is stored in one place and later calls answer from it.
 */
#include "tests/standalone/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace standalonetest {

ChildProcess::~ChildProcess() {
    // The child is killed only while running() has not yet reaped it, and the wait afterwards
    // collects it so that no zombie stays.
    if (pid_ > 0 && running()) {
        kill(pid_, SIGKILL);
        wait(std::chrono::seconds(5));
    }
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& env, const std::string& outputBase) {
    base_ = outputBase;
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // The comparison takes in the '=', so "DISPLAY=" matches "DISPLAY=:0" over 8 characters
        // but not "DISPLAYS=1". Each change therefore needs its '='.
        for (const std::string& change : env)
            if (entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0) replaced = true;
        if (!replaced) environment.push_back(entry);
    }
    for (const std::string& change : env)
        if (change.back() != '=') environment.push_back(change);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Forked rather than spawned, so that the child is told to die with the test: a test that
    // is killed leaves no program playing on.
    const std::string outPath = base_ + ".out", errPath = base_ + ".err";
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id shows that.
        if (getppid() != parent) _exit(127);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // A fork that worked counts as started; a failed execve shows later, as status 127 from
    // wait().
    status_ = -1;
    return pid_ > 0;
}

void ChildProcess::signal(int number) const {
    if (pid_ > 0) kill(pid_, number);
}

bool ChildProcess::running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int ChildProcess::wait(std::chrono::milliseconds limit) {
    waitFor([this] { return !running(); }, limit);
    return status_;
}

std::string ChildProcess::out() const { return readText(base_ + ".out"); }
std::string ChildProcess::err() const { return readText(base_ + ".err"); }

bool waitFor(const std::function<bool()>& test, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (test()) return true;
        // Checked after the test, so even a zero limit tries once.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace standalonetest
