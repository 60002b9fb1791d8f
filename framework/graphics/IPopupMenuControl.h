#pragma once

#include "framework/graphics/IControl.h"

#include <vector>

// The editor's in-editor popup menu: draws an IPopupMenu inside the editor
// next to an anchor, in its text style's font, size and colour (items read
// from the left), kept inside its bounds (the editor's when empty). Submenus open when the mouse
// rests on their item. A click on a choosable item chooses it; a click outside closes the menu with
// no choice; Up, Down, Enter and Escape work the menu from the keyboard. Either way the owner's
// OnPopupMenuSelection hears of it. Not in the control list: the editor gives it the events while a
// menu is open.
class IPopupMenuControl : public IControl {
public:
  explicit IPopupMenuControl(const TextStyle& style = kLabelTextStyle,
                             const IRect& bounds = IRect());

  // 0 at rest, 1 while a menu is open.
  int GetState() const { return levels.empty() ? 0 : 1; }
  bool IsOpen() const { return !levels.empty(); }

  void Open(IControl& owner, IPopupMenu& menu, const IRect& anchor, int valIdx);
  // Closes with no choice; the owner is told.
  void Cancel();
  // Closes without telling anyone (the editor is going away).
  void Abandon();

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;
  // The second press of a double click: outside the menus it closes them as
  // any press does; inside it only highlights, and its release picks nothing.
  void OnMouseDblClick(float x, float y, const MouseModifiers& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const MouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const MouseModifiers& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  void Draw(IGraphics& g) override;

  // The open menus, outermost first: their rectangles and items' rectangles.
  int NOpenMenus() const { return static_cast<int>(levels.size()); }
  IPopupMenu* GetOpenMenu(int level) const;
  IRect GetMenuRect(int level) const;
  IRect GetItemRect(int level, int item) const;
  // The highlighted item of an open menu, or -1.
  int GetHighlightedItem(int level) const;
  // Everything the open menus cover.
  IRect CoveredArea() const;

private:
  struct Level {
    IPopupMenu* menu;
    IRect rect;
    std::vector<IRect> itemRects;
    int highlight = -1;
    int parentItem = -1;
    float arrowColumn = 0.0f; // width of the submenu arrows' column
  };

  void OpenLevel(IPopupMenu& menu, float x, float y, float flipX, int parentItem);
  void CloseLevelsFrom(size_t level);
  void Choose(size_t level, int item);
  void Finish(IPopupMenu* chosen);
  void Redraw(const IRect& before);
  // The level and item under a point; false when none.
  bool ItemAt(float x, float y, size_t& level, int& item) const;
  IRect Area() const;
  void MoveHighlight(Level& level, int step);

  std::vector<Level> levels;
  IControl* owner = nullptr;
  int ownerValIdx = 0;
  bool pressedInside = false;
};
