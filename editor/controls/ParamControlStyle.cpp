/*
 * A function-local static, built once on the first call and shared by every caller.
 */
#include "editor/controls/ParamControlStyle.h"

const ParamControlStyle& DefaultParamControlStyle() {
  static const ParamControlStyle style;
  return style;
}
