/*
 * A ring of kCapacity messages under one mutex: post and tryPost differ in how they get the lock,
 * both write through store, and take frees the oldest slot.
 */
#include "core/plugin/pending_messages.h"

#include "core/base/text_copy.h"

namespace velmora {

bool PendingMessages::post(const char* text, const char* caption) {
    std::lock_guard lock(mutex_);
    return store(text, caption);
}

bool PendingMessages::tryPost(const char* text, const char* caption) {
    std::unique_lock lock(mutex_, std::try_to_lock);
    return lock.owns_lock() && store(text, caption);
}

bool PendingMessages::store(const char* text, const char* caption) {
    if (count_ == kCapacity) return false;
    // The modulo wraps the slot round the array: with first_ 3 and count_ 2 it is (3 + 2) % 4 = 1.
    Message& m = messages_[(first_ + count_) % kCapacity];
    copyText(m.text, text ? text : "");
    copyText(m.caption, caption ? caption : "");
    ++count_;
    return true;
}

bool PendingMessages::take(Message& out) {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return false;
    out = messages_[first_];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return true;
}

}  // namespace velmora
