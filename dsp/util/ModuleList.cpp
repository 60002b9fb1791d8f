/*
 * Keeps module pointers in a doubly linked list with a cursor. Append links at the tail, and At
 * walks the cursor forward or back from where it last stood. Clear, also run by the destructor,
 * frees each node and hands its module to ReleaseModule, which acts by the ownership mode and
 * deleter set through SetOwnership.
 */
#include "dsp/util/ModuleList.h"

#include <new>

void DeleteChainModule(ChainModule* module) {
  delete module;
}

ModuleList::~ModuleList() {
  Clear();
}

void ModuleList::Append(ChainModule* module) {
  // The new node's previous link is the old tail, or null for the first node.
  Node* node = new Node{module, nullptr, tail};
  if (tail != nullptr) {
    tail->next = node;
  } else {
    head = node;
  }
  tail = node;
  cursor = node;
  // count is the new node's index before the increment; for example, the third append gives
  // cursorIndex 2 and count 3.
  cursorIndex = count;
  ++count;
}

ChainModule* ModuleList::At(int32_t index) {
  // This check also covers the empty list, where cursor is null and count is 0.
  if (index < 0 || index >= count) return nullptr;
  // Example: with the cursor at 1, At(3) takes two next steps and At(0) one previous step; within
  // range the walk never meets a null link.
  while (cursorIndex < index) {
    cursor = cursor->next;
    ++cursorIndex;
  }
  while (cursorIndex > index) {
    cursor = cursor->previous;
    --cursorIndex;
  }
  return cursor->module;
}

void ModuleList::SetOwnership(ModuleOwnership mode, ModuleDeleter moduleDeleter) {
  ownership = mode;
  deleter = moduleDeleter;
}

void ModuleList::ReleaseModule(ChainModule* module) const {
  if (module == nullptr) return;
  switch (ownership) {
  case ModuleOwnership::PlainMemory:
    ::operator delete(static_cast<void*>(module));
    break;
  case ModuleOwnership::Deleter:
    // A null deleter leaves the module alone.
    if (deleter != nullptr) deleter(module);
    break;
  default:
    break; // any other mode leaves the module to its owner
  }
}

void ModuleList::Clear() {
  Node* node = head;
  while (node != nullptr) {
    // next is read before the node is deleted, since the node's links are gone afterwards.
    Node* next = node->next;
    ReleaseModule(node->module);
    delete node;
    node = next;
  }
  // Resetting the pointers, cursor and count lets Append start a fresh list after Clear.
  head = tail = cursor = nullptr;
  cursorIndex = -1;
  count = 0;
}
