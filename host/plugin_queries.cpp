// Identity, parameters, programs, state chunks and the editor.
#include "host/plugin.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vsthost {

// Without an effect the caller gets a default StringReply. Otherwise the reply carries the raw
// dispatcher result, the text up to the first zero, and how far into the buffer the plug-in wrote.
StringReply Plugin::queryString(int32_t opcode, int32_t index, intptr_t value, float opt) {
    StringReply reply;
    if (effect_ == nullptr) return reply;
    // Zero-filled so that bytes left nonzero afterwards must have come from the plug-in; the
    // extent search depends on this.
    std::array<char, StringReply::kBufferSize> buffer{};
    reply.result = dispatch(opcode, index, value, buffer.data(), opt);
    // Searches backwards for the last nonzero byte. If the plug-in leaves 'a', 'b', 0, 'x', that
    // byte is at index 3, so extent becomes 4 while text is just "ab". An untouched buffer gives
    // rend() and extent 0. Trailing zeros the plug-in wrote are not counted.
    const auto lastChanged = std::find_if(buffer.rbegin(), buffer.rend(),
                                          [](char c) { return c != 0; });
    reply.extent = static_cast<std::size_t>(buffer.rend() - lastChanged);
    // A plug-in that filled the whole buffer has left no terminator.
    reply.text.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    return reply;
}

std::string Plugin::effectName() { return stringOf(effGetEffectName); }
std::string Plugin::vendorString() { return stringOf(effGetVendorString); }
std::string Plugin::productString() { return stringOf(effGetProductString); }

int32_t Plugin::vendorVersion() { return static_cast<int32_t>(dispatch(effGetVendorVersion)); }
int32_t Plugin::vstVersion() { return static_cast<int32_t>(dispatch(effGetVstVersion)); }
int32_t Plugin::plugCategory() { return static_cast<int32_t>(dispatch(effGetPlugCategory)); }

int32_t Plugin::canDo(const std::string& what) {
    // The plug-in gets its own writable copy: some are careless with constness.
    std::vector<char> text(what.begin(), what.end());
    // The vector copy of a std::string has no terminator, and the plug-in reads a C string.
    text.push_back('\0');
    return static_cast<int32_t>(dispatch(effCanDo, 0, 0, text.data()));
}

// A zero result means the plug-in has no answer for that pin, and whatever it wrote is dropped.
std::optional<VstPinProperties> Plugin::pinProperties(int32_t opcode, int32_t index) {
    VstPinProperties properties{};
    if (dispatch(opcode, index, 0, &properties) == 0) return std::nullopt;
    // Both labels are cut to 63 and 7 characters at most, so a plug-in that filled an array
    // completely still yields a terminated string.
    properties.label[sizeof properties.label - 1] = '\0';
    properties.shortLabel[sizeof properties.shortLabel - 1] = '\0';
    return properties;
}

std::optional<VstPinProperties> Plugin::inputProperties(int32_t index) {
    return pinProperties(effGetInputProperties, index);
}

std::optional<VstPinProperties> Plugin::outputProperties(int32_t index) {
    return pinProperties(effGetOutputProperties, index);
}

float Plugin::parameter(int32_t index) const {
    if (effect_ == nullptr || effect_->getParameter == nullptr) return 0.0f;
    return effect_->getParameter(effect_, index);
}

void Plugin::setParameter(int32_t index, float value) {
    if (effect_ == nullptr || effect_->setParameter == nullptr) return;
    effect_->setParameter(effect_, index, value);
}

std::string Plugin::parameterName(int32_t index) { return stringOf(effGetParamName, index); }
std::string Plugin::parameterLabel(int32_t index) { return stringOf(effGetParamLabel, index); }
std::string Plugin::parameterDisplay(int32_t index) { return stringOf(effGetParamDisplay, index); }

bool Plugin::canBeAutomated(int32_t index) { return dispatch(effCanBeAutomated, index) != 0; }

void Plugin::setProgram(int32_t program) {
    // The begin and end calls bracket the change so the plug-in can treat it as one switch. The
    // program number goes in value, with index left at 0.
    dispatch(effBeginSetProgram);
    dispatch(effSetProgram, 0, program);
    dispatch(effEndSetProgram);
}

int32_t Plugin::program() { return static_cast<int32_t>(dispatch(effGetProgram)); }

std::string Plugin::programName() { return stringOf(effGetProgramName); }

void Plugin::setProgramName(const std::string& name) {
    // At most the documented length, always terminated.
    std::array<char, kVstMaxProgNameLen> text{};
    // Copies at most 23 bytes; the array starts zeroed, so the last byte remains the terminator. A
    // 30-byte name loses its final 7 bytes.
    std::memcpy(text.data(), name.data(), std::min(name.size(), text.size() - 1));
    dispatch(effSetProgramName, 0, 0, text.data());
}

std::optional<std::string> Plugin::programNameIndexed(int32_t program) {
    StringReply reply = queryString(effGetProgramNameIndexed, program, -1);
    // The result, not the text, decides whether the program exists, so an existing program with an
    // empty name returns an empty string rather than nullopt.
    if (reply.result == 0) return std::nullopt;
    return reply.text;
}

bool Plugin::copyProgram(int32_t destination) {
    return dispatch(effCopyProgram, destination) != 0;
}

std::vector<unsigned char> Plugin::chunk(bool program) {
    // The plug-in stores the address of its own memory here and returns the byte count. The bytes
    // are copied out at once because that memory remains the plug-in's and may change with later
    // calls. A failed request and an empty chunk both come back as an empty vector.
    void* data = nullptr;
    const intptr_t size = dispatch(effGetChunk, program ? 1 : 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return {bytes, bytes + size};
}

bool Plugin::setChunk(std::span<const unsigned char> data, bool program) {
    // The plug-in reads from a buffer it may not own afterwards: give it a copy.
    std::vector<unsigned char> copy(data.begin(), data.end());
    return dispatch(effSetChunk, program ? 1 : 0, static_cast<intptr_t>(copy.size()),
                    copy.data()) != 0;
}

std::optional<ERect> Plugin::editorRect() {
    // The plug-in points this at a rectangle it owns. The dispatcher result is ignored; a pointer
    // still null afterwards means there is no size.
    ERect* rect = nullptr;
    dispatch(effEditGetRect, 0, 0, &rect);
    if (rect == nullptr) return std::nullopt;
    return *rect;
}

bool Plugin::openEditor(void* parentWindow) {
    if (effect_ == nullptr || !hasEditor()) return false;
    // The flag follows the plug-in's reply, so an answer of 0 counts as not open.
    editorOpen_ = dispatch(effEditOpen, 0, 0, parentWindow) != 0;
    return editorOpen_;
}

void Plugin::closeEditor() {
    dispatch(effEditClose);
    editorOpen_ = false;
}

void Plugin::editorIdle() { dispatch(effEditIdle); }

}  // namespace vsthost
