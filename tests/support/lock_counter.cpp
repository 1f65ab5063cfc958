/*
 * Defined in the executable, these two functions come before the C library's in symbol lookup.
 * Each call adds to the calling thread's own counter while a LockWatch is alive there, then goes
 * on to the real function.
 */
#include "tests/support/lock_counter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace velmora::test {

namespace {

thread_local bool watched = false;
thread_local int lockCalls = 0;
thread_local int tryCalls = 0;

using MutexCall = int (*)(pthread_mutex_t*);

// The C library's function, looked up on first use (no static guard: it may lock itself).
MutexCall library(std::atomic<MutexCall>& cached, const char* name) {
    MutexCall call = cached.load(std::memory_order_acquire);
    if (call == nullptr) {
        // RTLD_NEXT looks past this definition; a default lookup would find the wrapper again and
        // recurse.
        call = reinterpret_cast<MutexCall>(dlsym(RTLD_NEXT, name));
        cached.store(call, std::memory_order_release);
    }
    return call;
}

std::atomic<MutexCall> libraryLock{nullptr};
std::atomic<MutexCall> libraryTryLock{nullptr};

}  // namespace

LockWatch::LockWatch() {
    // Watches on one thread do not nest: a second zeroes the counts, and its end stops the first's
    // counting.
    lockCalls = 0;
    tryCalls = 0;
    watched = true;
}

LockWatch::~LockWatch() { watched = false; }

int LockWatch::locks() const { return lockCalls; }
int LockWatch::tries() const { return tryCalls; }

}  // namespace velmora::test

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using namespace velmora::test;
    if (watched) ++lockCalls;
    return library(libraryLock, "pthread_mutex_lock")(mutex);
}

extern "C" int pthread_mutex_trylock(pthread_mutex_t* mutex) {
    using namespace velmora::test;
    // Counted before the attempt, so a try that finds the mutex held counts too.
    if (watched) ++tryCalls;
    return library(libraryTryLock, "pthread_mutex_trylock")(mutex);
}
