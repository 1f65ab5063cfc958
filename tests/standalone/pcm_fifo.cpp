/*
 * Drains a FIFO on its own thread at a set byte rate, which holds the writer to that pace once the
 * pipe is full. The counters are atomic because the test polls them while the thread runs.
 */
#include "tests/standalone/pcm_fifo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace standalonetest {

PcmFifo::PcmFifo(const std::string& path, int bytesPerSecond) : path_(path), bytesPerSecond_(bytesPerSecond) {
    mkfifo(path_.c_str(), 0600);
    // Started last, since read() opens the FIFO that mkfifo has just made.
    reader_ = std::thread([this] { read(); });
}

PcmFifo::~PcmFifo() {
    stop_.store(true);
    reader_.join();
    unlink(path_.c_str());
}

void PcmFifo::read() {
    // Non-blocking, so that the reader can stop though no writer ever comes.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return;
    const auto start = std::chrono::steady_clock::now();
    char buffer[4096];
    bool writerSeen = false;
    while (!stop_.load()) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Ahead of the clock, so wait: at 352800 bytes a second, half a second allows 176400.
        if (double(bytes_.load()) > elapsed * bytesPerSecond_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A non-blocking read also returns 0 before a writer has come, so it means the end only
        // after data was seen.
        if (n == 0 && writerSeen) break;  // the writer closed
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        writerSeen = true;
        size_t loud = 0;
        for (ssize_t i = 0; i < n; ++i) loud += buffer[i] != 0;
        loud_.fetch_add(loud);
        bytes_.fetch_add(size_t(n));
    }
    close(fd);
}

}  // namespace standalonetest
