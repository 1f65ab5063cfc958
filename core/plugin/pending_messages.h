// Message boxes asked for off the editor's thread (a sample that fails to load during a host's
// program change or song restore): kept here and shown by the editor's thread at its next
// idle, so that no other thread ever waits for the user. A few are kept; later ones are
// dropped (the row's error text still tells what went wrong).
#pragma once

#include <mutex>

namespace velmora {

class PendingMessages {
public:
    static constexpr int kCapacity = 4;
    static constexpr int kTextSize = 256;
    static constexpr int kCaptionSize = 64;

    struct Message {
        char text[kTextSize];
        char caption[kCaptionSize];
    };

    // Any thread. False when the queue is full and the message was dropped.
    bool post(const char* text, const char* caption);
    // The same without waiting (the audio thread): dropped also while another thread holds the queue.
    bool tryPost(const char* text, const char* caption);
    // The oldest message, taken out of the queue; false when there is none.
    bool take(Message& out);

private:
    bool store(const char* text, const char* caption);  // caller holds the mutex

    std::mutex mutex_;
    Message messages_[kCapacity] = {};
    int first_ = 0;
    int count_ = 0;
};

}  // namespace velmora
