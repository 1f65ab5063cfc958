// Drawing into a pixmap through a clip rectangle, with a current pen point, line, fill and
// font colours. Lines leave out their end point; rectangles and ellipses exclude their right
// and bottom edge. Coordinates are frame pixels; at a zoom the target holds device pixels and
// every shape, text and bitmap is drawn at the device resolution (text at the zoomed size,
// lines one stroke wide).
#pragma once

#include "editor/toolkit/bitmap.h"
#include "editor/toolkit/font.h"

namespace gui {

enum class LineStyle { Solid, Dotted };
enum class TextAlign { Left, Center, Right };

class CDrawContext {
public:
    // Everything drawn lands in target, inside clip (itself cut to the target).
    CDrawContext(Pixmap& target, CRect clip, Scale scale = {});

    // The target in device pixels.
    Pixmap& target() { return target_; }
    Scale scale() const { return scale_; }
    // The clip rectangle in device pixels.
    CRect deviceClip() const { return deviceClip_; }
    CRect getClipRect() const { return clip_; }
    // Cut to the target; callers narrow it for one view and restore it after.
    void setClipRect(const CRect& clip);

    void setFrameColor(CColor c) { frameColor_ = c; }
    void setFillColor(CColor c) { fillColor_ = c; }
    void setFontColor(CColor c) { fontColor_ = c; }
    CColor getFrameColor() const { return frameColor_; }
    CColor getFillColor() const { return fillColor_; }
    CColor getFontColor() const { return fontColor_; }
    void setLineStyle(LineStyle style) { lineStyle_ = style; }
    // size 0 takes the font id's own size.
    void setFont(int fontId, int size = 0, int style = kPlainFace) { font_ = {fontId, size, style}; }
    FontSpec getFont() const { return font_; }

    void moveTo(CPoint p) { pen_ = p; }
    // A line in the frame colour from the pen to p, leaving out p; the pen moves to p.
    // Dotted lines set every other pixel, counted from the line's start.
    void lineTo(CPoint p);
    // One pixel in the frame colour.
    void drawPoint(CPoint p);
    void drawPoint(CPoint p, CColor c);
    // Outline in the frame colour: the pixels along left..right-1 and top..bottom-1.
    void drawRect(const CRect& r);
    void fillRect(const CRect& r);
    // The ellipse inscribed in r, filled with the fill colour, no outline.
    void fillEllipse(const CRect& r);
    // The text in the font colour, vertically centred in r and aligned horizontally; opaque
    // fills r with the fill colour first. Clipped to r as well.
    void drawString(const char* text, const CRect& r, bool opaque = false, TextAlign align = TextAlign::Center);
    // The text with its ink (the font's tallest ascender to deepest descender) centred in r's
    // height rather than its ascent and descent: for fields too low for those.
    void drawInkCentred(const char* text, const CRect& r, TextAlign align = TextAlign::Center);

    // Copies the part of the bitmap from offset on into dest (dest's size), clipped to the
    // bitmap, dest and the clip rectangle.
    void drawBitmap(const CBitmap& bitmap, const CRect& dest, CPoint offset = {});

    // The mouse buttons (kLButton, kRButton) of the event being handled.
    int getMouseButtons() const { return mouseButtons_; }
    void setMouseButtons(int buttons) { mouseButtons_ = buttons; }

private:
    // A point of a line: a stroke-wide square from device pixel (x, y).
    void plot(int x, int y);
    // The text in r (device pixels), clipped to it, with its baseline at baseline.
    void drawAt(const char* text, const CRect& r, int baseline, TextAlign align);
    // The font at the zoomed size.
    FontSpec deviceFont() const;

    Pixmap& target_;
    Scale scale_;
    CRect clip_;
    CRect deviceClip_;
    CPoint pen_{};
    CColor frameColor_ = kBlackCColor;
    CColor fillColor_ = kWhiteCColor;
    CColor fontColor_ = kBlackCColor;
    LineStyle lineStyle_ = LineStyle::Solid;
    FontSpec font_{};
    int mouseButtons_ = 0;
};

}  // namespace gui
