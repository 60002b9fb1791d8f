/*
 * Shows a stack of open menus, outermost first, one Level per menu with its rectangle, row
 * rectangles, highlight and parent row. Open resets the stack and lays out the root, and OpenLevel
 * measures and places each menu. The mouse and key handlers find rows with ItemAt, move
 * highlights, open or close deeper levels, and mark the areas covered before and after as dirty.
 * Choosing and cancelling both go through Finish, which clears all state before calling the
 * owner's OnPopupMenuSelection. Levels hold raw menu pointers, so the menus must outlive the open
 * stack.
 */
#include "framework/graphics/IPopupMenuControl.h"

#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IPopupMenu.h"

#include <algorithm>
#include <cmath>

namespace {

// Proportions of a menu, relative to its text size.
constexpr float kRowFactor = 1.4f;   // row height
constexpr float kCheckFactor = 1.1f; // check-mark column
constexpr float kArrowFactor = 0.9f; // submenu-arrow column
constexpr float kSeparatorHeight = 9.0f;
constexpr float kPadding = 4.0f; // around the rows
constexpr float kTextGap = 6.0f; // beside the text

const IColor kBackground{255, 246, 246, 246};
const IColor kBorder{255, 150, 150, 150};
const IColor kShadow{70, 0, 0, 0};
const IColor kHighlight{255, 52, 110, 190};
const IColor kHighlightText{255, 255, 255, 255};
const IColor kGreyText{255, 150, 150, 150};
const IColor kSeparatorLine{255, 205, 205, 205};

// Unlike IsChoosable, this lets an item with a submenu take the highlight, so the mouse or keys
// can rest on it.
bool Highlightable(const IPopupMenu::Item& item) {
  return !item.IsSeparator() && !item.IsTitle() && item.GetEnabled();
}

} // namespace

IPopupMenuControl::IPopupMenuControl(const TextStyle& style, const IRect& bounds)
    : IControl(bounds) {
  SetText(style);
}

IPopupMenu* IPopupMenuControl::GetOpenMenu(int level) const {
  if (level < 0 || level >= NOpenMenus()) return nullptr;
  return levels[static_cast<size_t>(level)].menu;
}

IRect IPopupMenuControl::GetMenuRect(int level) const {
  if (level < 0 || level >= NOpenMenus()) return {};
  return levels[static_cast<size_t>(level)].rect;
}

IRect IPopupMenuControl::GetItemRect(int level, int item) const {
  if (level < 0 || level >= NOpenMenus()) return {};
  const Level& l = levels[static_cast<size_t>(level)];
  if (item < 0 || item >= static_cast<int>(l.itemRects.size())) return {};
  return l.itemRects[static_cast<size_t>(item)];
}

int IPopupMenuControl::GetHighlightedItem(int level) const {
  if (level < 0 || level >= NOpenMenus()) return -1;
  return levels[static_cast<size_t>(level)].highlight;
}

IRect IPopupMenuControl::CoveredArea() const {
  IRect area;
  // The shadow lies two units beyond each menu.
  for (const Level& l : levels) area = area.Union(l.rect.Padded(2.0f));
  return area;
}

IRect IPopupMenuControl::Area() const {
  IGraphics* ui = GetUI();
  const IRect editor = ui != nullptr ? ui->GetBounds() : IRect();
  // Empty bounds mean the whole editor; otherwise the bounds are cut to the editor. Without a UI
  // the area is empty.
  return GetRECT().Empty() ? editor : GetRECT().Intersect(editor);
}

void IPopupMenuControl::Open(IControl& menuOwner, IPopupMenu& menu, const IRect& anchor,
                             int valIdx) {
  // Taken before the old levels are cleared, so the redraw also erases a menu that was already
  // open.
  const IRect before = CoveredArea();
  levels.clear();
  owner = &menuOwner;
  ownerValIdx = valIdx;
  pressedInside = false;
  // A choice left over from an earlier opening is forgotten, so a cancel leaves the index at -1.
  menu.SetChosenItemIdx(-1);
  // The root hangs below the anchor from its left edge; anchor.T is where it flips to, so it ends
  // at the anchor's top when there is no room below.
  OpenLevel(menu, anchor.L, anchor.B, anchor.T, -1);
  Redraw(before);
  if (IGraphics* ui = GetUI()) ui->OverlayChanged();
}

