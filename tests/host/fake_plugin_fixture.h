// Loads the fake plug-in for a test, with its records reset.
//
// The fixture keeps its own dlopen reference to the fake's binary, so the
// fake's records outlive the Plugin under test (and its effClose).
#pragma once

#include "host/plugin.h"
#include "tests/host/fake_plugin_state.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

class FakePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(FAKE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        auto reset = reinterpret_cast<fake::ResetProc>(dlsym(handle_, fake::kResetSymbol));
        auto state = reinterpret_cast<fake::StateProc>(dlsym(handle_, fake::kStateSymbol));
        ASSERT_NE(reset, nullptr);
        ASSERT_NE(state, nullptr);
        reset();
        state_ = state();
        plugin_ = std::make_unique<vsthost::Plugin>();
        ASSERT_TRUE(plugin_->load(FAKE_PLUGIN_PATH)) << plugin_->error();
    }

    void TearDown() override {
        plugin_.reset();
        if (handle_ != nullptr) dlclose(handle_);
    }

    vsthost::Plugin& plugin() { return *plugin_; }
    const fake::State& state() const { return *state_; }
    // Ends the Plugin (effClose, dlclose) while the records stay readable.
    void destroyPlugin() { plugin_.reset(); }

    // Asks the fake to perform `action` (see fake::Action) through the host.
    intptr_t act(int32_t action, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
        return plugin_->dispatch(vsthost::effVendorSpecific, action, value, ptr, opt);
    }

private:
    void* handle_ = nullptr;
    fake::State* state_ = nullptr;
    std::unique_ptr<vsthost::Plugin> plugin_;
};
