#pragma once

#include <cstdint>

// Result codes of the AAX calls: 0 is success, failures are negative. The
// first three failures are the values that AAX hosts know; the others belong to
// this stand-in's own checks, and their values are its own choice.
using AAXResult = int32_t;

constexpr AAXResult AAX_SUCCESS = 0;
constexpr AAXResult AAX_ERROR_NULL_OBJECT = -20004;
constexpr AAXResult AAX_ERROR_INVALID_CHUNK_INDEX = -20006;
constexpr AAXResult AAX_ERROR_INVALID_CHUNK_ID = -20007;

constexpr AAXResult AAX_ERROR_INVALID_ARGUMENT = -29001;
constexpr AAXResult AAX_ERROR_DUPLICATE = -29002;
constexpr AAXResult AAX_ERROR_UNKNOWN_PARAMETER = -29003;
constexpr AAXResult AAX_ERROR_BUFFER_TOO_SMALL = -29004;
constexpr AAXResult AAX_ERROR_NO_EDITOR = -29005;
constexpr AAXResult AAX_ERROR_NO_MORE_ITEMS = -29006;
constexpr AAXResult AAX_ERROR_NOT_REGISTERED = -29007;

// Not a failure: the call worked and the answer is "no" (for example, the
// library cannot be unloaded yet).
constexpr AAXResult AAX_RESULT_FALSE = 1;
