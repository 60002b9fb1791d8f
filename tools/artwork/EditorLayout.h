// Where the editor puts its controls (design pixels of the 548 x 520 editor,
// left, top, right, bottom). The background keeps these areas for the
// controls and writes its labels around them; the preview places the strips
// on them.
#pragma once

#include <vector>

namespace artwork::layout {

struct Rect {
  double left, top, right, bottom;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  double CentreX() const { return (left + right) / 2; }
  double CentreY() const { return (top + bottom) / 2; }
};

inline constexpr double kWidth = 548;
inline constexpr double kHeight = 520;

inline constexpr Rect kPluginMenu{34, 95, 58, 119};
inline constexpr Rect kUpdateIcon{65, 95, 89, 119};
inline constexpr Rect kBypass{461, 28, 502, 94};
inline constexpr Rect kDim{424, 373, 494, 435};
inline constexpr Rect kDimValue{430, 445, 488, 465};
inline constexpr Rect kVolume{300, 373, 400, 473};
inline constexpr Rect kProcessingMode{47, 377, 153, 403};
inline constexpr Rect kFilterSlope{47, 437, 153, 463};
inline constexpr Rect kMute[5] = {{43, 132, 131, 220},
                                  {136, 132, 224, 220},
                                  {229, 132, 317, 220},
                                  {322, 132, 410, 220},
                                  {415, 132, 503, 220}};
inline constexpr Rect kSolo[5] = {{43, 230, 131, 318},
                                  {136, 230, 224, 318},
                                  {229, 230, 317, 318},
                                  {322, 230, 410, 318},
                                  {415, 230, 503, 318}};
inline constexpr Rect kRoute[5] = {{57, 325, 109, 339},
                                   {151, 325, 203, 339},
                                   {245, 325, 297, 339},
                                   {339, 325, 391, 339},
                                   {433, 325, 485, 339}};
inline constexpr Rect kMonitorPlacement{179, 349, 284, 367};
inline constexpr Rect kMonitorButtons[4] = {
    {179, 371, 231, 423}, {232, 371, 284, 423}, {179, 424, 231, 476}, {232, 424, 284, 476}};
inline constexpr Rect kCrossoverKnob[4] = {
    {104, 28, 164, 88}, {197, 28, 257, 88}, {290, 28, 350, 88}, {383, 28, 443, 88}};
inline constexpr Rect kCrossoverValue[4] = {
    {104, 99, 164, 119}, {197, 99, 257, 119}, {290, 99, 350, 119}, {383, 99, 443, 119}};
inline constexpr Rect kSwap{289, 360, 309, 392};
inline constexpr Rect kSideChainEnable{320, 476, 340, 508};
inline constexpr Rect kSideChainMonitor{352, 476, 372, 508};
inline constexpr Rect kResizer{532, 504, 548, 520};

// The raised plate that carries the band columns, outline included.
inline constexpr Rect kBandPlate{36, 120, 511, 343};

// Every area the editor draws a control in.
inline std::vector<Rect> ControlRects() {
  std::vector<Rect> rects = {kPluginMenu,       kUpdateIcon, kBypass,          kDim,
                             kDimValue,         kVolume,     kProcessingMode,  kFilterSlope,
                             kMonitorPlacement, kSwap,       kSideChainEnable, kSideChainMonitor,
                             kResizer};
  for (const Rect& r : kMute) rects.push_back(r);
  for (const Rect& r : kSolo) rects.push_back(r);
  for (const Rect& r : kRoute) rects.push_back(r);
  for (const Rect& r : kMonitorButtons) rects.push_back(r);
  for (const Rect& r : kCrossoverKnob) rects.push_back(r);
  for (const Rect& r : kCrossoverValue) rects.push_back(r);
  return rects;
}

} // namespace artwork::layout
