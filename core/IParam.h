#pragma once

#include "core/ParamShape.h"
#include "core/ValueText.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// One plug-in parameter: its kind, range, step, default, names, the shape that
// maps its plain value to the normalized 0..1 value of hosts and controls, and
// the display texts of single values.
//
// A parameter is defined once on the constructing thread; afterwards only the
// current and previous values change. Both are atomic doubles written by
// exchange, because hosts, the editor and the plug-in's own linking code set
// them from different threads. The value operations allocate nothing and take
// no lock: the VST 3 layer calls SetFromNormalized on the audio thread.
class IParam {
public:
  // Kind of parameter; the outermost Define operation decides.
  enum ParamType : int32_t {
    kTypeNone = 0,
    kTypeBool = 1,
    kTypeInt = 2,
    kTypeEnum = 3,
    kTypeFloat = 4
  };

  // Flag bits.
  enum Flag : int32_t {
    NotAutomatable = 1, // the host may not automate it
    SnapToStep = 2,     // values are rounded to multiples of the step
    ShowNegated = 4,    // the display shows, and parsing reads, the negated value
    ShowSign = 8        // non-zero values show a sign (when decimals are shown)
  };

  // Unit codes that hosts may use for their own display; nothing here reads them.
  enum UnitCode : int32_t {
    kUnitPercent = 0,
    kUnitSeconds = 1,
    kUnitMilliseconds = 2,
    kUnitDB = 4,
    kUnitDegrees = 8,
    kUnitFrequency = 12,
    kUnitCustom = 21
  };

  // Display mappings applied to a number before it is shown.
  enum DisplayMapMode : int32_t {
    kMapNone = 0,
    kMapScaleWithFloor = 1, // x * |high| above 0, x * |low| else; at or below floor "-inf "
    kMapLinear = 2          // low + x (high - low)
  };

  static constexpr int kTextSize = 32;            // name, unit label and group, with terminator
  static constexpr size_t kMaxDisplayLength = 32; // display texts are cut to this length
  static constexpr int kMaxPrecision = 6;         // decimals derived from the step

  // When set, it alone writes the display text of a plain value.
  using DisplayCallback = std::function<void(double, std::string&)>;

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;
  ~IParam();

  // Definition (once per parameter, before any other use).
  void DefineNumber(const char* name, double defaultValue, double minValue, double maxValue,
                    double step, const char* unitLabel = "", int32_t flags = 0,
                    const char* groupName = "", const Shape& shape = ShapeLinear(),
                    int32_t unitCode = kUnitCustom, DisplayCallback displayCallback = {});
  void DefineInteger(const char* name, int32_t defaultValue, int32_t minValue, int32_t maxValue,
                     const char* unitLabel = "", int32_t flags = 0, const char* groupName = "");
  // A choice of count values 0 .. count - 1. The texts are either none or
  // exactly count, attached to the values in order.
  void DefineChoice(const char* name, int32_t defaultValue, int32_t count,
                    const char* unitLabel = "", int32_t flags = 0, const char* groupName = "",
                    std::initializer_list<const char*> texts = {});
  void DefineBool(const char* name, bool defaultValue, const char* unitLabel, int32_t flags,
                  const char* groupName, const char* offText, const char* onText);
  void DefineChoiceList(const char* name, int32_t defaultValue,
                        std::initializer_list<const char*> texts, int32_t flags = 0,
                        const char* groupName = "");
  void DefineFrequency(const char* name, double defaultValue, double minValue, double maxValue,
                       double step, int32_t flags = 0, const char* groupName = "");
  void DefineGain(const char* name, double defaultValue, double minValue, double maxValue,
                  double step, int32_t flags = 0, const char* groupName = "");
  void DefineSeconds(const char* name, double defaultValue, double minValue, double maxValue,
                     double step, int32_t flags = 0, const char* groupName = "");
  void DefineMilliseconds(const char* name, double defaultValue, double minValue, double maxValue,
                          int32_t flags = 0, const char* groupName = "");
  void DefinePercent(const char* name, double defaultValue, double minValue, double maxValue,
                     int32_t flags = 0, const char* groupName = "");
  void DefineDegrees(const char* name, double defaultValue, double minValue, double maxValue,
                     int32_t flags = 0, const char* groupName = "");
  // A choice of the notes firstNote .. lastNote (MIDI numbers) shown as "C 4", "C#4" ...
  void DefineNoteNames(const char* name, int32_t defaultValue, int32_t firstNote, int32_t lastNote,
                       int32_t flags = 0, const char* groupName = "", bool middleCIsC4 = true);
  // Defines this parameter like source, with searchText in the name replaced by
  // replaceText and, when newGroupName is not empty, a new group.
  void DefineAsCopy(const IParam& source, const char* searchText, const char* replaceText,
                    const char* newGroupName);
  // Appends a display text; an earlier entry for the same value stays first.
  void SetValueText(double value, const char* text);
  // Replaces the display mapping (none by default).
  void SetDisplayMapping(DisplayMapMode mode, double low, double high, double floor);
  void ChangePrecision(int32_t decimals) { precision = decimals; }

