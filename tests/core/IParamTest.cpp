/*
 * Tests IParam, the parameter description, together with the free ParseKiloNumber reader. The
 * areas covered are definition helpers, range and step rules, mapping between plain and normalized
 * values through Shape objects, display formatting, text parsing, value texts and JSON output. The
 * Define helpers at the top build parameters with the same arguments as the plug-in's table, so
 * the expected numbers are those of real parameters. Display wraps FormatParamDisplay with fixed
 * defaults. Most tests run a table of cases through one loop and tag failures with the parameter
 * name and input.
 */
#include "core/IParam.h"
#include "core/ParseKiloNumber.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Parameters defined the way the plug-in's table defines them.
void DefineCrossover(IParam& p) {
  // The power-curve exponent of 4 makes the normalized value the fourth root of the linear
  // position. 200 Hz gives (190 / 21990)^0.25 ≈ 0.3049.
  p.DefineNumber("XOver1 Freq.", 200.0, 10.0, 22000.0, 1.0, "Hz", 0, "Processing",
                 ShapePowCurve(4.0), IParam::kUnitCustom);
}

void DefineGuiScale(IParam& p) {
  // Linear over 0.5 to 3, so the default 1.0 normalizes to (1 - 0.5) / 2.5 = 0.2. The step of 0.01
  // gives two decimals.
  p.DefineNumber("GUI Scale", 1.0, 0.5, 3.0, 0.01, "", IParam::NotAutomatable, "GUI", ShapeLinear(),
                 IParam::kUnitCustom);
}

void DefineDimVal(IParam& p) {
  // The step of 0.1 gives one decimal. The default -18 in -60..0 normalizes to 42 / 60 = 0.7.
  p.DefineNumber("Dim Val", -18.0, -60.0, 0.0, 0.1, "dB", 0, "Processing");
}

// onText lets one helper build both the On/Off mute and a bypass that shows "In". A count of 2
// gives the range 0 to 1.
void DefineOffOn(IParam& p, const char* onText = "On") {
  p.DefineChoice("LF Mute", 0, 2, "", IParam::SnapToStep, "Band LF");
  p.SetValueText(0, "Off");
  p.SetValueText(1, onText);
}

