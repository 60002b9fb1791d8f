/*
 * Draws what the controls ask for through one cairo context that maps editor units onto the
 * window's pixels, and repaints the picture only where it is dirty. Controls flag themselves
 * dirty, and overlays call MarkRegionDirty. OnTimer, paced by the frame interval, or WritePNG then
 * calls Draw, which turns those rectangles into whole-pixel regions, merges any that overlap, and
 * has DrawRegion repaint each one from every control and overlay touching it. The context keeps
 * the surface and total scale it was made with, so MakeContext has to run again after either
 * changes. Bitmaps skip the context's scale and copy frames already resampled to pixels.
 */
#include "framework/graphics/BitmapImage.h"
#include "framework/graphics/ICornerResizerControl.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IMessageBoxControl.h"
#include "framework/graphics/IPopupMenuControl.h"
#include "framework/graphics/ITextEntryControl.h"
#include "framework/graphics/UrlOpener.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>

// Drawing: the primitives the controls call (in editor units, scaled by the
// draw scale), and the redraw of dirty regions. A frame draws only the
// rectangles of dirty controls and overlays, each clipped to whole pixels,
// with everything that overlaps them drawn again in list order.

const TextStyle IGraphics::kTooltipStyle{
    13.0f, {255, 30, 30, 30}, kDefaultFontKey, TextAlign::Near, TextVAlign::Top};

