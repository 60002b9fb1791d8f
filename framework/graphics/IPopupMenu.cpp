/*
 * Builds popup menus as a vector of individually owned items. Returned Item pointers therefore
 * stay valid while more items are added, until Clear or the menu's destruction. A submenu is
 * deleted together with the item that holds it.
 */
#include "framework/graphics/IPopupMenu.h"

IPopupMenu::Item::Item(const char* itemText, int itemFlags, int itemTag)
    : text(itemText != nullptr ? itemText : ""), flags(itemFlags), tag(itemTag) {}

IPopupMenu::Item::Item(const char* itemText, IPopupMenu* sub)
    : text(itemText != nullptr ? itemText : ""), flags(kNoFlags), tag(-1), submenu(sub) {}

void IPopupMenu::Item::SetChecked(bool checked) {
  // Only the check bit changes; the disabled, title and separator bits stay as they were.
  flags = checked ? (flags | kChecked) : (flags & ~kChecked);
}

IPopupMenu::IPopupMenu(const char* menuTitle) : title(menuTitle != nullptr ? menuTitle : "") {}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, int flags, int tag) {
  items.push_back(std::make_unique<Item>(text, flags, tag));
  return items.back().get();
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* text, IPopupMenu* submenu) {
  items.push_back(std::make_unique<Item>(text, submenu));
  return items.back().get();
}

IPopupMenu::Item* IPopupMenu::AddSeparator() {
  return AddItem("", Item::kSeparator);
}

void IPopupMenu::Clear() {
  items.clear();
  // With the items gone no position can stay chosen, so the index returns to -1.
  chosen = -1;
}

IPopupMenu::Item* IPopupMenu::GetItem(int index) const {
  // Out-of-range indices, including the -1 of no choice, give nullptr instead of reading past the
  // vector.
  if (index < 0 || index >= NItems()) return nullptr;
  return items[static_cast<size_t>(index)].get();
}

void IPopupMenu::CheckItem(int index, bool checked) {
  if (Item* item = GetItem(index)) item->SetChecked(checked);
}