void DefineProcessingMode(IParam& p) {
  // Six names give the range 0 to 5. Normalized 0.5 is 2.5, which snaps to 3, "Mid/Sum".
  p.DefineChoice("Processing Mode", 0, 6, "", IParam::SnapToStep, "Processing",
                 {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff", "MultiChannel"});
}

void DefineFixedGuiScale(IParam& p) {
  // Flags are 0, but the choice definition still adds SnapToStep. Default index 2 is "100%", which
  // normalizes to 2 / 10 = 0.2.
  p.DefineChoice("Fixed GUI Scale", 2, 11, "", 0, "");
  const char* texts[] = {"50%",  "75%",  "100%", "125%", "150%", "175%",
                         "200%", "225%", "250%", "275%", "300%"};
  for (int i = 0; i < 11; ++i) p.SetValueText(i, texts[i]);
}

// Starts as "stale" so a case fails if FormatParamDisplay keeps or appends to earlier text instead
// of writing it fresh.
std::string Display(const IParam& p, double v, bool isNormalized = false,
                    bool useValueTexts = true) {
  std::string out = "stale";
  p.FormatParamDisplay(v, isNormalized, out, useValueTexts);
  return out;
}

// These are the values the getters return before any Define call: range 0 to 1, step 1, no type,
// and FilterFlag set.
TEST(IParamTest, FreshParameterHoldsConstructionValues) {
  IParam p;
  EXPECT_EQ(p.Type(), IParam::kTypeNone);
  EXPECT_EQ(p.Unit(), IParam::kUnitCustom);
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.PreviousValue(), 0.0);
  EXPECT_EQ(p.MinValue(), 0.0);
  EXPECT_EQ(p.MaxValue(), 1.0);
  EXPECT_EQ(p.Step(), 1.0);
  EXPECT_EQ(p.Precision(), 0);
  EXPECT_EQ(p.Flags(), 0);
  EXPECT_TRUE(p.FilterFlag());
  EXPECT_STREQ(p.GetParamName(), "");
  EXPECT_EQ(p.CountValueTexts(), 0);
  EXPECT_EQ(p.GetShape().GetDisplayCurve(), 0);
}

// Exponent 4 maps to display curve 6, and a step of 1.0 gives precision 0.
TEST(IParamTest, CrossoverDefinition) {
  IParam p;
  DefineCrossover(p);
  EXPECT_EQ(p.Type(), IParam::kTypeFloat);
  EXPECT_STREQ(p.GetParamName(), "XOver1 Freq.");
  EXPECT_STREQ(p.GetUnitLabel(), "Hz");
  EXPECT_STREQ(p.GetParamGroupName(), "Processing");
  double min = 0, max = 0;
  p.GetValueRange(min, max);
  EXPECT_EQ(min, 10.0);
  EXPECT_EQ(max, 22000.0);
  EXPECT_EQ(p.DefaultValue(), 200.0);
  EXPECT_EQ(p.Value(), 200.0);
  EXPECT_EQ(p.Precision(), 0);
  EXPECT_FALSE(p.HasFlag(IParam::SnapToStep));
  EXPECT_EQ(p.GetShape().GetDisplayCurve(), 6);
}

// GetValueTextAt looks up by index and writes that text's value through the optional pointer.
// GetValueText looks up by exact value, so 4.5, which has no text, gives an empty string.
TEST(IParamTest, ChoiceDefinition) {
  IParam p;
  DefineProcessingMode(p);
  EXPECT_EQ(p.Type(), IParam::kTypeEnum);
  EXPECT_EQ(p.MinValue(), 0.0);
  EXPECT_EQ(p.MaxValue(), 5.0);
  EXPECT_TRUE(p.HasFlag(IParam::SnapToStep));
  EXPECT_EQ(p.Unit(), IParam::kUnitCustom);
  ASSERT_EQ(p.CountValueTexts(), 6);
  double v = -1.0;
  EXPECT_STREQ(p.GetValueTextAt(3, &v), "Mid/Sum");
  EXPECT_EQ(v, 3.0);
  EXPECT_STREQ(p.GetValueTextAt(5), "MultiChannel");
  EXPECT_STREQ(p.GetValueText(4.0), "Side/Diff");
  EXPECT_STREQ(p.GetValueText(4.5), "");

  IParam noTexts;
  noTexts.DefineChoice("Filter Slope", 1, 2, "", 0, "Processing");
  EXPECT_EQ(noTexts.CountValueTexts(), 0);
  EXPECT_EQ(noTexts.Value(), 1.0);
  EXPECT_TRUE(noTexts.HasFlag(IParam::SnapToStep)); // added by the definition
}

// Each helper sets its own type. The bool, integer and list definitions all add SnapToStep, and
// DefineBool stores its off and on texts at 0 and 1.
TEST(IParamTest, OutermostDefinitionDecidesType) {
  IParam asBool, asInt, asChoice, asList, asNumber, asNotes;
  asBool.DefineBool("b", true, "", 0, "", "no", "yes");
  asInt.DefineInteger("i", 3, 0, 10);
  asChoice.DefineChoice("c", 0, 3);
  asList.DefineChoiceList("l", 1, {"a", "b", "c"});
  asNumber.DefineNumber("n", 0.5, 0.0, 1.0, 0.1);
  asNotes.DefineNoteNames("notes", 0, 60, 72);
  EXPECT_EQ(asBool.Type(), IParam::kTypeBool);
  EXPECT_EQ(asInt.Type(), IParam::kTypeInt);
  EXPECT_EQ(asChoice.Type(), IParam::kTypeEnum);
  EXPECT_EQ(asList.Type(), IParam::kTypeEnum);
  EXPECT_EQ(asNumber.Type(), IParam::kTypeFloat);
  EXPECT_EQ(asNotes.Type(), IParam::kTypeEnum);

  EXPECT_EQ(asBool.Value(), 1.0);
  EXPECT_TRUE(asBool.HasFlag(IParam::SnapToStep));
  EXPECT_STREQ(asBool.GetValueText(0), "no");
  EXPECT_STREQ(asBool.GetValueText(1), "yes");
  EXPECT_TRUE(asInt.HasFlag(IParam::SnapToStep));
  EXPECT_EQ(asInt.MaxValue(), 10.0);

  EXPECT_EQ(asList.MaxValue(), 2.0);
  EXPECT_EQ(asList.Value(), 1.0);
  EXPECT_TRUE(asList.HasFlag(IParam::SnapToStep));
  EXPECT_STREQ(asList.GetValueText(2), "c");
}

// When max is not at least one step above min, the maximum becomes min plus one step. A one-item
// choice gets 0 to 1, min 5 with max 3 and step 2 gets max 7, and an empty list gets max 1.
TEST(IParamTest, RangeNarrowerThanOneStepIsWidened) {
  IParam single;
  single.DefineChoice("Only", 0, 1);
  EXPECT_EQ(single.MinValue(), 0.0);
  EXPECT_EQ(single.MaxValue(), 1.0);

  IParam inverted;
  inverted.DefineNumber("x", 5.0, 5.0, 3.0, 2.0);
  EXPECT_EQ(inverted.MaxValue(), 7.0);

  IParam emptyList;
  emptyList.DefineChoiceList("none", 0, {});
  EXPECT_EQ(emptyList.MaxValue(), 1.0);
}

// Precision is the number of decimals the step needs, capped at 6. 0.25 needs 2 and 0.3 needs 1,
// while 1/3 and 1e-12 take the cap.
TEST(IParamTest, PrecisionFollowsStep) {
  struct Case {
    double step;
    int precision;
  };
  const Case cases[] = {{1.0, 0},   {2.0, 0},  {0.5, 1},       {0.1, 1}, {0.01, 2}, {0.25, 2},
                        {0.001, 3}, {1e-7, 6}, {1.0 / 3.0, 6}, {0.3, 1}, {1e-12, 6}};
  for (const Case& c : cases) {
    IParam p;
    p.DefineNumber("p", 0.0, 0.0, 10.0, c.step);
    EXPECT_EQ(p.Precision(), c.precision) << "step " << c.step;
  }
}

// Mode rounds halves away from zero: 1.5 goes to 2 and 2.5 to 3. Offset snaps first and clamps
// afterwards: 0.2 snaps to 0 and is clamped to 0.5, and 4.6 snaps to 5 and is clamped to 4.5.
// Crossover has no SnapToStep, so 1234.567 is kept.
TEST(IParamTest, ConstrainValue) {
  IParam mode, crossover, offset;
  DefineProcessingMode(mode);
  DefineCrossover(crossover);
  // Snapping counts multiples of the step from 0, not from the minimum.
  offset.DefineNumber("offset", 1.5, 0.5, 4.5, 1.0, "", IParam::SnapToStep);

  struct Case {
    const IParam* param;
    double in;
    double out;
  };
  const Case cases[] = {
      {&mode, 1.4, 1.0},       {&mode, 2.5, 3.0},
      {&mode, 1.5, 2.0},       {&mode, -3.0, 0.0},
      {&mode, 9.0, 5.0},       {&crossover, 1234.567, 1234.567},
      {&crossover, 5.0, 10.0}, {&crossover, 99999.0, 22000.0},
      {&offset, 1.4, 1.0},     {&offset, 0.2, 0.5},
      {&offset, 4.6, 4.5},     {&offset, 3.5, 4.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.param->ConstrainValue(c.in), c.out) << c.param->GetParamName() << " at " << c.in;
  }
  EXPECT_EQ(offset.Value(), 2.0); // its default 1.5 was snapped to 2
}

TEST(IParamTest, NormalizeAndDenormalize) {
  IParam crossover, guiScale, dim, mode, fixedScale;
  DefineCrossover(crossover);
  DefineGuiScale(guiScale);
  DefineDimVal(dim);
  DefineProcessingMode(mode);
  DefineFixedGuiScale(fixedScale);

  // With exponent 4, normalized = ((v - min) / (max - min))^(1/4). For 1000 Hz that is (990 /
  // 21990)^0.25.
  EXPECT_DOUBLE_EQ(crossover.NormalizeValue(1000.0), std::pow(990.0 / 21990.0, 0.25));
  const double defaults[][2] = {
      {200.0, 0.3049}, {700.0, 0.4209}, {2500.0, 0.5801}, {8000.0, 0.7764}};
  for (const auto& d : defaults) EXPECT_NEAR(crossover.NormalizeValue(d[0]), d[1], 5e-5);
  // Plain values outside the range are clamped first, so 1 Hz gives 0 and 50000 Hz gives 1.
  // DenormalizeValue clamps its input as well, so 1.5 gives 22000.
  EXPECT_EQ(crossover.NormalizeValue(1.0), 0.0);
  EXPECT_EQ(crossover.NormalizeValue(50000.0), 1.0);
  EXPECT_NEAR(crossover.DenormalizeValue(crossover.NormalizeValue(1234.5)), 1234.5, 1e-9);
  EXPECT_EQ(crossover.DenormalizeValue(1.5), 22000.0);

  EXPECT_DOUBLE_EQ(guiScale.NormalizeValue(guiScale.DefaultValue()), 0.2);
  EXPECT_DOUBLE_EQ(dim.NormalizeValue(dim.DefaultValue()), 0.7);
  EXPECT_DOUBLE_EQ(mode.NormalizeValue(3.0), 0.6);
  EXPECT_DOUBLE_EQ(mode.NormalizeValue(2.6), 0.6); // snapped to 3 first
  EXPECT_DOUBLE_EQ(fixedScale.NormalizeValue(fixedScale.DefaultValue()), 0.2);
  EXPECT_EQ(mode.DenormalizeValue(0.5), 3.0); // 2.5 snaps away from zero
  // 0.27 × 5 = 1.35, which rounds to 1.
  EXPECT_EQ(mode.DenormalizeValue(0.27), 1.0);
}

// Each case is checked in both directions, MapToValue and MapToNormalized. Linear: -10 + 0.25 × 40
// = 0. Power 2: 0.5² × 100 = 25. Exponential: 20 × 1000^0.5, which equals sqrt(20 × 20000). With a
// minimum of 0 the exponential shape uses 1e-8 in its place, so the midpoint of 0..100 is
// sqrt(1e-8 × 100) = 0.001.
TEST(IParamTest, ShapeMappings) {
  IParam linear, pow2, expo, expFromZero;
  linear.DefineNumber("lin", 0.0, -10.0, 30.0, 0.1);
  pow2.DefineNumber("pow", 0.0, 0.0, 100.0, 0.1, "", 0, "", ShapePowCurve(2.0));
  expo.DefineFrequency("exp", 1000.0, 20.0, 20000.0, 1.0);
  expFromZero.DefineFrequency("exp0", 1.0, 0.0, 100.0, 1.0);

  struct Case {
    const IParam* param;
    double normalized;
    double plain;
  };
  const Case cases[] = {
      {&linear, 0.0, -10.0},
      {&linear, 0.25, 0.0},
      {&linear, 1.0, 30.0},
      {&pow2, 0.5, 25.0},
      {&pow2, 0.1, 1.0},
      {&expo, 0.0, 20.0},
      {&expo, 0.5, std::sqrt(20.0 * 20000.0)},
      {&expo, 1.0, 20000.0},
      {&expFromZero, 0.5, std::sqrt(1e-8 * 100.0)},
  };
  for (const Case& c : cases) {
    const Shape& shape = c.param->GetShape();
    EXPECT_NEAR(shape.MapToValue(c.normalized, *c.param), c.plain, 1e-9 * (1 + std::fabs(c.plain)))
        << c.param->GetParamName() << " at " << c.normalized;
    EXPECT_NEAR(shape.MapToNormalized(c.plain, *c.param), c.normalized, 1e-12)
        << c.param->GetParamName() << " at " << c.plain;
  }

  // The exponential shape keeps log(min) as its offset and log(max / min) as its scale: log 20 and
  // log(20000 / 20) = log 1000.
  const auto& exp = dynamic_cast<const ShapeExp&>(expo.GetShape());
  EXPECT_DOUBLE_EQ(exp.LogOffset(), std::log(20.0));
  EXPECT_DOUBLE_EQ(exp.LogScale(), std::log(1000.0));
}

TEST(IParamTest, ShapeDisplayCurves) {
  const double exponents[][2] = {{4.0, 6}, {2.6, 6},  {2.5, 4}, {2.0, 4}, {1.5, 0},
                                 {1.0, 0}, {0.66, 3}, {0.5, 3}, {0.4, 3}, {0.3, 5}};
  for (const auto& e : exponents) {
    EXPECT_EQ(ShapePowCurve(e[0]).GetDisplayCurve(), static_cast<int>(e[1])) << e[0];
  }
  EXPECT_EQ(ShapeLinear().GetDisplayCurve(), 0);
  EXPECT_EQ(ShapeExp().GetDisplayCurve(), 1);
}

// The parameter stores and prepares its own clone of the shape. The caller's ShapeExp keeps scale
// and offset at 1, while the clone maps 100 Hz in 10..1000 to log 10 / log 100 = 0.5.
TEST(IParamTest, DefinitionClonesTheShape) {
  ShapeExp callersShape;
  ShapePowCurve callersCurve(3.0);
  IParam p, q;
  p.DefineNumber("f", 100.0, 10.0, 1000.0, 1.0, "Hz", 0, "", callersShape);
  q.DefineNumber("g", 100.0, 10.0, 1000.0, 1.0, "Hz", 0, "", callersCurve);
  // The caller's shape is not prepared for the parameter's range; the copy is.
  EXPECT_EQ(callersShape.LogScale(), 1.0);
  EXPECT_EQ(callersShape.LogOffset(), 1.0);
  EXPECT_NEAR(p.NormalizeValue(100.0), 0.5, 1e-12);
  EXPECT_NE(&q.GetShape(), &callersCurve);
  EXPECT_EQ(dynamic_cast<const ShapePowCurve&>(q.GetShape()).Exponent(), 3.0);

  std::unique_ptr<Shape> clone = callersCurve.Clone();
  EXPECT_EQ(dynamic_cast<const ShapePowCurve&>(*clone).Exponent(), 3.0);
}

TEST(IParamTest, SettingKeepsPreviousValueAndConstrains) {
  IParam mode, crossover;
  DefineProcessingMode(mode);
  DefineCrossover(crossover);

  mode.SetPlainValue(1.4);
  EXPECT_EQ(mode.Value(), 1.0);
  EXPECT_EQ(mode.PreviousValue(), 0.0);
  mode.SetFromNormalized(0.5);
  EXPECT_EQ(mode.Value(), 3.0);
  EXPECT_EQ(mode.PreviousValue(), 1.0);
  mode.SetFromNormalized(-2.0);
  EXPECT_EQ(mode.Value(), 0.0);
  EXPECT_EQ(mode.PreviousValue(), 3.0);

  crossover.SetPlainValue(1234.567);
  EXPECT_EQ(crossover.Value(), 1234.567); // no snapping without the flag
  EXPECT_EQ(crossover.PreviousValue(), 200.0);
  crossover.SetFromNormalized(1.0);
  EXPECT_EQ(crossover.Value(), 22000.0);
  crossover.SetPlainValue(-1.0);
  EXPECT_EQ(crossover.Value(), 10.0);

  // A second definition keeps the value it replaces as previous value.
  crossover.DefineNumber("again", 300.0, 10.0, 22000.0, 1.0);
  EXPECT_EQ(crossover.Value(), 300.0);
  EXPECT_EQ(crossover.PreviousValue(), 10.0);
}

// Precision 0 shows 1234.5 as 1235. A rounded -0.4 shows as "0" with no minus sign, yet -0.001 at
// two decimals keeps its "-0.00". An empty value text falls back to the number. The last case has
// 34 digits before the cut.
TEST(IParamTest, FormatParamDisplay) {
  IParam crossover, guiScale, dim, volume, offOn, bypass, mode, fixedScale, signedInt, fine,
      emptyText, big;
  DefineCrossover(crossover);
  DefineGuiScale(guiScale);
  DefineDimVal(dim);
  volume.DefineNumber("Output Volume", 0.0, -24.0, 24.0, 0.5, "dB", 0, "Processing");
  DefineOffOn(offOn);
  DefineOffOn(bypass, "In");
  DefineProcessingMode(mode);
  DefineFixedGuiScale(fixedScale);
  signedInt.DefineNumber("signed", 0.0, -10.0, 10.0, 1.0);
  fine.DefineNumber("fine", 0.0, -1.0, 1.0, 0.01);
  emptyText.DefineChoice("emptyText", 0, 3, "", 0, "", {"zero", "", "two"});
  big.DefineNumber("big", 0.0, -1e40, 1e40, 0.01);

  struct Case {
    const IParam* param;
    double v;
    bool isNormalized;
    bool useValueTexts;
    const char* expected;
  };
  const Case cases[] = {
      {&guiScale, 1.0, false, true, "1.00"},
      {&guiScale, 0.0, true, true, "0.50"},
      {&crossover, 1234.5, false, true, "1235"},
      {&crossover, 1234.567, false, true, "1235"},
      {&crossover, 200.0, false, true, "200"},
      {&crossover, 1.0, true, true, "22000"},
      {&crossover, 0.0, true, true, "10"},
      {&signedInt, -2.5, false, true, "-3"},
      {&signedInt, -0.4, false, true, "0"},
      {&fine, -0.0, false, true, "0.00"},
      {&fine, -0.001, false, true, "-0.00"},
      {&fine, 0.125, false, true, "0.12"},
      {&dim, -18.0, false, true, "-18.0"},
      {&volume, 0.0, false, true, "0.0"},
      {&offOn, 1.0, false, true, "On"},
      {&offOn, 1.0, false, false, "1"},
      {&offOn, 0.5, false, true, "1"}, // no text for 0.5: the number, rounded
      {&bypass, 1.0, false, true, "In"},
      {&mode, 0.5, true, true, "Mid/Sum"},
      {&mode, 0.2, true, true, "Left"},
      {&fixedScale, 2.0, false, true, "100%"},
      {&emptyText, 1.0, false, true, "1"},
      {&emptyText, 2.0, false, true, "two"},
      {&big, std::ldexp(1.0, 110), false, true, "12980742146337069071326240823050"}, // cut to 32
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Display(*c.param, c.v, c.isNormalized, c.useValueTexts), c.expected)
        << c.param->GetParamName() << " at " << c.v;
  }
}

