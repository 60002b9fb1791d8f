/*
 * Implements a parameter's definition, value handling and text conversion. Every Define wrapper
 * sets its own type first, adds SnapToStep where needed, and ends in DefineNumber; display texts
 * are appended after the range is set. Values pass through ConstrainValue (snap, then clamp) and
 * the cloned shape for normalized conversion. They are stored by atomic exchange, which records
 * the replaced value as the previous one. Display text comes from the callback, else an
 * exact-value text entry, else a number formatted with the step-derived precision and the display
 * mapping; parsing undoes the same steps in reverse.
 */
#include "core/IParam.h"

#include "core/ParseKiloNumber.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Pieces of the JSON description are each cut to this length.
constexpr size_t kJsonPieceLimit = 8192;
// Decimals beyond this are not printed; no step of a parameter comes near it.
constexpr int kMaxPrintedDecimals = 100;

// Copies text into a fixed field, cut to the field's length.
template <size_t N> void CopyText(char (&field)[N], const char* text) {
  // A null text leaves an empty field; at most N - 1 bytes are copied, so the field is always
  // terminated and a longer text is cut.
  if (text == nullptr) text = "";
  const size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

// The integer nearest to x, halves away from zero, held within int32.
int32_t NearestInt32(double x) {
  // NaN gives 0; rounded values at or beyond either int32 end are pinned to that end, so the cast
  // always gets an in-range value.
  if (std::isnan(x)) return 0;
  const double r = std::round(x);
  if (r <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (r >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(r);
}

// "%.*f" (with withSign "%+.*f") that always writes '.' as the decimal point,
// whatever the process locale.
std::string FixedText(double x, int decimals, bool withSign) {
  char buffer[512]; // enough for every double with kMaxPrintedDecimals decimals
  char* start = buffer;
  // The '+' is written only when the sign bit is clear, so +0.0 prints "+0.00"; a negative value
  // gets its '-' from to_chars.
  if (withSign && !std::signbit(x)) *start++ = '+';
  // Negative decimal counts print with 0 places, and counts above 100 print with 100.
  const int places = std::clamp(decimals, 0, kMaxPrintedDecimals);
  const auto result =
      std::to_chars(start, buffer + sizeof buffer, x, std::chars_format::fixed, places);
  return std::string(buffer, result.ptr);
}

void AppendPiece(std::string& out, const std::string& piece) {
  // Appends at most kJsonPieceLimit characters of the piece; shorter pieces go in whole.
  out.append(piece, 0, kJsonPieceLimit);
}

} // namespace

// Starts with a linear shape, so the value methods have a shape even before a Define call.
IParam::IParam() : shape(std::make_unique<ShapeLinear>()) {}

IParam::~IParam() = default;

const char* IParam::ParamTypeText(ParamType type) {
  switch (type) {
  case kTypeBool:
    return "bool";
  case kTypeInt:
    return "int";
  case kTypeEnum:
    return "enum";
  case kTypeFloat:
    return "float";
  default:
    return "";
  }
}

// Each wrapper calls this before delegating, so the outermost Define decides the type: DefineBool
// sets bool, and the inner DefineChoice, DefineInteger and DefineNumber calls leave it.
void IParam::SetTypeIfUnset(ParamType type) {
  if (paramType == kTypeNone) paramType = type;
}

void IParam::DefineNumber(const char* newName, double newDefault, double newMin, double newMax,
                          double newStep, const char* newUnitLabel, int32_t newFlags,
                          const char* newGroupName, const Shape& newShape, int32_t newUnitCode,
                          DisplayCallback newDisplayCallback) {
  SetTypeIfUnset(kTypeFloat);
  CopyText(name, newName);
  CopyText(unitLabel, newUnitLabel);
  CopyText(groupName, newGroupName);

  // A range narrower than one step is widened to exactly one step.
  minValue = newMin;
  // Example: min 0, max 0.5, step 1 gives max 1; min 0, max 10, step 1 keeps 10.
  maxValue = newMin + newStep > newMax ? newMin + newStep : newMax;
  step = newStep;
  defaultValue = newDefault;
  unitCode = newUnitCode;
  flags = newFlags;
  displayCallback = std::move(newDisplayCallback);

  // The default is stored through ConstrainValue with the range and flags just set, so it is
  // snapped and clamped like any later value.
  SetPlainValue(newDefault);

  // One decimal for every factor of ten that the step needs to become whole.
  precision = 0;
  // Example: step 0.25 becomes 2.5, then 25, so precision is 2; step 1 or 0 gives 0; a step that
  // never becomes whole stops at kMaxPrecision.
  for (double s = newStep; s != std::floor(s) && precision < kMaxPrecision; s *= 10.0) {
    ++precision;
  }

  // Cloned from the caller's shape, then prepared with this parameter's final range, so this must
  // follow the range assignments.
  shape = newShape.Clone();
  shape->PrepareForRange(*this);
}

void IParam::DefineInteger(const char* newName, int32_t newDefault, int32_t newMin, int32_t newMax,
                           const char* newUnitLabel, int32_t newFlags, const char* newGroupName) {
  SetTypeIfUnset(kTypeInt);
  DefineNumber(newName, newDefault, newMin, newMax, 1.0, newUnitLabel, newFlags | SnapToStep,
               newGroupName, ShapeLinear(), kUnitCustom, {});
}

void IParam::DefineChoice(const char* newName, int32_t newDefault, int32_t count,
                          const char* newUnitLabel, int32_t newFlags, const char* newGroupName,
                          std::initializer_list<const char*> texts) {
  SetTypeIfUnset(kTypeEnum);
  DefineInteger(newName, newDefault, 0, count - 1, newUnitLabel, newFlags | SnapToStep,
                newGroupName);
  // An empty list, or one starting with null, attaches no texts; texts beyond count are dropped.
  if (texts.size() == 0 || *texts.begin() == nullptr) return;
  int32_t choice = 0;
  for (const char* text : texts) {
    if (choice >= count) break;
    SetValueText(choice, text);
    ++choice;
  }
}

void IParam::DefineBool(const char* newName, bool newDefault, const char* newUnitLabel,
                        int32_t newFlags, const char* newGroupName, const char* offText,
                        const char* onText) {
  SetTypeIfUnset(kTypeBool);
  DefineChoice(newName, newDefault ? 1 : 0, 2, newUnitLabel, newFlags | SnapToStep, newGroupName);
  // Off and on texts go to 0 and 1; the inner DefineChoice call attaches none.
  SetValueText(0.0, offText);
  SetValueText(1.0, onText);
}

void IParam::DefineChoiceList(const char* newName, int32_t newDefault,
                              std::initializer_list<const char*> texts, int32_t newFlags,
                              const char* newGroupName) {
  SetTypeIfUnset(kTypeEnum);
  // The count of texts decides the range: three texts give 0 .. 2, and an empty list gets 0 .. 1
  // through the one-step widening.
  const double last = static_cast<double>(texts.size()) - 1.0;
  DefineNumber(newName, newDefault, 0.0, last, 1.0, "", newFlags | SnapToStep, newGroupName,
               ShapeLinear(), kUnitCustom, {});
  double choice = 0.0;
  for (const char* text : texts) {
    SetValueText(choice, text);
    choice += 1.0;
  }
}

void IParam::DefineFrequency(const char* newName, double newDefault, double newMin, double newMax,
                             double newStep, int32_t newFlags, const char* newGroupName) {
  DefineNumber(newName, newDefault, newMin, newMax, newStep, "Hz", newFlags, newGroupName,
               ShapeExp(), kUnitFrequency);
}

void IParam::DefineGain(const char* newName, double newDefault, double newMin, double newMax,
                        double newStep, int32_t newFlags, const char* newGroupName) {
  DefineNumber(newName, newDefault, newMin, newMax, newStep, "dB", newFlags, newGroupName,
               ShapeLinear(), kUnitDB);
}

void IParam::DefineSeconds(const char* newName, double newDefault, double newMin, double newMax,
                           double newStep, int32_t newFlags, const char* newGroupName) {
  DefineNumber(newName, newDefault, newMin, newMax, newStep, "Seconds", newFlags, newGroupName,
               ShapeLinear(), kUnitSeconds);
}

void IParam::DefineMilliseconds(const char* newName, double newDefault, double newMin,
                                double newMax, int32_t newFlags, const char* newGroupName) {
  DefineNumber(newName, newDefault, newMin, newMax, 1.0, "ms", newFlags, newGroupName,
               ShapeLinear(), kUnitMilliseconds);
}

void IParam::DefinePercent(const char* newName, double newDefault, double newMin, double newMax,
                           int32_t newFlags, const char* newGroupName) {
  DefineNumber(newName, newDefault, newMin, newMax, 1.0, "%", newFlags, newGroupName, ShapeLinear(),
               kUnitPercent);
}

void IParam::DefineDegrees(const char* newName, double newDefault, double newMin, double newMax,
                           int32_t newFlags, const char* newGroupName) {
  DefineNumber(newName, newDefault, newMin, newMax, 1.0, "degrees", newFlags, newGroupName,
               ShapeLinear(), kUnitDegrees);
}

void IParam::DefineNoteNames(const char* newName, int32_t newDefault, int32_t firstNote,
                             int32_t lastNote, int32_t newFlags, const char* newGroupName,
                             bool middleCIsC4) {
  static const char* const kNoteNames[12] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                             "F#", "G ", "G#", "A ", "A#", "B "};
  DefineChoice(newName, newDefault, lastNote - firstNote + 1, "", newFlags, newGroupName);
  for (int32_t note = firstNote; note <= lastNote; ++note) {
    // With middleCIsC4, note 60 gives 60 / 12 - 1 = 4 ("C 4"); otherwise it gives 3. The name
    // index is wrapped into 0..11, so a negative note still picks a name.
    const int32_t octave = note / 12 - (middleCIsC4 ? 1 : 2);
    char text[ValueText::kTextSize];
    std::snprintf(text, sizeof text, "%s%i", kNoteNames[(note % 12 + 12) % 12], octave);
    // Choice values count from 0 at firstNote, not from the MIDI number.
    SetValueText(note - firstNote, text);
  }
}

void IParam::DefineAsCopy(const IParam& source, const char* searchText, const char* replaceText,
                          const char* newGroupName) {
  SetTypeIfUnset(source.paramType);

  std::string copiedName = source.name;
  // Only the first occurrence is replaced; a null or empty searchText leaves the name as it is,
  // and a null replaceText deletes the found text.
  if (searchText != nullptr && searchText[0] != '\0') {
    const size_t found = copiedName.find(searchText);
    if (found != std::string::npos) {
      copiedName.replace(found, std::strlen(searchText), replaceText ? replaceText : "");
    }
  }
  const bool newGroup = newGroupName != nullptr && newGroupName[0] != '\0';
  const std::string copiedGroup = newGroup ? newGroupName : source.groupName;

  // Passes the source's plain range, step, flags and shape, so precision and widening are derived
  // again. A ChangePrecision or SetDisplayMapping made on the source is not carried over, and the
  // copy starts at the source's default, not its current value.
  DefineNumber(copiedName.c_str(), source.defaultValue, source.minValue, source.maxValue,
               source.step, source.unitLabel, source.flags, copiedGroup.c_str(), *source.shape,
               source.unitCode, source.displayCallback);
  // Appended after any value texts this parameter already had.
  for (const ValueText& entry : source.valueTexts) valueTexts.push_back(entry);
}

void IParam::SetValueText(double textValue, const char* text) {
  ValueText entry;
  entry.value = textValue;
  CopyText(entry.text, text);
  valueTexts.push_back(entry);
}

void IParam::SetDisplayMapping(DisplayMapMode mode, double low, double high, double floor) {
  displayMapMode = mode;
  displayMapLow = low;
  displayMapHigh = high;
  displayMapFloor = floor;
}

double IParam::ConstrainValue(double v) const {
  // Snapping counts multiples of the step from 0, not from the minimum.
  if ((flags & SnapToStep) != 0 && step != 0.0) v = std::round(v / step) * step;
  if (v < minValue) v = minValue;
  if (maxValue < v) v = maxValue;
  return v;
}

double IParam::NormalizeValue(double v) const {
  // The shape's result is clamped to 0..1 in case the shape maps outside it.
  const double normalized = shape->MapToNormalized(ConstrainValue(v), *this);
  if (normalized < 0.0) return 0.0;
  if (normalized > 1.0) return 1.0;
  return normalized;
}

double IParam::DenormalizeValue(double normalized) const {
  return ConstrainValue(shape->MapToValue(normalized, *this));
}

void IParam::StoreValue(double v) {
  // Exchange keeps as previous value exactly the value this store replaced.
  const double old = value.exchange(v);
  previousValue.exchange(old);
}

void IParam::SetFromNormalized(double normalized) {
  StoreValue(ConstrainValue(DenormalizeValue(normalized)));
}

void IParam::SetPlainValue(double v) {
  StoreValue(ConstrainValue(v));
}

void IParam::FormatParamDisplay(double v, bool isNormalized, std::string& out,
                                bool useValueTexts) const {
  // A normalized input is first turned into a constrained plain value, so the callback and the
  // value texts always see plain values.
  if (isNormalized) v = ConstrainValue(shape->MapToValue(v, *this));
  out.clear();
  if (displayCallback) {
    displayCallback(v, out);
    return;
  }
  // Entries match by exact equality, so only values that hit an entry exactly, as snapped choices
  // do, show a text; other values fall through to the number.
  if (useValueTexts) {
    const char* text = GetValueText(v);
    if (text[0] != '\0') {
      out.assign(text);
      if (out.size() > kMaxDisplayLength) out.resize(kMaxDisplayLength);
      return;
    }
  }
  FormatNumber(v, out);
  if (out.size() > kMaxDisplayLength) out.resize(kMaxDisplayLength);
}

void IParam::FormatNumber(double v, std::string& out) const {
  double x = (flags & ShowNegated) != 0 ? -v : v;
  // Negative zero compares equal to 0.0 and is replaced by positive zero.
  if (x == 0.0) x = 0.0; // never show "-0"

  // With no decimals, the value is rounded to the nearest integer and printed without ShowSign or
  // any display mapping.
  if (precision == 0) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, NearestInt32(x));
    out.assign(buffer, result.ptr);
    return;
  }
  // ShowSign skips the display mapping, so the unmapped value is printed with its sign.
  if ((flags & ShowSign) != 0 && x != 0.0) {
    out = FixedText(x, precision, true);
    return;
  }
  // Example: low -60, high 12, floor -59. An x of 0.5 shows 6; -0.5 shows -30; -1 gives -60, which
  // is at or below the floor, so the text is "-inf ".
  if (displayMapMode == kMapScaleWithFloor) {
    if (x > 0.0) {
      x *= std::fabs(displayMapHigh);
    } else {
      x *= std::fabs(displayMapLow);
      if (x <= displayMapFloor) {
        out = "-inf ";
        return;
      }
    }
  } else if (displayMapMode == kMapLinear) {
    // Treats x as a fraction: with low 20 and high 100, an x of 0.25 shows 40.
    x = displayMapLow + x * (displayMapHigh - displayMapLow);
  }
  out = FixedText(x, precision, false);
}