namespace {

// Used both for the corner arcs and to turn a text style's angle from degrees into radians.
constexpr double kPi = 3.14159265358979323846;

void RoundRectPath(cairo_t* cr, const IRect& r, double radius) {
  // The radius is capped at half the shorter side. For example, a 20 by 8 rectangle asked for
  // radius 6 gets radius 4, so the arcs meet instead of crossing. A radius of zero or less falls
  // back to a plain rectangle.
  radius = std::min({radius, r.W() / 2.0, r.H() / 2.0});
  if (radius <= 0.0) {
    cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
    return;
  }
  // A new sub-path keeps the first arc from being joined by a line to whatever point the context
  // held. The four quarter arcs then run clockwise on screen from the top-right corner, and
  // close_path joins the last arc to the first.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.R - radius, r.T + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, r.R - radius, r.B - radius, radius, 0, kPi / 2);
  cairo_arc(cr, r.L + radius, r.B - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, r.L + radius, r.T + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// An outline drawn inside the rectangle, so that a line of whole units lands
// on whole pixels at whole-number scales.
IRect StrokeRect(const IRect& r, float thickness) {
  // Example: thickness 2 on the span 10..30 gives a path at 11..29, and its stroke covers 10..12
  // and 28..30, wholly inside the bounds.
  const float h = thickness / 2.0f;
  return {r.L + h, r.T + h, r.R - h, r.B - h};
}

} // namespace

// A new context is needed because the old one is tied to the previous surface and scale. Marking
// the whole editor dirty makes the next Draw fill the new surface completely.
void IGraphics::MakeContext() {
  if (cr != nullptr) cairo_destroy(cr);
  cr = cairo_create(surface->Surface());
  // Text is laid out in editor units: unhinted metrics keep widths the same
  // at every scale; outlines are slightly hinted for crisp small text.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  // Every primitive then works in editor units. For example, draw scale 1.5 on screen scale 2
  // makes one unit 3 pixels.
  cairo_scale(cr, GetTotalScale(), GetTotalScale());
  MarkRegionDirty(GetBounds());
}

void IGraphics::SetSource(const IColor& color, const IBlend* blend) {
  // The blend weight, clamped to 0..1, scales the colour's own alpha. Alpha 200 with weight 0.5
  // gives about 0.39, and no blend gives full alpha.
  const double weight = blend != nullptr ? std::clamp(blend->weight, 0.0f, 1.0f) : 1.0;
  cairo_set_source_rgba(cr, color.R / 255.0, color.G / 255.0, color.B / 255.0,
                        color.A / 255.0 * weight);
}

void IGraphics::FillRect(const IColor& color, const IRect& bounds, const IBlend* blend) {
  SetSource(color, blend);
  cairo_rectangle(cr, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_fill(cr);
}

void IGraphics::DrawRect(const IColor& color, const IRect& bounds, const IBlend* blend,
                         float thickness) {
  const IRect r = StrokeRect(bounds, thickness);
  SetSource(color, blend);
  cairo_set_line_width(cr, thickness);
  cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
  cairo_stroke(cr);
}

void IGraphics::FillRoundRect(const IColor& color, const IRect& bounds, float cornerRadius,
                              const IBlend* blend) {
  SetSource(color, blend);
  RoundRectPath(cr, bounds, cornerRadius);
  cairo_fill(cr);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRect& bounds, float cornerRadius,
                              const IBlend* blend, float thickness) {
  SetSource(color, blend);
  cairo_set_line_width(cr, thickness);
  // The inset path is rounded with the same radius, capped at half the inset path's size.
  RoundRectPath(cr, StrokeRect(bounds, thickness), cornerRadius);
  cairo_stroke(cr);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                         const IBlend* blend, float thickness) {
  SetSource(color, blend);
  cairo_set_line_width(cr, thickness);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                             float y3, const IBlend* blend) {
  SetSource(color, blend);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_line_to(cr, x3, y3);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Tries, in order: the style's key, then the default key, then loading the default font file under
// that key, then cairo's built-in sans-serif. The size is set in editor units and scaled by the
// context, and the result tells whether a loaded face is in use.
bool IGraphics::SelectFont(const TextStyle& style) {
  cairo_font_face_t* face = fonts.Find(style.font);
  // A key that was never loaded falls back to the framework's default font.
  if (face == nullptr) face = fonts.Find(kDefaultFontKey);
  if (face == nullptr && LoadFont(kDefaultFontKey, "Roboto-Regular.ttf"))
    face = fonts.Find(kDefaultFontKey);
  if (face != nullptr)
    cairo_set_font_face(cr, face);
  else
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
  return face != nullptr;
}

void IGraphics::DrawText(const TextStyle& style, const char* str, const IRect& bounds,
                         const IBlend* blend) {
  // Null or empty text returns before any font is selected.
  if (str == nullptr || str[0] == '\0') return;
  SelectFont(style);
  cairo_text_extents_t text;
  cairo_font_extents_t font;
  cairo_text_extents(cr, str, &text);
  cairo_font_extents(cr, &font);
  // Near starts at the left edge, Center puts the advance around the middle, and Far ends it at
  // the right edge. For example, bounds 0..100 with advance 40 and Center gives x = 30.
  const double w = text.x_advance;
  const double lineHeight = font.ascent + font.descent;
  double x = bounds.L;
  if (style.align == TextAlign::Center) x = bounds.MW() - w / 2.0;
  if (style.align == TextAlign::Far) x = bounds.R - w;
  // y is the baseline. For Middle with T = 0, B = 20, ascent 10 and descent 4, y = 10 - 7 + 10 =
  // 13.
  double y = bounds.T + font.ascent;
  if (style.valign == TextVAlign::Middle) y = bounds.MH() - lineHeight / 2.0 + font.ascent;
  if (style.valign == TextVAlign::Bottom) y = bounds.B - font.descent;

  // Save and restore keep the rotation from reaching later drawing. The angle turns about the
  // bounds' centre, and a positive angle turns clockwise on screen because y grows downward.
  cairo_save(cr);
  if (style.angle != 0.0f) {
    cairo_translate(cr, bounds.MW(), bounds.MH());
    cairo_rotate(cr, style.angle * kPi / 180.0);
    cairo_translate(cr, -bounds.MW(), -bounds.MH());
  }
  SetSource(style.color, blend);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, str);
  cairo_restore(cr);
}

// Uses the same font choice as DrawText. A null string is measured as empty, which gives zero
// width and the font's line height.
IRect IGraphics::MeasureText(const TextStyle& style, const char* str) {
  SelectFont(style);
  cairo_text_extents_t text;
  cairo_font_extents_t font;
  cairo_text_extents(cr, str != nullptr ? str : "", &text);
  cairo_font_extents(cr, &font);
  return {0.0f, 0.0f, static_cast<float>(text.x_advance),
          static_cast<float>(font.ascent + font.descent)};
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRect& bounds, int frame,
                           const IBlend* blend) {
  BitmapImage* image = bitmap.GetImage();
  if (image == nullptr) return;
  const int n = bitmap.N();
  const bool horizontal = bitmap.GetFramesAreHorizontal();
  const float scale = GetTotalScale();
  const BitmapImage::Scaled& frames = image->ScaledFrames(scale, n, horizontal);
  // Frames outside 1..N are clamped, so 0 draws the first frame and N + 1 draws the last.
  const int k = std::clamp(frame, 1, n) - 1;
  // The frame's top-left corner on a whole pixel: the scaled frames are then
  // copied pixel for pixel, crisp at any scale.
  const double px = std::round((bounds.MW() - bitmap.FW() / 2.0) * scale);
  const double py = std::round((bounds.MH() - bitmap.FH() / 2.0) * scale);
  // The k-th frame's offset within the strip. For example, frame 3 of a horizontal strip 48 pixels
  // per frame gives 96. The strip is shifted back by this offset so that frame lands at px, py,
  // and the clip shows only it.
  const double offsetX = horizontal ? static_cast<double>(k) * frames.frameWidth : 0.0;
  const double offsetY = horizontal ? 0.0 : static_cast<double>(k) * frames.frameHeight;

  cairo_save(cr);
  // Works in device pixels, since the frames are already at pixel size. The nearest filter copies
  // them without smoothing.
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, px, py, frames.frameWidth, frames.frameHeight);
  cairo_clip(cr);
  cairo_set_source_surface(cr, frames.surface, px - offsetX, py - offsetY);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  const float weight = blend != nullptr ? std::clamp(blend->weight, 0.0f, 1.0f) : 1.0f;
  if (weight >= 1.0f)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, weight);
  cairo_restore(cr);
}

// Overlays count as dirty only through the regions they marked.
bool IGraphics::IsDirty() const {
  if (!dirtyRegions.empty()) return true;
  for (const auto& control : controls)
    if (control->IsDirty()) return true;
  return cornerResizer && cornerResizer->IsDirty();
}

void IGraphics::MarkRegionDirty(const IRect& region) {
  // The region is clipped to the editor, and anything wholly outside it is dropped.
  const IRect r = region.Intersect(GetBounds());
  if (r.Empty()) return;
  // Many small regions between frames are kept as one.
  constexpr size_t kMaxRegions = 32;
  // The 33rd region folds itself and all waiting regions into one bounding rectangle.
  if (dirtyRegions.size() >= kMaxRegions) {
    IRect all = r;
    for (const IRect& d : dirtyRegions) all = all.Union(d);
    dirtyRegions.clear();
    dirtyRegions.push_back(all);
    return;
  }
  dirtyRegions.push_back(r);
}

void IGraphics::SetAllControlsDirty() {
  MarkRegionDirty(GetBounds());
}

void IGraphics::Draw() {
  const double pw = PixelWidth();
  const double ph = PixelHeight();
  // Whole pixels that hold a dirty rectangle.
  auto addRegion = [&](const IRect& r) {
    if (r.Empty()) return;
    const double s = GetTotalScale();
    // Rounds outward to whole pixels and clamps to the picture. For example, at scale 1.5 an L of
    // 3.3 gives floor(4.95) = 4 and an R of 10.1 gives ceil(15.15) = 16.
    const IRect p{static_cast<float>(std::max(0.0, std::floor(r.L * s))),
                  static_cast<float>(std::max(0.0, std::floor(r.T * s))),
                  static_cast<float>(std::min(pw, std::ceil(r.R * s))),
                  static_cast<float>(std::min(ph, std::ceil(r.B * s)))};
    if (!p.Empty()) frameRegions.push_back(p);
  };
  frameRegions.clear();
  for (auto& control : controls) {
    if (!control->IsDirty()) continue;
    addRegion(control->GetRECT());
    // Flags are cleared before drawing, so a control that marks itself dirty while drawing stays
    // dirty for the next frame.
    control->ClearDirty();
  }
  if (cornerResizer && cornerResizer->IsDirty()) {
    addRegion(cornerResizer->GetRECT());
    cornerResizer->ClearDirty();
  }
  for (const IRect& r : dirtyRegions) addRegion(r);
  dirtyRegions.clear();
  if (frameRegions.empty()) return;

  // Overlapping regions are drawn once, as their union.
  for (bool merged = true; merged;) {
    // After each merge the scan starts again, because erase shifts the indices and a union can
    // newly touch earlier regions. It ends with disjoint regions, so no pixel is drawn twice in a
    // frame.
    merged = false;
    for (size_t i = 0; i < frameRegions.size() && !merged; ++i) {
      for (size_t j = i + 1; j < frameRegions.size(); ++j) {
        if (frameRegions[i].Intersects(frameRegions[j])) {
          frameRegions[i] = frameRegions[i].Union(frameRegions[j]);
          frameRegions.erase(frameRegions.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  for (const IRect& region : frameRegions) DrawRegion(region);
  // Flushes cairo's work to the surface, then hands the surface the pixel regions drawn in this
  // frame.
  cairo_surface_flush(surface->Surface());
  surface->FrameDone(frameRegions.data(), static_cast<int>(frameRegions.size()));
}

void IGraphics::DrawRegion(const IRect& pixels) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, pixels.L, pixels.T, pixels.W(), pixels.H());
  cairo_clip(cr);
  // What no control covers is black.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const float scale = GetTotalScale();
  cairo_scale(cr, scale, scale);

  // The pixel region converted back into editor units for the intersection tests.
  const IRect region{pixels.L / scale, pixels.T / scale, pixels.R / scale, pixels.B / scale};
  // Later draws land on top, in this order: controls in list order, resizer, popup menu, text
  // entry, tooltip, then the message box, which is drawn in every region.
  for (auto& control : controls)
    if (control->GetRECT().Intersects(region)) control->Draw(*this);
  if (cornerResizer && cornerResizer->GetRECT().Intersects(region)) cornerResizer->Draw(*this);
  if (popupMenu && popupMenu->IsOpen() && popupMenu->CoveredArea().Intersects(region))
    popupMenu->Draw(*this);
  if (textEntry && textEntry->IsOpen() && textEntry->GetRECT().Intersects(region))
    textEntry->Draw(*this);
  if (tooltipRect.Intersects(region)) DrawTooltip();
  if (messageBox && messageBox->IsShowing()) messageBox->Draw(*this);
  cairo_restore(cr);
}

void IGraphics::DrawTooltip() {
  // A translucent white box with a grey outline, and the text inset by the padding.
  FillRect({255, 255, 255, 225}, tooltipRect);
  DrawRect({255, 110, 110, 110}, tooltipRect);
  DrawText(
      kTooltipStyle, tooltipText,
      {tooltipRect.L + kTooltipPadX, tooltipRect.T + kTooltipPadY, tooltipRect.R, tooltipRect.B});
}

bool IGraphics::OnTimer(double now) {
  nowMs = now;
  // Openers started from the editor end soon; they are reaped here.
  ReapLaunchedProcesses();
  const bool overlayOpen = MessageBoxShowing() || (popupMenu && popupMenu->IsOpen()) ||
                           (textEntry && textEntry->IsOpen());
  // A tooltip appears only once the mouse has rested over a control for the delay, with nothing
  // captured, no overlay open and no earlier dismissal.
  if (tooltipsEnabled && !tooltipDismissed && tooltipRect.Empty() && captured == nullptr &&
      !overlayOpen && mouseOverIdx >= 0 && now - lastMouseMoveMs >= kTooltipDelayMs)
    ShowTooltip();
  // At 60 FPS the interval is about 16.7 ms. lastFrameMs starts far in the past, so the first
  // dirty tick draws. It advances only when a frame is drawn.
  if (now - lastFrameMs < 1000.0 / fps || !IsDirty()) return false;
  Draw();
  lastFrameMs = now;
  return true;
}

bool IGraphics::OnFrameTimer() {
  ProcessWindowEvents();
  // The steady clock keeps frame pacing in monotonic milliseconds.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return OnTimer(std::chrono::duration<double, std::milli>(now).count());
}

bool IGraphics::WritePNG(const std::string& path) {
  // The surface keeps earlier frames, so drawing only the dirty regions is enough to leave the
  // whole picture current for the file.
  Draw();
  return surface->WritePNG(path);
}