// ShowNegated flips the shown sign. ShowSign adds '+' only to positive values of parameters with
// decimals. kMapScaleWithFloor(-60, 12, -59) multiplies positive values by 12 and negative ones by
// 60, so -1 becomes -60. That is below the floor of -59, so it shows as "-inf ". kMapLinear(100,
// 200) shows 0.25 as 125.
TEST(IParamTest, FormatWithNegationSignAndMapping) {
  IParam negated, withSign, signedInt, scaled, linearMap, mappedWithSign;
  negated.DefineNumber("neg", 0.0, -10.0, 10.0, 0.1, "", IParam::ShowNegated);
  withSign.DefineNumber("sign", 0.0, -10.0, 10.0, 0.1, "", IParam::ShowSign);
  signedInt.DefineNumber("signInt", 0.0, -10.0, 10.0, 1.0, "", IParam::ShowSign);
  scaled.DefineNumber("scaled", 0.0, -1.0, 1.0, 0.1);
  scaled.SetDisplayMapping(IParam::kMapScaleWithFloor, -60.0, 12.0, -59.0);
  linearMap.DefineNumber("linearMap", 0.0, 0.0, 1.0, 0.01);
  linearMap.SetDisplayMapping(IParam::kMapLinear, 100.0, 200.0, -1.0);
  mappedWithSign.DefineNumber("mappedSign", 0.0, -1.0, 1.0, 0.1, "", IParam::ShowSign);
  mappedWithSign.SetDisplayMapping(IParam::kMapLinear, 100.0, 200.0, -1.0);

  struct Case {
    const IParam* param;
    double v;
    const char* expected;
  };
  const Case cases[] = {
      {&negated, 3.5, "-3.5"},         {&negated, -3.5, "3.5"},
      {&negated, 0.0, "0.0"},          {&withSign, 3.5, "+3.5"},
      {&withSign, -3.5, "-3.5"},       {&withSign, 0.0, "0.0"},
      {&withSign, -0.0, "0.0"},        {&signedInt, 4.0, "4"}, // no sign without decimals
      {&scaled, 0.5, "6.0"},           {&scaled, -0.5, "-30.0"},
      {&scaled, 0.0, "0.0"},           {&scaled, -1.0, "-inf "},
      {&linearMap, 0.25, "125.00"},    {&mappedWithSign, 0.5, "+0.5"}, // sign path skips mapping
      {&mappedWithSign, 0.0, "100.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Display(*c.param, c.v), c.expected) << c.param->GetParamName() << " at " << c.v;
  }
}

// The callback's text is the whole result. It is not cut to the name length, value texts are
// skipped, and normalized input is denormalized before the callback sees it.
TEST(IParamTest, DisplayCallbackAloneWritesTheText) {
  IParam p;
  const std::string longText(40, 'x');
  p.DefineNumber("cb", 0.0, 0.0, 10.0, 1.0, "", 0, "", ShapeLinear(), IParam::kUnitCustom,
                 [&longText](double v, std::string& out) {
                   out += (v == 5.0 ? longText : std::string("other"));
                 });
  p.SetValueText(5.0, "five");
  EXPECT_EQ(Display(p, 5.0), longText);       // not cut, value texts not consulted
  EXPECT_EQ(Display(p, 0.5, true), longText); // normalized 0.5 is 5
  EXPECT_EQ(Display(p, 3.0), "other");
}

// Choices and bools accept only an exact value text and give 0 for anything else, digits included.
// Numbers are read with kilo suffixes, the display mapping and negation are undone, and the result
// is then constrained and snapped. Text holding no number reads as 0 before constraining, so
// crossover returns its minimum 10 while volume returns 0.
TEST(IParamTest, ParseParamText) {
  IParam crossover, volume, offOn, bypass, fixedScale, flag, integer, negated, scaled, scaledNoLow,
      linearMap, outside;
  DefineCrossover(crossover);
  volume.DefineNumber("Output Volume", 0.0, -24.0, 24.0, 0.5, "dB");
  DefineOffOn(offOn);
  DefineOffOn(bypass, "In");
  DefineFixedGuiScale(fixedScale);
  flag.DefineBool("flag", false, "", 0, "", "Off", "On");
  integer.DefineInteger("int", 0, -5, 5);
  negated.DefineNumber("neg", 0.0, -10.0, 10.0, 0.1, "", IParam::ShowNegated);
  scaled.DefineNumber("scaled", 0.0, -1.0, 1.0, 0.1);
  scaled.SetDisplayMapping(IParam::kMapScaleWithFloor, -60.0, 12.0, -59.0);
  scaledNoLow.DefineNumber("scaledNoLow", 0.7, 0.5, 1.0, 0.1);
  scaledNoLow.SetDisplayMapping(IParam::kMapScaleWithFloor, 0.0, 12.0, -59.0);
  linearMap.DefineNumber("linearMap", 0.0, 0.0, 1.0, 0.01);
  linearMap.SetDisplayMapping(IParam::kMapLinear, 100.0, 200.0, -1.0);
  DefineCrossover(outside);
  outside.SetValueText(99.0, "low");
  outside.SetValueText(50000.0, "above");

  struct Case {
    const IParam* param;
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {&offOn, "On", 1.0},
      {&offOn, "Off", 0.0},
      {&offOn, "maybe", 0.0},
      {&offOn, "on", 0.0}, // case-sensitive
      {&offOn, "1", 0.0},  // a choice reads no numbers
      {&bypass, "In", 1.0},
      {&fixedScale, "100%", 2.0},
      {&fixedScale, "300%", 10.0},
      {&flag, "maybe", 0.0},
      {&flag, "On", 1.0},
      {&crossover, "1.5k", 1500.0},
      {&crossover, "2.5k", 2500.0},
      {&crossover, "1k5", 1500.0},
      {&crossover, "1K5k", 1000.0},
      {&crossover, "2K", 2000.0},
      {&crossover, " 440 Hz", 440.0},
      {&crossover, "1234.567", 1234.567},
      {&crossover, "abc", 10.0},
      {&crossover, "", 10.0},
      {&crossover, "99999", 22000.0},
      {&crossover, "1e3", 1000.0},
      // Only plain decimal numbers are read: the words for infinity and
      // not-a-number hold no number, and a hexadecimal text is its leading 0.
      {&crossover, "nan", 10.0},
      {&crossover, "inf", 10.0},
      {&crossover, "-inf", 10.0},
      {&crossover, "infinity", 10.0},
      {&crossover, "0x200", 10.0},
      {&crossover, "1e400", 22000.0}, // too large for a double: the range's maximum
      {&crossover, "-1e400", 10.0},
      {&crossover, "  12abc", 12.0},
      {&volume, "nan", 0.0},
      {&volume, "0x10", 0.0},
      {&volume, "INF", 0.0},
      {&outside, "above", 50000.0}, // a matching text is returned unconstrained
      {&outside, "low", 99.0},
      {&integer, "3.6", 4.0},
      {&integer, "-2.5", -3.0},
      {&negated, "3", -3.0},
      {&scaled, "6", 0.5},
      {&scaled, "-30", -0.5},
      {&scaledNoLow, "-5", 0.0}, // no scale for negative numbers: 0, not constrained to 0.5
      {&linearMap, "125", 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.param->ParseParamText(c.text), c.expected)
        << c.param->GetParamName() << " reading \"" << c.text << "\"";
  }
}

// Reads a leading decimal number with an optional sign, fraction and exponent. A 'k' or 'K'
// multiplies by 1000, and digits after it act as the fraction, so "1k5" is 1500. An exponent
// marker with no digits is dropped ("1e" is 1), and a comma ends the number. nan, hex and empty
// text give 0, while overflow gives ±HUGE_VAL.
TEST(IParamTest, ParseKiloNumber) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"2.5k", 2500.0},
      {"1k5", 1500.0},
      {"1K5k", 1000.0},
      {"3K", 3000.0},
      {"", 0.0},
      {"k", 0.0},
      {"  -2e3", -2000.0},
      {"+1.5", 1.5},
      {"12abc", 12.0},
      {"-.5k", -500.0},
      {"1,5", 1.0},
      {"nan", 0.0},
      {"-nan", 0.0},
      {"0x1p4", 0.0},
      {"1e", 1.0},
      {"2e+", 2.0},
      {"3e-1x", 0.3},
      {".", 0.0},
      {"-.", 0.0},
      {"+.5e1", 5.0},
      {"1.5e400", HUGE_VAL},
      {"-1e999k", -HUGE_VAL},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKiloNumber(c.text), c.expected) << c.text;
}