double IParam::ParseParamText(const char* text) const {
  if (text == nullptr) text = "";
  // A display text gives its value as it is, even outside the range.
  for (const ValueText& entry : valueTexts) {
    // Texts are compared exactly, case included, and the first matching entry wins.
    if (std::strcmp(entry.text, text) == 0) return entry.value;
  }
  // A bool or enum text that matches no entry parses as 0 rather than as a number.
  if (paramType == kTypeBool || paramType == kTypeEnum) return 0.0;

  double number = ParseKiloNumber(text);
  if ((flags & ShowNegated) != 0) number = -number;

  if (displayMapMode == kMapScaleWithFloor) {
    // The side is picked by the sign of the parsed number, as FormatNumber picks it by the sign of
    // x.
    const double scale = number > 0.0 ? std::fabs(displayMapHigh) : std::fabs(displayMapLow);
    // A zero or NaN scale gives 0 instead of being divided by.
    if (!(scale > 0.0)) return 0.0;
    number /= scale;
  } else if (displayMapMode == kMapLinear) {
    number = (number - displayMapLow) / (displayMapHigh - displayMapLow);
  }
  return ConstrainValue(number);
}

const char* IParam::GetValueText(double v) const {
  for (const ValueText& entry : valueTexts) {
    // Compares doubles exactly; the first entry with the value wins, so a later SetValueText
    // cannot replace an earlier text.
    if (entry.value == v) return entry.text;
  }
  return "";
}

