#pragma once

#include <memory>
#include <string>
#include <vector>

// A menu for the editor's popup: items with a text, flags and a tag, some
// carrying a submenu that belongs to them, and the position chosen last.
class IPopupMenu {
public:
  class Item {
  public:
    enum Flags {
      kNoFlags = 0,
      kDisabled = 1,  // shown greyed, not choosable
      kTitle = 2,     // a heading, not choosable
      kChecked = 4,   // shown with a check mark
      kSeparator = 8, // a line between groups, not choosable
    };

    Item(const char* text, int flags = kNoFlags, int tag = -1);
    // The item owns its submenu.
    Item(const char* text, IPopupMenu* submenu);

    const std::string& GetText() const { return text; }
    int GetFlags() const { return flags; }
    int GetTag() const { return tag; }
    IPopupMenu* GetSubmenu() const { return submenu.get(); }
    bool GetChecked() const { return (flags & kChecked) != 0; }
    bool GetEnabled() const { return (flags & kDisabled) == 0; }
    bool IsSeparator() const { return (flags & kSeparator) != 0; }
    bool IsTitle() const { return (flags & kTitle) != 0; }
    // What a click or Enter may choose: no separator, title, disabled item or submenu.
    bool IsChoosable() const { return !IsSeparator() && !IsTitle() && GetEnabled() && !submenu; }
    void SetChecked(bool checked);

  private:
    std::string text;
    int flags;
    int tag;
    std::unique_ptr<IPopupMenu> submenu;
  };

  explicit IPopupMenu(const char* title = "");
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  const std::string& GetTitle() const { return title; }

  Item* AddItem(const char* text, int flags = Item::kNoFlags, int tag = -1);
  // The menu takes ownership of the submenu.
  Item* AddItem(const char* text, IPopupMenu* submenu);
  Item* AddSeparator();
  // Deletes every item with its submenu and forgets the chosen position.
  void Clear();

  int NItems() const { return static_cast<int>(items.size()); }
  Item* GetItem(int index) const;
  void CheckItem(int index, bool checked);

  // The chosen position, -1 for none.
  int GetChosenItemIdx() const { return chosen; }
  void SetChosenItemIdx(int index) { chosen = index; }
  Item* GetChosenItem() const { return GetItem(chosen); }

private:
  std::string title;
  std::vector<std::unique_ptr<Item>> items;
  int chosen = -1;
};