// Hosts may switch the process to a locale with a decimal comma; display and
// parsing keep the '.' that hosts and presets exchange.
TEST(IParamTest, DecimalPointIgnoresProcessLocale) {
  // The comma locale stays in force until the end of the test, so every result below is produced
  // under it.
  CommaLocale comma;
  if (!comma.Available()) GTEST_SKIP() << "no locale with a decimal comma can be made here";

  IParam dim;
  DefineDimVal(dim);
  const std::string shown = Display(dim, -18.5);
  const double parsed = dim.ParseParamText("-12.5");
  const double kilo = ParseKiloNumber("1.5k");
  std::string json;
  dim.WriteParamJson(json, 21);

  EXPECT_EQ(shown, "-18.5") << "with a decimal comma";
  EXPECT_EQ(parsed, -12.5) << "with a decimal comma";
  EXPECT_EQ(kilo, 1500.0) << "with a decimal comma";
  // The minimum must be written with a '.', in the same six-decimal form that WriteParamJson
  // checks.
  EXPECT_NE(json.find("\"min\":-60.000000"), std::string::npos) << json;
}

// Name, unit label, group and value text each keep only their first 31 characters.
TEST(IParamTest, NamesAreCutTo31Characters) {
  IParam p;
  const std::string longName(40, 'n');
  p.DefineNumber(longName.c_str(), 0.0, 0.0, 1.0, 0.1, std::string(40, 'u').c_str(), 0,
                 std::string(40, 'g').c_str());
  p.SetValueText(0.0, std::string(40, 't').c_str());
  EXPECT_EQ(std::string(p.GetParamName()), std::string(31, 'n'));
  EXPECT_EQ(std::string(p.GetUnitLabel()), std::string(31, 'u'));
  EXPECT_EQ(std::string(p.GetParamGroupName()), std::string(31, 'g'));
  EXPECT_EQ(std::string(p.GetValueText(0.0)), std::string(31, 't'));
}

