/*
 * Answers service calls from scripted values and records many of the requests, so that a test sets
 * replies up first and reads the requests back afterwards. Message boxes, dialogs and document
 * opening take queued replies from the front, one a call, while settings, search results and files
 * stay until changed. mutex_ guards this state; the path separator is atomic instead, and the user
 * files are reached without a lock. Holding a sample read has its own mutex and condition
 * variable, so a held read leaves the other services usable.
 */
#include "platform/fake/fake_services.h"

#include <cstring>
#include <utility>

namespace velmora {
namespace {

// A std::string must not be built from a null pointer. Null becomes the empty string, so in the
// maps and records a null name or path counts as an empty one.
std::string orEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Copies value into out when it fits; otherwise out is left empty. Out is always terminated.
bool copyOut(const std::string& value, char* out, size_t capacity) {
    if (capacity == 0) return false;
    // The terminator needs room too: a value of 3 characters wants a capacity of 4, and with 3 it
    // is refused, not cut short.
    if (value.size() >= capacity) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, value.c_str(), value.size() + 1);
    return true;
}

}  // namespace

void FakeServices::setInstallationFolder(const char* folder) {
    std::lock_guard lock(mutex_);
    installationFolder_ = orEmpty(folder);
}

// Relaxed order suits a single independent value, but it publishes nothing else: a thread that
// sees the new separator need not see other changes made before it.
void FakeServices::setPathSeparator(char separator) { separator_.store(separator, std::memory_order_relaxed); }

void FakeServices::addOpenableDocument(const char* path) {
    std::lock_guard lock(mutex_);
    openableDocuments_.insert(orEmpty(path));
}

void FakeServices::queueOpenDocumentResult(bool result) {
    std::lock_guard lock(mutex_);
    openResults_.push_back(result);
}

// A null fullPath is stored as an empty string, so a search for this name still succeeds, with an
// empty path. Only a name that was never set fails the lookup.
void FakeServices::setSearchResult(const char* name, const char* fullPath) {
    std::lock_guard lock(mutex_);
    searchResults_[orEmpty(name)] = orEmpty(fullPath);
}

void FakeServices::queueMessageAnswer(MessageAnswer answer) {
    std::lock_guard lock(mutex_);
    messageAnswers_.push_back(answer);
}

// A null chosenPath scripts a cancelled dialog; its selections still go to the hook first.
void FakeServices::queueSampleDialog(std::vector<std::string> selections, const char* chosenPath) {
    std::lock_guard lock(mutex_);
    sampleDialogScripts_.push_back({std::move(selections), chosenPath != nullptr, orEmpty(chosenPath)});
}

void FakeServices::setScreenSize(int width, int height) {
    std::lock_guard lock(mutex_);
    screenWidth_ = width;
    screenHeight_ = height;
}

void FakeServices::setMilliseconds(uint32_t now) {
    std::lock_guard lock(mutex_);
    milliseconds_ = now;
}

void FakeServices::advanceMilliseconds(uint32_t delta) {
    std::lock_guard lock(mutex_);
    // Unsigned arithmetic wraps like a 32-bit tick counter: 0xFFFFFFF0 advanced by 0x20 gives
    // 0x10, so a test can drive callers across the wrap.
    milliseconds_ += delta;
}

void FakeServices::setWindowSystem(bool available) {
    std::lock_guard lock(mutex_);
    windowSystem_ = available;
}

// Returned by value, as are the other records: the copy is made under the lock and stays unchanged
// while later calls add entries.
std::vector<std::string> FakeServices::openedDocuments() const {
    std::lock_guard lock(mutex_);
    return openedDocuments_;
}

std::vector<std::string> FakeServices::searchedNames() const {
    std::lock_guard lock(mutex_);
    return searchedNames_;
}

std::vector<ShownMessage> FakeServices::shownMessages() const {
    std::lock_guard lock(mutex_);
    return shownMessages_;
}

std::vector<ShownSampleDialog> FakeServices::shownSampleDialogs() const {
    std::lock_guard lock(mutex_);
    return shownSampleDialogs_;
}

void FakeServices::installationFolder(char* out, size_t capacity) {
    std::lock_guard lock(mutex_);
    // The result of copyOut is dropped, so a folder that does not fit reaches the caller as an
    // empty string.
    copyOut(installationFolder_, out, capacity);
}

// Without the lock, as the real platforms answer: a load point on the audio thread asks.
char FakeServices::pathSeparator() const { return separator_.load(std::memory_order_relaxed); }

bool FakeServices::openDocument(const char* path) {
    std::lock_guard lock(mutex_);
    const std::string document = orEmpty(path);
    openedDocuments_.push_back(document);
    // A queued result outranks the set of openable documents, even when it is false for a path in
    // that set. The set decides once the queue is empty.
    if (!openResults_.empty()) {
        const bool result = openResults_.front();
        openResults_.pop_front();
        return result;
    }
    return openableDocuments_.count(document) != 0;
}

