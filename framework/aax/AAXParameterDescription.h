#pragma once

#include <string>
#include <vector>

// How an effect describes one of its parameters to the AAX host.
struct AAXParameterDescription {
  enum Kind : int {
    kNumber = 0, // a continuous value with a unit label; the taper maps it to 0..1
    kList = 1    // one entry of valueTexts; minValue..maxValue is its integer range
  };

  std::string identifier; // the text the host knows the parameter by
  std::string name;
  std::string unitLabel;
  Kind kind = kNumber;
  double minValue = 0.0;
  double maxValue = 1.0;
  double defaultNormalized = 0.0;
  bool automatable = true;
  std::vector<std::string> valueTexts; // list entries in order; empty for numbers
};