// A second text for a value that already has one is added, not swapped in. So the count is 3, the
// lookup and the display find the first text "A", and FindValueForText still finds "B" at 0.
// FindValueForText is case-sensitive and leaves v unchanged when nothing matches.
TEST(IParamTest, ValueTextLookups) {
  IParam p;
  p.DefineChoice("dup", 0, 3);
  p.SetValueText(0, "A");
  p.SetValueText(0, "B"); // does not replace "A"
  p.SetValueText(2, "C");
  EXPECT_EQ(p.CountValueTexts(), 3);
  EXPECT_STREQ(p.GetValueText(0), "A");
  EXPECT_EQ(Display(p, 0), "A");

  double v = -1.0;
  EXPECT_TRUE(p.FindValueForText("B", v));
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(p.FindValueForText("C", v));
  EXPECT_EQ(v, 2.0);
  v = -1.0;
  EXPECT_FALSE(p.FindValueForText("c", v));
  EXPECT_EQ(v, -1.0);
}

// The flag decides the octave naming: with true, note 60 is "C 4"; with false, 58 is "A#2", so 60
// is "C 3". The range is the note count minus one, 60..72 giving max 12. Natural notes are padded
// with a blank.
TEST(IParamTest, NoteNames) {
  IParam c4, c3;
  c4.DefineNoteNames("Note", 0, 60, 72, 0, "Keys", true);
  c3.DefineNoteNames("Note", 0, 58, 61, 0, "Keys", false);
  EXPECT_EQ(c4.MaxValue(), 12.0);
  EXPECT_TRUE(c4.HasFlag(IParam::SnapToStep));
  const std::vector<std::pair<double, const char*>> expected4 = {
      {0, "C 4"}, {1, "C#4"}, {4, "E 4"}, {11, "B 4"}, {12, "C 5"}};
  for (const auto& [value, text] : expected4) EXPECT_STREQ(c4.GetValueText(value), text);
  const std::vector<std::pair<double, const char*>> expected3 = {
      {0, "A#2"}, {1, "B 2"}, {2, "C 3"}, {3, "C#3"}};
  for (const auto& [value, text] : expected3) EXPECT_STREQ(c3.GetValueText(value), text);
  EXPECT_EQ(c3.CountValueTexts(), 4);
}

