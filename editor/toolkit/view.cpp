#include "editor/toolkit/view.h"

namespace gui {

// A plain view draws nothing and ignores the mouse; the controls say what they do.
void CView::draw(CDrawContext&) {}
void CView::mouse(CDrawContext&, const MouseEvent&) {}
void CView::mouseMoved(CDrawContext&, const MouseEvent&) {}
void CView::mouseUp(CDrawContext&, const MouseEvent&) {}
bool CView::onWheel(CDrawContext&, const MouseEvent&, int) { return false; }

}  // namespace gui