  // Values.
  double ConstrainValue(double v) const;
  double NormalizeValue(double v) const;
  double DenormalizeValue(double normalized) const;
  void SetFromNormalized(double normalized);
  void SetPlainValue(double v);
  double Value() const { return value.load(); }
  double PreviousValue() const { return previousValue.load(); }

  // Texts.
  // Writes the display text of v (plain, or normalized when isNormalized) into out.
  void FormatParamDisplay(double v, bool isNormalized, std::string& out,
                          bool useValueTexts = true) const;
  // The plain value for a typed or host-supplied text.
  double ParseParamText(const char* text) const;
  // The text of the first entry whose value equals v exactly, else "".
  const char* GetValueText(double v) const;
  // The text (and, when asked, the value) of the entry at position; the caller
  // keeps 0 <= position < CountValueTexts().
  const char* GetValueTextAt(int position, double* valueOut = nullptr) const;
  int CountValueTexts() const { return static_cast<int>(valueTexts.size()); }
  bool FindValueForText(const char* text, double& valueOut) const;
  // Appends one JSON object describing the parameter, on one line.
  void WriteParamJson(std::string& out, int id) const;

  // Description.
  const char* GetParamName() const { return name; }
  const char* GetUnitLabel() const { return unitLabel; }
  const char* GetParamGroupName() const { return groupName; }
  void GetValueRange(double& minOut, double& maxOut) const {
    minOut = minValue;
    maxOut = maxValue;
  }
  ParamType Type() const { return paramType; }
  int32_t Unit() const { return unitCode; }
  int32_t Flags() const { return flags; }
  bool HasFlag(Flag flag) const { return (flags & flag) != 0; }
  double MinValue() const { return minValue; }
  double MaxValue() const { return maxValue; }
  double Step() const { return step; }
  double DefaultValue() const { return defaultValue; }
  int32_t Precision() const { return precision; }
  bool FilterFlag() const { return filterFlag; }
  const Shape& GetShape() const { return *shape; }

  // The text hosts and JSON know a type by: "bool", "int", "enum", "float"; "" for none.
  static const char* ParamTypeText(ParamType type);

private:
  void SetTypeIfUnset(ParamType type);
  void StoreValue(double v);
  void FormatNumber(double v, std::string& out) const;

  ParamType paramType = kTypeNone;
  int32_t unitCode = kUnitCustom;
  std::atomic<double> value{0.0};
  std::atomic<double> previousValue{0.0};
  double minValue = 0.0;
  double maxValue = 1.0;
  double step = 1.0;
  double defaultValue = 0.0;
  int32_t precision = 0;
  int32_t flags = 0;
  DisplayMapMode displayMapMode = kMapNone;
  double displayMapLow = 0.0;
  double displayMapHigh = 1.0;
  double displayMapFloor = -1.0;
  bool filterFlag = true;
  char name[kTextSize] = {};
  char unitLabel[kTextSize] = {};
  char groupName[kTextSize] = {};
  std::unique_ptr<Shape> shape;
  DisplayCallback displayCallback;
  std::vector<ValueText> valueTexts;

  static_assert(std::atomic<double>::is_always_lock_free,
                "parameter values are set on the audio thread");
};
