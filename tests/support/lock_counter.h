// Counts the mutex locks a thread takes: an executable that links lock_counter.cpp replaces
// pthread_mutex_lock and pthread_mutex_trylock with versions that count the calls of watched
// threads and pass every call on to the C library. std::mutex goes through them; not for
// sanitizer builds, which replace them themselves.
#pragma once

namespace velmora::test {

// Watches the thread that makes it, for as long as it lives.
class LockWatch {
public:
    LockWatch();
    ~LockWatch();
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

    int locks() const;  // calls that may wait
    int tries() const;  // calls that never wait
};

}  // namespace velmora::test