void IPopupMenuControl::OpenLevel(IPopupMenu& menu, float x, float y, float flip, int parent) {
  IGraphics* ui = GetUI();
  // Nothing can be measured without a UI, so no level is pushed and IsOpen stays false.
  if (ui == nullptr) return;
  const TextStyle& style = GetText();
  // Example: text size 12 gives rows of round(16.8) = 17 units, a check column of 13 and, when
  // some item has a submenu, an arrow column of 11.
  const float row = std::round(style.size * kRowFactor);
  bool anySubmenu = false;
  float textWidth = 0.0f;
  float height = 2.0f * kPadding;
  for (int i = 0; i < menu.NItems(); ++i) {
    const IPopupMenu::Item& item = *menu.GetItem(i);
    anySubmenu = anySubmenu || item.GetSubmenu() != nullptr;
    textWidth = std::max(textWidth, ui->MeasureText(style, item.GetText()).W());
    height += item.IsSeparator() ? kSeparatorHeight : row;
  }
  const float checkColumn = std::round(style.size * kCheckFactor);
  const float arrowColumn = anySubmenu ? std::round(style.size * kArrowFactor) : 0.0f;
  // With the widest text at 80 units, the width is ceil(13 + 6 + 80 + 6 + 11) = 116.
  const float width = std::ceil(checkColumn + kTextGap + textWidth + kTextGap + arrowColumn);

  // Kept inside the area: below the anchor (level 0) or beside the parent
  // item, flipped to the other side when there is no room.
  const IRect area = Area();
  float left = x;
  float top = y;
  if (parent >= 0) {
    // A submenu starts at the parent's right edge; if it would pass the area's right side, it ends
    // at flip, just inside the parent's left edge.
    if (left + width > area.R) left = flip - width;
  } else if (top + height > area.B) {
    top = flip - height;
  }
  // Clamping comes last. A menu larger than the area is pinned to the area's left or top edge and
  // overflows to the right or bottom.
  left = std::max(area.L, std::min(left, area.R - width));
  top = std::max(area.T, std::min(top, area.B - height));

  Level level{&menu, {left, top, left + width, top + height}, {}, -1, parent, arrowColumn};
  // Rows span the full width and stack from the top padding, separators 9 units and other items
  // one row, the same heights summed above.
  float rowTop = top + kPadding;
  for (int i = 0; i < menu.NItems(); ++i) {
    const float h = menu.GetItem(i)->IsSeparator() ? kSeparatorHeight : row;
    level.itemRects.push_back({left, rowTop, left + width, rowTop + h});
    rowTop += h;
  }
  // The new level goes last, so it is drawn over its parents and ItemAt finds it first.
  levels.push_back(std::move(level));
}

void IPopupMenuControl::CloseLevelsFrom(size_t level) {
  // A level at or past the stack size leaves the stack unchanged.
  if (level < levels.size())
    levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(level), levels.end());
}

void IPopupMenuControl::Redraw(const IRect& before) {
  if (IGraphics* ui = GetUI()) {
    // Marking both the old and the new covered area lets a shrinking or closing menu erase its old
    // pixels.
    ui->MarkRegionDirty(before);
    ui->MarkRegionDirty(CoveredArea());
  }
}

void IPopupMenuControl::Cancel() {
  if (IsOpen()) Finish(nullptr);
}

void IPopupMenuControl::Abandon() {
  const IRect before = CoveredArea();
  const bool wasOpen = IsOpen();
  levels.clear();
  owner = nullptr;
  pressedInside = false;
  Redraw(before);
  // Only a menu that was open raises an overlay change.
  if (IGraphics* ui = GetUI(); ui != nullptr && wasOpen) ui->OverlayChanged();
}

void IPopupMenuControl::Choose(size_t level, int item) {
  // The index is recorded on the menu that holds the row, which may be a submenu, and that menu is
  // what the owner receives.
  IPopupMenu* menu = levels[level].menu;
  menu->SetChosenItemIdx(item);
  Finish(menu);
}

void IPopupMenuControl::Finish(IPopupMenu* chosen) {
  // Copied first because Abandon clears owner.
  IControl* menuOwner = owner;
  const int valIdx = ownerValIdx;
  Abandon();
  // Closed before the owner hears of it: the owner may open another menu.
  if (menuOwner != nullptr) menuOwner->OnPopupMenuSelection(chosen, valIdx);
}

