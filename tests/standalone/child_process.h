// The standalone program (or a JACK server) run by a test: started with an environment of the
// test's own, its output kept in files, signalled and waited for with a time limit, and killed
// when the test process ends, however it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace standalonetest {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // kills a child that still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with arguments, the environment changed by `env` ("NAME=value"; "NAME="
    // removes NAME), stdout and stderr into outputBase + ".out" / ".err".
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& env, const std::string& outputBase);
    void signal(int number) const;
    // The exit status (128 + signal when killed), or -1 when it did not end in time.
    int wait(std::chrono::milliseconds limit = std::chrono::seconds(20));
    bool running();
    pid_t pid() const { return pid_; }
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    std::string base_;
    int status_ = -1;
};

// Calls test every 20 ms until it is true or the limit passes; its last answer.
bool waitFor(const std::function<bool()>& test, std::chrono::milliseconds limit = std::chrono::seconds(10));

std::string readText(const std::string& path);

}  // namespace standalonetest
