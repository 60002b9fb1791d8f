// The byte block's growth: appends of any size cost time linear in the bytes
// appended, so a state read piece by piece is never quadratic.

#include "framework/ByteBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ByteBlock, AppendingPieceByPieceMovesTheBytesOnlyLogarithmicallyOften) {
  ByteBlock block; // growth step 4096, as the layers' state blocks
  const std::vector<uint8_t> piece(4096, 0x11);
  const uint8_t* data = nullptr;
  int moves = 0;
  for (int i = 0; i < 1024; ++i) { // 4 MB
    block.PutBytes(piece.data(), static_cast<int>(piece.size()));
    if (block.GetData() != data) ++moves;
    data = block.GetData();
  }
  EXPECT_EQ(block.Size(), 4 << 20);
  EXPECT_LE(moves, 12);
}

} // namespace