bool IPopupMenuControl::ItemAt(float x, float y, size_t& level, int& item) const {
  // Searches from the innermost level down, so a submenu that overlaps its parent wins. A point on
  // a menu's padding gives that level with item -1.
  for (size_t l = levels.size(); l-- > 0;) {
    if (!levels[l].rect.Contains(x, y)) continue;
    level = l;
    item = -1;
    for (size_t i = 0; i < levels[l].itemRects.size(); ++i)
      if (levels[l].itemRects[i].Contains(x, y)) item = static_cast<int>(i);
    return true;
  }
  return false;
}

void IPopupMenuControl::OnMouseOver(float x, float y, const MouseModifiers&) {
  size_t l = 0;
  int item = -1;
  // A move outside every menu changes nothing, so the last highlight stays while the pointer
  // strays.
  if (!IsOpen() || !ItemAt(x, y, l, item)) return;
  const IRect before = CoveredArea();
  Level& level = levels[l];
  const IPopupMenu::Item* it = level.menu->GetItem(item);
  level.highlight = it != nullptr && Highlightable(*it) ? item : -1;
  // Resting on an item with a submenu opens it; moving to another item of
  // this menu closes what was open beyond it.
  const bool submenuOpen = l + 1 < levels.size() && levels[l + 1].parentItem == item;
  if (!submenuOpen) {
    CloseLevelsFrom(l + 1);
    // Disabled submenu items open nothing. Subtracting the padding puts the submenu's first row
    // level with its parent row, and the submenu's old choice is reset.
    if (it != nullptr && it->GetSubmenu() != nullptr && it->GetEnabled()) {
      const IRect& r = levels[l].itemRects[static_cast<size_t>(item)];
      it->GetSubmenu()->SetChosenItemIdx(-1);
      OpenLevel(*it->GetSubmenu(), levels[l].rect.R - 2.0f, r.T - kPadding, levels[l].rect.L + 2.0f,
                item);
    }
  }
  Redraw(before);
}

void IPopupMenuControl::OnMouseDown(float x, float y, const MouseModifiers& mod) {
  size_t l = 0;
  int item = -1;
  // A press outside every menu closes them all and tells the owner with a null menu.
  if (!ItemAt(x, y, l, item)) {
    pressedInside = false;
    Cancel();
    return;
  }
  // Recorded so that only a release following a press inside can choose.
  pressedInside = true;
  OnMouseOver(x, y, mod);
}

void IPopupMenuControl::OnMouseUp(float x, float y, const MouseModifiers&) {
  size_t l = 0;
  int item = -1;
  const bool wasPressed = pressedInside;
  pressedInside = false;
  // A release after an outside press, or outside every menu, chooses nothing. On padding or a
  // submenu row, GetItem or IsChoosable stops it as well.
  if (!wasPressed || !ItemAt(x, y, l, item)) return;
  const IPopupMenu::Item* it = levels[l].menu->GetItem(item);
  if (it != nullptr && it->IsChoosable()) Choose(l, item);
}

void IPopupMenuControl::OnMouseDblClick(float x, float y, const MouseModifiers& mod) {
  OnMouseDown(x, y, mod);
  pressedInside = false;
}

void IPopupMenuControl::OnMouseDrag(float x, float y, float, float, const MouseModifiers& mod) {
  // Dragging acts like hovering, so press, drag and release on another row chooses that row.
  OnMouseOver(x, y, mod);
}

void IPopupMenuControl::MoveHighlight(Level& level, int step) {
  const int n = level.menu->NItems();
  int i = level.highlight;
  for (int tries = 0; tries < n; ++tries) {
    // Each row is tried at most once, wrapping around; with no highlight, Down starts at the first
    // row and Up at the last. Example: 4 rows, highlight 3, step +1 gives (3+1+4)%4 = 0. If no row
    // qualifies, the highlight stays as it was.
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    const IPopupMenu::Item* item = level.menu->GetItem(i);
    if (item != nullptr && Highlightable(*item)) {
      level.highlight = i;
      return;
    }
  }
}

