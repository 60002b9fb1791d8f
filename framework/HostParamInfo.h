#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IEditorDelegate;
class IParam;

// How a host sees one parameter, for the interfaces that describe every
// parameter up front (LV2 control ports, CLAP parameter info): whether it can
// be automated, its plain range and default, its steps and the display texts
// of a list, its unit and taper, and a symbol that names it in files. Every
// such interface layer takes these descriptions from here, so that they all
// show the same parameters alike.
struct HostParamInfo {
  enum class Unit { None, Hertz, Decibel };

  int index = -1;
  std::string name;
  // Lower-case letters, digits and underscores, not starting with a digit;
  // unique among the plug-in's parameters (see DescribeHostParams).
  std::string symbol;
  std::string unitLabel;
  std::string group;
  Unit unit = Unit::None;
  // Hosts may record and play back its changes; the others (editor settings)
  // are kept in the plug-in's state only.
  bool automatable = true;
  double minValue = 0.0;
  double maxValue = 1.0;
  double defaultValue = 0.0;
  // Number of steps from minimum to maximum; 0 for a continuous parameter.
  int stepCount = 0;
  // Every value is a whole number (a stepped parameter with whole steps).
  bool integer = false;
  // A choice whose every value has a display text (valueTexts).
  bool isList = false;
  // A frequency whose knob travels non-linearly: hosts show it on a
  // logarithmic scale.
  bool logarithmic = false;
  // Display texts of a list, value by value.
  std::vector<std::pair<double, std::string>> valueTexts;
};

// The number of steps a host sees from a parameter's minimum to its maximum;
// 0 for a continuous parameter.
int HostParamStepCount(const IParam& param);

// The description of one parameter; its symbol is made from the name alone.
HostParamInfo DescribeHostParam(const IParam& param, int index);

// Every parameter of the plug-in in index order; a symbol that an earlier
// parameter already has gets "_2", "_3" ... appended.
std::vector<HostParamInfo> DescribeHostParams(const IEditorDelegate& plugin);

// The symbol of a parameter name: letters lower-cased, every run of other
// characters one underscore, none at either end, "p_" before a leading digit,
// "param" for a name without letters or digits.
std::string HostParamSymbol(std::string_view name);
