/*
 * Keeps a frame buffer painted from a background, a stack of views and at most one popup, and
 * routes pointer events to them. Painting runs bottom up and hit testing top down, both over
 * views_. Repaints add their rectangle to damage_, which takeDamage hands over and clears. The
 * event handlers first store the pointer and buttons in frame pixels, then prefer the popup, then
 * the captured view. captured_ is a bare pointer into views_, so whatever removes a view has to
 * clear it.
 */
#include "editor/toolkit/frame.h"

#include <algorithm>

namespace gui {

namespace {

// The frame's background inside area (black where the bitmap does not reach).
void paintBackground(CDrawContext& context, const BitmapRef& background, const CRect& area) {
    const CRect clip = context.getClipRect();
    context.setClipRect(clip.intersect(area));
    const CRect covered = background ? CRect{0, 0, background->getWidth(), background->getHeight()} : CRect{};
    // A bitmap 800 wide covers only part of an area from 780 to 820, so black goes down first and
    // the bitmap over it. Without a bitmap the whole area turns black. The context's fill colour
    // stays black afterwards, so views must set their own.
    if (!(area.intersect(covered) == area)) {
        context.setFillColor(kBlackCColor);
        context.fillRect(area);
    }
    // The area's corner serves as the offset too, which pins the bitmap to the frame's origin
    // whichever part is repainted.
    if (background) context.drawBitmap(*background, area, {area.left, area.top});
    context.setClipRect(clip);
}

// One view, clipped to itself and to what the context already allows.
void paintView(CView& view, CDrawContext& context) {
    const CRect clip = context.getClipRect();
    // Narrows the present clip instead of replacing it, so a partial redraw cannot paint a view
    // outside the damaged area.
    context.setClipRect(clip.intersect(view.getViewSize()));
    view.draw(context);
    context.setClipRect(clip);
}

}  // namespace

CFrame::CFrame(const CRect& size, BitmapRef background, Scale scale)
    : size_(size), scale_(scale), background_(std::move(background)),
      buffer_(scale.px(size.width()), scale.px(size.height())) {}

CFrame::~CFrame() = default;

// Repaints nothing; the new bitmap shows where something is drawn next, or everywhere after
// drawAll.
void CFrame::setBackground(BitmapRef background) { background_ = std::move(background); }

CView* CFrame::addView(std::unique_ptr<CView> view) {
    if (!view) return nullptr;
    CView* added = view.get();
    added->attached(this);
    // Marked instead of drawn, so the view first appears at the next idle or drawAll.
    added->setDirty();
    views_.push_back(std::move(view));
    return added;
}

std::unique_ptr<CView> CFrame::removeView(CView* view, bool release) {
    auto found = std::find_if(views_.begin(), views_.end(), [view](const auto& v) { return v.get() == view; });
    if (!view || found == views_.end()) return nullptr;
    // Holding the view here keeps it alive after the erase, as its rectangle is still needed for
    // the redraw. With release true it is deleted on return.
    std::unique_ptr<CView> taken = std::move(*found);
    views_.erase(found);
    if (captured_ == view) captured_ = nullptr;
    // What lay under it shows again.
    redraw(view->getViewSize());
    if (release) return nullptr;
    return taken;
}

bool CFrame::contains(const CView* view) const {
    if (!view) return false;
    return std::any_of(views_.begin(), views_.end(), [view](const auto& v) { return v.get() == view; });
}

void CFrame::showPopup(std::unique_ptr<CView> popup) {
    if (!popup) return;
    // Closing the old popup first repaints what lay under it, which simply replacing the pointer
    // would not.
    if (popup_) closePopup();
    popup->attached(this);
    // Has to precede draw, which ignores a view that is neither the popup nor in views_.
    popup_ = std::move(popup);
    captured_ = nullptr;  // from now on the popup takes the pointer
    draw(popup_.get());
}

void CFrame::closePopup() {
    if (!popup_) return;
    // Copied before the popup is deleted; the redraw comes after the deletion so that the popup is
    // not painted again.
    const CRect area = popup_->getViewSize();
    // May run inside the popup's own event handler, which touches nothing after it.
    popup_.reset();
    redraw(area);
}

void CFrame::redraw(const CRect& rect) {
    const CRect area = rect.intersect(size_);
    if (area.empty()) return;
    CDrawContext dc = context();
    dc.setClipRect(area);
    paintBackground(dc, background_, area);
    // Views may be painted only in part here, so their dirty flags are left alone and idle still
    // draws them in full.
    for (const auto& v : views_)
        if (!v->getViewSize().intersect(area).empty()) paint(v.get(), dc);
    if (popup_ && !popup_->getViewSize().intersect(area).empty()) paint(popup_.get(), dc);
    damage(area);
}

void CFrame::paint(CView* view, CDrawContext& context) { paintView(*view, context); }

void CFrame::draw(CView* view) {
    // Compares addresses only, so a view that was taken out but still knows this frame is turned
    // away here.
    if (!view || (view != popup_.get() && !contains(view))) return;
    const CRect area = view->getViewSize().intersect(size_);
    CDrawContext dc = context();
    dc.setClipRect(area);
    if (!area.empty()) paintBackground(dc, background_, area);
    // Drawn even when nothing of it can be seen, so that a control knows its value as drawn.
    paint(view, dc);
    view->setDirty(false);
    // The popup stays above everything.
    if (popup_ && view != popup_.get() && !popup_->getViewSize().intersect(area).empty()) paint(popup_.get(), dc);
    damage(area);
}

// Every view is painted whole, so the dirty flags are cleared and the next idle has nothing left
// to do.
void CFrame::drawAll() {
    CDrawContext dc = context();
    paintBackground(dc, background_, size_);
    for (const auto& v : views_) {
        paint(v.get(), dc);
        v->setDirty(false);
    }
    if (popup_) {
        paint(popup_.get(), dc);
        popup_->setDirty(false);
    }
    damage(size_);
}

bool CFrame::idle() {
    bool drew = false;
    // By index: a view's drawing must not add or remove views, but stay safe if it does.
    for (size_t i = 0; i < views_.size(); ++i) {
        CView* view = views_[i].get();
        if (!view->isDirty()) continue;
        draw(view);
        // A view wholly outside the frame is drawn for its own bookkeeping but does not count as a
        // visible change.
        if (!view->getViewSize().intersect(size_).empty()) drew = true;
    }
    if (popup_ && popup_->isDirty()) {
        draw(popup_.get());
        drew = true;
    }
    return drew;
}

CView* CFrame::getCurrentView() const {
    // A pointer outside the popup falls through to the views below, although a press there would
    // go to the popup.
    if (popup_ && popup_->hitTest(mouse_)) return popup_.get();
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if ((*it)->hitTest(mouse_)) return it->get();
    return nullptr;
}

void CFrame::onMouseDown(const MouseEvent& windowEvent) {
    const MouseEvent event = toFrame(windowEvent);
    mouse_ = event.where;
    buttons_ = event.buttons;
    CDrawContext dc = context(event.buttons);
    if (popup_) {
        captured_ = nullptr;
        // Passed on without a hit test, so the popup also learns of presses outside its rectangle.
        popup_->mouse(dc, event);  // may close (delete) the popup
        return;
    }
    if (captured_) {
        // Another button joins a press: the view that has the pointer keeps it.
        captured_->mouseMoved(dc, event);
        return;
    }
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        CView* view = it->get();
        if (!view->hitTest(event.where)) continue;
        // A press the filter takes leaves captured_ null, so its moves and release reach no view
        // either.
        if (pressFilter_ && pressFilter_(*view, event)) return;
        // Set before the handler runs: the handler may remove the view or open a popup, both of
        // which clear captured_, and setting it afterwards would undo that.
        captured_ = view;
        view->mouse(dc, event);
        return;
    }
}