bool IPopupMenuControl::OnKeyDown(float, float, const IKeyPress& key) {
  if (!IsOpen()) return false;
  const IRect before = CoveredArea();
  // The innermost open menu has the keyboard.
  const size_t l = levels.size() - 1;
  Level& level = levels[l];
  switch (key.key) {
  case KeyCode::Up:
    MoveHighlight(level, -1);
    break;
  case KeyCode::Down:
    MoveHighlight(level, +1);
    break;
  case KeyCode::Enter: {
    // With no highlight, GetItem(-1) gives nullptr, so Enter only redraws.
    const IPopupMenu::Item* item = level.menu->GetItem(level.highlight);
    if (item == nullptr) break;
    if (item->IsChoosable()) {
      Choose(l, level.highlight);
      return true;
    }
    if (item->GetSubmenu() != nullptr && item->GetEnabled()) {
      const IRect& r = level.itemRects[static_cast<size_t>(level.highlight)];
      item->GetSubmenu()->SetChosenItemIdx(-1);
      OpenLevel(*item->GetSubmenu(), level.rect.R - 2.0f, r.T - kPadding, level.rect.L + 2.0f,
                level.highlight);
      // The keyboard opening highlights the submenu's first highlightable row, and that new
      // innermost level now takes the keys.
      MoveHighlight(levels.back(), +1);
    }
    break;
  }
  case KeyCode::Escape:
    if (levels.size() > 1) {
      // Escape closes only the innermost submenu and returns control to its parent.
      CloseLevelsFrom(l);
    } else {
      Cancel();
      // Returns at once because Finish has already redrawn.
      return true;
    }
    break;
  default:
    break;
  }
  Redraw(before);
  // Every key is consumed while a menu is open, even the ones the menu ignores.
  return true;
}

void IPopupMenuControl::Draw(IGraphics& g) {
  const TextStyle& style = GetText();
  // Items read from the left, each in the middle of its row.
  TextStyle itemStyle = style;
  itemStyle.align = TextAlign::Near;
  itemStyle.valign = TextVAlign::Middle;
  // Uses the same formula as OpenLevel so the columns line up with the measured widths; the arrow
  // column comes from each level because it is 0 in menus without submenus.
  const float checkColumn = std::round(style.size * kCheckFactor);
  for (const Level& level : levels) {
    const IRect& r = level.rect;
    // The shadow shifted by 2 stays inside the 2-unit margin that CoveredArea adds.
    g.FillRect(kShadow, r.Offset(2.0f, 2.0f));
    g.FillRect(kBackground, r);
    g.DrawRect(kBorder, r);
    const float arrowColumn = level.arrowColumn;
    for (int i = 0; i < level.menu->NItems(); ++i) {
      const IPopupMenu::Item& item = *level.menu->GetItem(i);
      const IRect& ir = level.itemRects[static_cast<size_t>(i)];
      if (item.IsSeparator()) {
        g.DrawLine(kSeparatorLine, ir.L + 4.0f, ir.MH(), ir.R - 4.0f, ir.MH());
        continue;
      }
      const bool lit = i == level.highlight;
      if (lit) g.FillRect(kHighlight, {ir.L + 1.0f, ir.T, ir.R - 1.0f, ir.B});
      // Highlighted rows get white text; titles and disabled rows fall back to grey.
      itemStyle.color = lit ? kHighlightText : Highlightable(item) ? style.color : kGreyText;
      if (item.GetChecked()) {
        // A tick in the left column.
        const float s = style.size * 0.32f;
        const float cx = ir.L + checkColumn / 2.0f + 2.0f;
        const float cy = ir.MH();
        g.DrawLine(itemStyle.color, cx - s, cy, cx - s * 0.35f, cy + s * 0.7f, nullptr, 2.0f);
        g.DrawLine(itemStyle.color, cx - s * 0.35f, cy + s * 0.7f, cx + s, cy - s * 0.8f, nullptr,
                   2.0f);
      }
      if (item.GetSubmenu() != nullptr) {
        const float s = style.size * 0.22f;
        const float ax = ir.R - arrowColumn / 2.0f;
        g.FillTriangle(itemStyle.color, ax - s * 0.6f, ir.MH() - s, ax - s * 0.6f, ir.MH() + s,
                       ax + s * 0.7f, ir.MH());
      }
      // The text sits between the check column and the arrow column, with the gap on each side.
      g.DrawText(itemStyle, item.GetText(),
                 {ir.L + checkColumn + kTextGap, ir.T, ir.R - arrowColumn - kTextGap, ir.B});
    }
  }
}
