#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A window's icon in the form of _NET_WM_ICON, from a PNG picture: the
// picture at each of the given sizes (square, scaled with cairo), each as its
// width, its height and its pixels as non-premultiplied ARGB. Empty when the
// bytes are no PNG picture.
std::vector<uint32_t> WindowIconFromPng(const unsigned char* png, size_t size,
                                        const std::vector<int>& sizes);