// The search text in the name is replaced, and an empty group keeps the source's group. The copy
// starts at the source's default, not its current value, and keeps the range, shape, flags and
// value texts. An empty search text leaves the name unchanged.
TEST(IParamTest, DefineAsCopy) {
  IParam source, copy, choiceSource, choiceCopy;
  DefineCrossover(source);
  source.SetPlainValue(900.0);
  copy.DefineAsCopy(source, "1", "2", "");
  EXPECT_STREQ(copy.GetParamName(), "XOver2 Freq.");
  EXPECT_STREQ(copy.GetParamGroupName(), "Processing");
  EXPECT_STREQ(copy.GetUnitLabel(), "Hz");
  EXPECT_EQ(copy.Type(), IParam::kTypeFloat);
  EXPECT_EQ(copy.Value(), 200.0); // the default, not the source's current value
  EXPECT_EQ(copy.MaxValue(), 22000.0);
  EXPECT_DOUBLE_EQ(copy.NormalizeValue(1000.0), source.NormalizeValue(1000.0));

  DefineOffOn(choiceSource);
  choiceCopy.DefineAsCopy(choiceSource, "LF", "HF", "Band HF");
  EXPECT_STREQ(choiceCopy.GetParamName(), "HF Mute");
  EXPECT_STREQ(choiceCopy.GetParamGroupName(), "Band HF");
  EXPECT_EQ(choiceCopy.Type(), IParam::kTypeEnum);
  EXPECT_TRUE(choiceCopy.HasFlag(IParam::SnapToStep));
  EXPECT_EQ(choiceCopy.CountValueTexts(), 2);
  EXPECT_EQ(Display(choiceCopy, 1.0), "On");

  IParam unchanged;
  unchanged.DefineAsCopy(choiceSource, "", "X", "");
  EXPECT_STREQ(unchanged.GetParamName(), "LF Mute");
}