const char* IParam::GetValueTextAt(int position, double* valueOut) const {
  const ValueText& entry = valueTexts[static_cast<size_t>(position)];
  if (valueOut != nullptr) *valueOut = entry.value;
  return entry.text;
}

bool IParam::FindValueForText(const char* text, double& valueOut) const {
  // Unlike ParseParamText, a null text or a text with no entry reports false and leaves valueOut
  // unchanged.
  if (text == nullptr) return false;
  for (const ValueText& entry : valueTexts) {
    if (std::strcmp(entry.text, text) == 0) {
      valueOut = entry.value;
      return true;
    }
  }
  return false;
}

void IParam::WriteParamJson(std::string& out, int id) const {
  AppendPiece(out, "{");
  AppendPiece(out, "\"id\":" + std::to_string(id) + ", ");
  AppendPiece(out, "\"name\":\"" + std::string(name) + "\", ");
  // The type key is written only for the four defined kinds; a parameter with type none leaves it
  // out.
  if (paramType >= kTypeBool && paramType <= kTypeFloat) {
    AppendPiece(out, "\"type\":\"" + std::string(ParamTypeText(paramType)) + "\", ");
  }
  // Range and default are printed with six decimals and a '.' whatever the locale, e.g. a max of 1
  // as 1.000000.
  AppendPiece(out, "\"min\":" + FixedText(minValue, 6, false) + ", ");
  AppendPiece(out, "\"max\":" + FixedText(maxValue, 6, false) + ", ");
  AppendPiece(out, "\"default\":" + FixedText(defaultValue, 6, false) + ", ");
  AppendPiece(out, "\"rate\":\"control\"");
  AppendPiece(out, "}");
}
