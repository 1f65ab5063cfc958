// ALSA's file device writing into a FIFO that the test reads at about the pace of real time:
// the device behind the file has no clock, so the reader is the clock, and nothing piles up
// on the disk.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace standalonetest {

class PcmFifo {
public:
    // Makes the FIFO at path; reads bytesPerSecond from it once the writer opens it.
    PcmFifo(const std::string& path, int bytesPerSecond);
    ~PcmFifo();

    // The device name for velmora --device.
    std::string device() const { return "file:FILE=" + path_ + ",FORMAT=raw"; }
    size_t bytes() const { return bytes_.load(); }
    // Bytes that were not zero, counted from the start.
    size_t loudBytes() const { return loud_.load(); }

private:
    void read();

    std::string path_;
    int bytesPerSecond_;
    std::atomic<size_t> bytes_{0};
    std::atomic<size_t> loud_{0};
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

}  // namespace standalonetest
