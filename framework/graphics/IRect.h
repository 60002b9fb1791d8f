#pragma once

#include <algorithm>

// A rectangle in editor (design) units: left, top, right, bottom. A point lies
// inside when L <= x < R and T <= y < B, so touching rectangles share no point.
struct IRect {
  float L = 0.0f;
  float T = 0.0f;
  float R = 0.0f;
  float B = 0.0f;

  constexpr IRect() = default;
  constexpr IRect(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  constexpr bool Empty() const { return !(R > L && B > T); }

  constexpr bool Contains(float x, float y) const { return L <= x && x < R && T <= y && y < B; }
  constexpr bool Intersects(const IRect& o) const {
    return !Empty() && !o.Empty() && L < o.R && o.L < R && T < o.B && o.T < B;
  }
  // The smallest rectangle holding both; an empty side is ignored.
  IRect Union(const IRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B)};
  }
  // The common part; empty when they do not overlap.
  IRect Intersect(const IRect& o) const {
    if (!Intersects(o)) return {};
    return {std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B)};
  }
  constexpr IRect Offset(float dx, float dy) const { return {L + dx, T + dy, R + dx, B + dy}; }
  constexpr IRect Padded(float p) const { return {L - p, T - p, R + p, B + p}; }

  constexpr bool operator==(const IRect&) const = default;
};
