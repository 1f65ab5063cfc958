// Small helpers shared by the toolkit's control and frame tests.
#pragma once

#include <string>
#include <vector>

#include "editor/toolkit/control.h"

namespace gui::test {

constexpr CColor kRed{255, 0, 0, 0};
constexpr CColor kGreen{0, 255, 0, 0};
constexpr CColor kBlue{0, 0, 255, 0};
constexpr CColor kGrey{77, 77, 77, 0};

// Every listener call: the control's tag and value, and the context's mouse buttons.
struct Recorder : CControlListener {
    struct Call {
        int tag;
        float value;
        int buttons;
    };
    std::vector<Call> calls;
    // Runs inside each call, after it was recorded (to act as the editor does).
    void (*then)(CControl*) = nullptr;

    void valueChanged(CDrawContext* context, CControl* control) override {
        calls.push_back({control->getTag(), control->getValue(), context ? context->getMouseButtons() : -1});
        if (then) then(control);
    }
    std::vector<float> values() const {
        std::vector<float> v;
        for (const Call& c : calls) v.push_back(c.value);
        return v;
    }
};

// A bitmap of one colour.
inline BitmapRef solid(int width, int height, CColor c) { return std::make_shared<CBitmap>(width, height, c); }

// A bitmap whose pixel (x, y) is {x, y, 7}: where a copy came from can be read off it.
inline BitmapRef coordinates(int width, int height) {
    Pixmap p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.set(x, y, {uint8_t(x), uint8_t(y), 7, 0});
    return std::make_shared<CBitmap>(std::move(p));
}

// The pixels of one colour inside r as '#' and '.', one string per row.
inline std::vector<std::string> picture(const Pixmap& p, CColor ink, const CRect& r) {
    std::vector<std::string> rows;
    for (int y = r.top; y < r.bottom; ++y) {
        std::string row;
        for (int x = r.left; x < r.right; ++x) row += p.get(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The smallest rectangle holding every pixel for which the test holds (empty: none).
template <typename Test>
CRect boundsOf(const Pixmap& p, Test&& test) {
    CRect ink{p.width(), p.height(), 0, 0};
    bool any = false;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (test(p.get(x, y))) {
                any = true;
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                       std::max(ink.bottom, y + 1)};
            }
    return any ? ink : CRect{};
}

// True when every pixel of p inside r has colour c.
inline bool allOf(const Pixmap& p, const CRect& r, CColor c) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (!(p.get(x, y) == c)) return false;
    return true;
}

inline MouseEvent at(int x, int y, int buttons = kLButton) { return {{x, y}, buttons}; }

}  // namespace gui::test