// DefineFrequency also picks the exponential shape (curve 1), while the others stay linear.
// Milliseconds, percent and degrees get step 1 when none is given.
TEST(IParamTest, UnitHelpers) {
  IParam hz, db, sec, ms, pct, deg;
  hz.DefineFrequency("hz", 1000.0, 20.0, 20000.0, 1.0);
  db.DefineGain("db", 0.0, -12.0, 12.0, 0.5);
  sec.DefineSeconds("sec", 1.0, 0.0, 10.0, 0.1);
  ms.DefineMilliseconds("ms", 10.0, 0.0, 500.0);
  pct.DefinePercent("pct", 50.0, 0.0, 100.0);
  deg.DefineDegrees("deg", 0.0, -180.0, 180.0);
  struct Case {
    const IParam* param;
    const char* label;
    int unit;
    double step;
    int curve;
  };
  const Case cases[] = {
      {&hz, "Hz", IParam::kUnitFrequency, 1.0, 1},
      {&db, "dB", IParam::kUnitDB, 0.5, 0},
      {&sec, "Seconds", IParam::kUnitSeconds, 0.1, 0},
      {&ms, "ms", IParam::kUnitMilliseconds, 1.0, 0},
      {&pct, "%", IParam::kUnitPercent, 1.0, 0},
      {&deg, "degrees", IParam::kUnitDegrees, 1.0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.param->GetUnitLabel(), c.label);
    EXPECT_EQ(c.param->Unit(), c.unit) << c.label;
    EXPECT_EQ(c.param->Step(), c.step) << c.label;
    EXPECT_EQ(c.param->GetShape().GetDisplayCurve(), c.curve) << c.label;
    EXPECT_EQ(c.param->Type(), IParam::kTypeFloat) << c.label;
  }
}