bool FakeServices::searchFile(const char* name, char* out, size_t capacity) {
    std::lock_guard lock(mutex_);
    const std::string wanted = orEmpty(name);
    searchedNames_.push_back(wanted);
    const auto found = searchResults_.find(wanted);
    if (found == searchResults_.end()) {
        if (capacity > 0) out[0] = '\0';
        return false;
    }
    return copyOut(found->second, out, capacity);
}

MessageAnswer FakeServices::messageBox(void* owner, const char* text, const char* caption,
                                       MessageButtons buttons, MessageIcon icon) {
    std::lock_guard lock(mutex_);
    shownMessages_.push_back({owner, orEmpty(text), orEmpty(caption), buttons, icon});
    if (!messageAnswers_.empty()) {
        const MessageAnswer answer = messageAnswers_.front();
        messageAnswers_.pop_front();
        return answer;
    }
    // With no answer queued, a yes/no question is declined and other boxes are acknowledged, so an
    // unscripted test never agrees to anything by accident.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

int FakeServices::screenWidth() {
    std::lock_guard lock(mutex_);
    return screenWidth_;
}

void FakeServices::setMouseButtonsSwapped(bool swapped) {
    std::lock_guard lock(mutex_);
    buttonsSwapped_ = swapped;
}

bool FakeServices::mouseButtonsSwapped() {
    std::lock_guard lock(mutex_);
    return buttonsSwapped_;
}

int FakeServices::screenHeight() {
    std::lock_guard lock(mutex_);
    return screenHeight_;
}

uint32_t FakeServices::milliseconds() {
    std::lock_guard lock(mutex_);
    return milliseconds_;
}

// The hook is called without the lock held: it may use the services itself.
bool FakeServices::openSampleDialog(void* owner, const char* title, char* path, size_t capacity,
                                    SampleDialogHook* hook) {
    SampleDialogScript script;
    size_t index;
    {
        std::lock_guard lock(mutex_);
        if (!sampleDialogScripts_.empty()) {
            // Moved out before the pop destroys the entry, so the selections can be walked after
            // the lock is released.
            script = std::move(sampleDialogScripts_.front());
            sampleDialogScripts_.pop_front();
        }
        // strnlen stops at capacity, so a path buffer without a terminator is not read past its
        // end.
        const std::string initial = (path != nullptr && capacity > 0) ? std::string(path, strnlen(path, capacity))
                                                                      : std::string();
        shownSampleDialogs_.push_back({owner, orEmpty(title), initial, {}});
        // An index, not a reference: while the lock is released, another dialog may append to the
        // vector and move its elements. Entries are only added at the end, so the index stays
        // right.
        index = shownSampleDialogs_.size() - 1;
    }
    std::vector<bool> answers;
    for (const std::string& selection : script.selections)
        answers.push_back(hook != nullptr && hook->onSelectionChanged(selection.c_str()));
    {
        std::lock_guard lock(mutex_);
        // Stored before the outcome is decided, so a cancelled dialog has its hook answers on
        // record too.
        shownSampleDialogs_[index].hookAnswers = answers;
    }
    // A chosen path that does not fit with its terminator ends like a cancel, and the caller's
    // path keeps its initial text.
    if (!script.choose || path == nullptr || script.chosenPath.size() >= capacity) return false;
    memcpy(path, script.chosenPath.c_str(), script.chosenPath.size() + 1);
    return true;
}

void FakeServices::queuePresetDialog(const char* chosenPath) {
    std::lock_guard lock(mutex_);
    presetDialogAnswers_.emplace_back(chosenPath != nullptr, orEmpty(chosenPath));
}

std::vector<ShownPresetDialog> FakeServices::shownPresetDialogs() const {
    std::lock_guard lock(mutex_);
    return shownPresetDialogs_;
}

bool FakeServices::presetDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path, size_t capacity) {
    std::lock_guard lock(mutex_);
    const std::string initial = (path != nullptr && capacity > 0) ? std::string(path, strnlen(path, capacity)) : std::string();
    shownPresetDialogs_.push_back({owner, mode, kind, initial});
    if (presetDialogAnswers_.empty()) return false;
    // The binding is to a copy of the pair, so chosen stays valid after pop_front.
    const auto [choose, chosen] = presetDialogAnswers_.front();
    presetDialogAnswers_.pop_front();
    if (!choose || path == nullptr || chosen.size() >= capacity) return false;
    memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}

// Puts the file in place directly; setFailWrites() affects replaceFile() but not this.
void FakeServices::setFile(const char* path, std::vector<unsigned char> bytes) {
    std::lock_guard lock(mutex_);
    files_[orEmpty(path)] = std::move(bytes);
}

