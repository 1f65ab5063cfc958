// The panel's name on the background, which has no control of its own: a click there opens
// the editor's menu at the pointer.
#pragma once

#include <functional>

#include "editor/toolkit/view.h"

namespace velmora {

class LogoArea : public gui::CView {
public:
    // Where the skin writes the name, beside the info display.
    static constexpr gui::CRect kRect{100, 320, 196, 338};

    explicit LogoArea(std::function<void(gui::CPoint)> open) : gui::CView(kRect), open_(std::move(open)) {}

    void mouse(gui::CDrawContext&, const gui::MouseEvent& event) override {
        if (open_) open_(event.where);
    }

private:
    std::function<void(gui::CPoint)> open_;
};

}  // namespace velmora
