#pragma once

#include "dsp/util/ChainModule.h"

#include <cstdint>

// How a ModuleList releases its modules when it is cleared.
enum class ModuleOwnership : int32_t {
  PlainMemory = 1, // free the module's memory without running its destructor
  Deleter = 2,     // hand the module to the list's deleter function
};

using ModuleDeleter = void (*)(ChainModule* module);

// Destroys a module through its virtual destructor: the default deleter.
void DeleteChainModule(ChainModule* module);

// Doubly linked list of module pointers. Indexed access walks from the node
// that was reached last, so visiting the modules in order costs one step each.
class ModuleList {
public:
  ModuleList() = default;
  ~ModuleList();
  ModuleList(const ModuleList&) = delete;
  ModuleList& operator=(const ModuleList&) = delete;

  // Appends at the tail and moves the cursor there.
  void Append(ChainModule* module);
  // The module at the index, or null when the index is outside the list.
  // Leaves the cursor on the node it returns.
  ChainModule* At(int32_t index);
  int32_t Count() const { return count; }
  // Index of the cursor node, -1 when the list is empty.
  int32_t CursorIndex() const { return cursorIndex; }

  void SetOwnership(ModuleOwnership mode, ModuleDeleter moduleDeleter);
  ModuleOwnership Ownership() const { return ownership; }

  // Releases every node and, by the ownership mode, every module.
  void Clear();

private:
  struct Node {
    ChainModule* module = nullptr;
    Node* next = nullptr;
    Node* previous = nullptr;
  };

  void ReleaseModule(ChainModule* module) const;

  Node* head = nullptr;
  Node* tail = nullptr;
  Node* cursor = nullptr;
  int32_t cursorIndex = -1;
  int32_t count = 0;
  ModuleOwnership ownership = ModuleOwnership::Deleter;
  ModuleDeleter deleter = DeleteChainModule;
};