// The set precision replaces the one derived from the step, so 1234.567 now shows two decimals.
TEST(IParamTest, ChangePrecision) {
  IParam crossover;
  DefineCrossover(crossover);
  crossover.ChangePrecision(2);
  EXPECT_EQ(crossover.Precision(), 2);
  EXPECT_EQ(Display(crossover, 1234.567), "1234.57");
}

// Fields are separated by ", " and numbers written with six decimals. The text is appended to out,
// keeping its "[". A fresh parameter of type none writes no "type" field.
TEST(IParamTest, WriteParamJson) {
  IParam crossover, fresh, mode;
  DefineCrossover(crossover);
  DefineProcessingMode(mode);
  std::string out = "[";
  crossover.WriteParamJson(out, 4);
  EXPECT_EQ(out, "[{\"id\":4, \"name\":\"XOver1 Freq.\", \"type\":\"float\", \"min\":10.000000, "
                 "\"max\":22000.000000, \"default\":200.000000, \"rate\":\"control\"}");

  std::string modeJson;
  mode.WriteParamJson(modeJson, 3);
  EXPECT_NE(modeJson.find("\"type\":\"enum\", \"min\":0.000000, \"max\":5.000000"),
            std::string::npos)
      << modeJson;

  std::string freshJson;
  fresh.WriteParamJson(freshJson, -1);
  EXPECT_EQ(freshJson, "{\"id\":-1, \"name\":\"\", \"min\":0.000000, \"max\":1.000000, "
                       "\"default\":0.000000, \"rate\":\"control\"}");
}

} // namespace