void CFrame::onMouseMoved(const MouseEvent& windowEvent) {
    const MouseEvent event = toFrame(windowEvent);
    mouse_ = event.where;
    buttons_ = event.buttons;
    CDrawContext dc = context(event.buttons);
    // Without a popup or a press in progress a move only updates the stored position.
    if (popup_)
        popup_->mouseMoved(dc, event);
    else if (captured_)
        captured_->mouseMoved(dc, event);
}

void CFrame::onMouseWheel(const MouseEvent& windowEvent, int notches) {
    const MouseEvent event = toFrame(windowEvent);
    mouse_ = event.where;
    buttons_ = event.buttons;
    if (popup_) return;
    CDrawContext dc = context(event.buttons);
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        CView* view = it->get();
        // A view that declines, such as a CControl with wheel step 0, lets the wheel through to
        // the next view beneath it.
        if (view->hitTest(event.where) && view->onWheel(dc, event, notches)) return;
    }
}

void CFrame::onMouseUp(const MouseEvent& windowEvent) {
    const MouseEvent event = toFrame(windowEvent);
    mouse_ = event.where;
    buttons_ = event.buttons;
    CDrawContext dc = context(event.buttons);
    if (popup_) {
        if (event.buttons == 0) captured_ = nullptr;
        popup_->mouseUp(dc, event);
        return;
    }
    CView* view = captured_;
    if (!view) return;
    // With left and right held, releasing the right one leaves left in event.buttons, so the view
    // sees a move and keeps the pointer.
    if (event.buttons != 0) {
        // Other buttons are still down: the press goes on.
        view->mouseMoved(dc, event);
        return;
    }
    // Cleared before the call, because the handler may remove the view or open a popup.
    captured_ = nullptr;
    view->mouseUp(dc, event);
}

CRect CFrame::takeDamage() {
    const CRect taken = damage_;
    damage_ = {};
    return taken;
}

// The context refers to buffer_ directly, so it must not outlive the frame. Each call starts with
// default colours and the clip at the full frame.
CDrawContext CFrame::context(int mouseButtons) {
    CDrawContext dc(buffer_, size_, scale_);
    dc.setMouseButtons(mouseButtons);
    return dc;
}

}  // namespace gui