bool FakeServices::hasFile(const char* path) const {
    std::lock_guard lock(mutex_);
    return files_.count(orEmpty(path)) != 0;
}

// A missing file and an empty one both give an empty vector; hasFile() tells them apart.
std::vector<unsigned char> FakeServices::file(const char* path) const {
    std::lock_guard lock(mutex_);
    auto found = files_.find(orEmpty(path));
    return found == files_.end() ? std::vector<unsigned char>{} : found->second;
}

void FakeServices::setFailWrites(bool fail) {
    std::lock_guard lock(mutex_);
    failWrites_ = fail;
}

bool FakeServices::readFile(const char* path, unsigned char* data, size_t capacity, size_t& size) {
    std::lock_guard lock(mutex_);
    auto found = files_.find(orEmpty(path));
    // A file larger than capacity fails as a whole, with no partial data, and size is left
    // untouched on either failure.
    if (found == files_.end() || found->second.size() > capacity) return false;
    // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes; an
    // empty file still succeeds, with size 0.
    if (!found->second.empty()) memcpy(data, found->second.data(), found->second.size());
    size = found->second.size();
    return true;
}

bool FakeServices::replaceFile(const char* path, const unsigned char* data, size_t size) {
    std::lock_guard lock(mutex_);
    if (failWrites_ || path == nullptr || path[0] == 0) return false;
    files_[path] = std::vector<unsigned char>(data, data + size);
    return true;
}

FakeChildWindow* FakeServices::childWindow() const {
    std::lock_guard lock(mutex_);
    return childWindow_;
}

std::unique_ptr<ChildWindow> FakeServices::createChildWindow(void* parent, int width, int height,
                                                            ChildWindowClient& client) {
    std::lock_guard lock(mutex_);
    if (!windowSystem_) return nullptr;
    // The callback captures this, so the services must outlive the window. It takes the lock when
    // the window is destroyed, not during creation.
    auto window = std::make_unique<FakeChildWindow>(parent, width, height, client, [this](FakeChildWindow* gone) {
        std::lock_guard lock(mutex_);
        // A newer window may have taken the place by now; destroying the older one must not forget
        // it.
        if (childWindow_ == gone) childWindow_ = nullptr;
    });
    // A plain pointer beside the caller's unique_ptr: the caller owns the window, and what
    // childWindow() returned is valid only until the caller destroys it.
    childWindow_ = window.get();
    return window;
}

// Arms one hold. Clearing releaseRead_ matters: left true from an earlier round, it would let the
// next read straight through. Arm again only after the earlier read has gone on.
void FakeServices::holdNextSampleRead() {
    std::lock_guard lock(readMutex_);
    holdNextRead_ = true;
    readHeld_ = false;
    releaseRead_ = false;
}

void FakeServices::waitForHeldSampleRead() {
    // readHeld_ stays true once set, so this returns at once if the read got there first.
    std::unique_lock lock(readMutex_);
    readChanged_.wait(lock, [this] { return readHeld_; });
}

void FakeServices::releaseSampleRead() {
    {
        std::lock_guard lock(readMutex_);
        releaseRead_ = true;
    }
    readChanged_.notify_all();
}

void FakeServices::sampleReadStarting(const char*) {
    // Reads that nobody holds leave here without touching the mutex.
    if (!holdNextRead_.load()) return;
    std::unique_lock lock(readMutex_);
    // Two reads can both pass the first test; checked again under the lock, only the first one
    // claims the hold and the other goes on.
    if (!holdNextRead_) return;
    holdNextRead_ = false;
    readHeld_ = true;
    readChanged_.notify_all();
    // Waiting gives up readMutex_, which releaseSampleRead() needs to set the flag. The predicate
    // also covers a release that came before the wait, and spurious wake-ups.
    readChanged_.wait(lock, [this] { return releaseRead_; });
}

}  // namespace velmora

namespace velmora {

bool FakeServices::readUserFile(const char* name, char* out, size_t capacity, size_t& length) {
    length = 0;
    if (capacity) out[0] = '\0';
    const auto found = userFiles.find(name);
    // One more byte than the text is needed for the terminator, which length leaves out: 5 bytes
    // of text want a capacity of 6 and report 5. On failure out stays empty and length 0.
    if (found == userFiles.end() || found->second.size() + 1 > capacity) return false;
    memcpy(out, found->second.data(), found->second.size());
    out[found->second.size()] = '\0';
    length = found->second.size();
    return true;
}

bool FakeServices::writeUserFile(const char* name, const char* text, size_t length) {
    userFiles[name] = std::string(text, length);
    return true;
}

bool FakeServices::removeUserFile(const char* name) {
    // Erasing a name that is not there does nothing, so removal succeeds either way.
    userFiles.erase(name);
    return true;
}

}  // namespace velmora
