#pragma once

#include "framework/graphics/IBitmapBase.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/IPopupMenu.h"

#include <string>
#include <vector>

class IParam;
class IPluginBase;

// The plug-in menu button: a two-frame bitmap (frame 2 while the mouse is over
// it) that opens a menu of information and option items, built anew on every
// click so that its check marks show the current values. A choice becomes an
// action code for OnParamChange, a parameter change that the host is told of,
// or an address for the URL opener. Every optional item is switched on by a
// constructor argument: -1 leaves an item or submenu out, an empty list its
// group.
class IBInfoMenuMT : public IControl, public IBitmapBase {
public:
  IBInfoMenuMT(IPluginBase* delegate, int x, int y, const IBitmap& bitmap, int aboutAction,
               int updateCheckAction, const std::string& dataFolder,
               const std::string& changelogUrl, int tooltipsParam, int autoUpdateParam,
               int scaleMenuParam, int resetSizeAction, int resetScaleAction, int minScaleAction,
               const std::vector<int>& paramMenus, const std::vector<int>& actionCodes,
               const std::vector<std::string>& actionNames,
               const std::vector<IParam*>& extraParamList, int extraActionBase);

  void OnMouseDown(float x, float y, const MouseModifiers& mod) override;
  void OnMouseUp(float x, float y, const MouseModifiers& mod) override;
  void OnMouseOver(float x, float y, const MouseModifiers& mod) override;
  void OnMouseOut() override;
  void OnPopupMenuSelection(IPopupMenu* menu, int valIdx) override;
  void Draw(IGraphics& g) override;

  // Empties the menu, fills it from the settings and the current parameter
  // values, and opens it below the button.
  void BuildPluginMenu();
  // Acts on the item chosen in the menu or one of its submenus; null: the
  // menu closed without a choice.
  void OnPluginMenuSelection(IPopupMenu* chosenMenu, int valIdx);
  // Sets a parameter to a plain value when it differs, pushes it into its
  // controls and sends it as a control would (the host is told, then
  // OnParamChange runs). The integer form compares the truncated value.
  void SetParamFromMenu(int paramIdx, int value);
  void SetParamFromMenu(int paramIdx, double value);

  // The menu of the last build.
  const IPopupMenu& GetMenu() const { return menu; }
  IPopupMenu& GetMenu() { return menu; }

private:
  static constexpr int kNoItem = -1;

  int AddItem(const char* text, int flags = IPopupMenu::Item::kNoFlags);
  // An item titled with the parameter's name carrying a submenu of its display
  // texts (values 0 to N - 1), the current one checked when asked.
  IPopupMenu* AddParamSubmenu(const IParam& param, bool checkCurrent);
  bool ParamIsOne(int paramIdx) const;
  void SendAction(int code);
  void OpenAddress(const std::string& address);

  IPluginBase* delegate;
  int aboutAction;
  int updateCheckAction;
  std::string dataFolder;
  std::string changelogUrl;
  int tooltipsParam;
  int autoUpdateParam;
  int scaleMenuParam;
  int resetSizeAction;
  int resetScaleAction;
  int minScaleAction;
  std::vector<int> paramMenus;
  std::vector<int> actionCodes;
  std::vector<std::string> actionNames;
  std::vector<IParam*> extraParamList;
  int extraActionBase;

  IPopupMenu menu;
  int aboutItem = kNoItem;
  int updateCheckItem = kNoItem;
  int manualItem = kNoItem;
  int changelogItem = kNoItem;
  int dataFolderItem = kNoItem;
  int tooltipsItem = kNoItem;
  int autoUpdateItem = kNoItem;
  int resetSizeItem = kNoItem;
  int resetScaleItem = kNoItem;
  int minScaleItem = kNoItem;
  IPopupMenu* scaleSubmenu = nullptr;
  std::vector<IPopupMenu*> paramSubmenus;
  std::vector<int> paramSubmenuParams;
  std::vector<IPopupMenu*> extraSubmenus;
  std::vector<int> extraSubmenuActions;
  std::vector<int> actionItems;
  bool hovered = false;
};
