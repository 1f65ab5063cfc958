/*
 * Gives the instrument a set of platform services that differs from the system's in two answers:
 * the installation folder and the manual's folder both come from standaloneFolder. The other calls
 * pass unchanged to the object systemServices returns, which does the work and supplies the
 * result.
 */
#include "tools/standalone/standalone_services.h"

#include "platform/linux/standalone_folder.h"

namespace velmora::standalone {
namespace {

// Wraps the system's services instead of deriving from them, so a call that base_ makes on itself
// does not come back to the two folder overrides here.
class StandaloneServices final : public PlatformServices {
public:
    void installationFolder(char* out, size_t capacity) override { linux_platform::standaloneFolder(out, capacity); }
    void manualFolder(char* out, size_t capacity) override { linux_platform::standaloneFolder(out, capacity); }
    char pathSeparator() const override { return base_.pathSeparator(); }
    bool openDocument(const char* path) override { return base_.openDocument(path); }
    bool searchFile(const char* name, char* out, size_t capacity) override { return base_.searchFile(name, out, capacity); }
    MessageAnswer messageBox(void* owner, const char* text, const char* caption, MessageButtons buttons,
                             MessageIcon icon) override {
        return base_.messageBox(owner, text, caption, buttons, icon);
    }
    int screenWidth() override { return base_.screenWidth(); }
    int screenHeight() override { return base_.screenHeight(); }
    bool mouseButtonsSwapped() override { return base_.mouseButtonsSwapped(); }
    uint32_t milliseconds() override { return base_.milliseconds(); }
    bool openSampleDialog(void* owner, const char* title, char* path, size_t capacity, SampleDialogHook* hook) override {
        return base_.openSampleDialog(owner, title, path, capacity, hook);
    }
    std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                                   ChildWindowClient& client) override {
        return base_.createChildWindow(parent, width, height, client);
    }
    void sampleReadStarting(const char* path) override { base_.sampleReadStarting(path); }

private:
    // Bound once, when the object is made, and not owned.
    PlatformServices& base_ = systemServices();
};

}  // namespace

// The one instance is made at the first call, which the language guarantees to happen once even
// with several threads, and callers share it by reference.
PlatformServices& standaloneServices() {
    static StandaloneServices services;
    return services;
}

}  // namespace velmora::standalone
