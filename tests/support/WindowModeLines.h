#pragma once

// What the command-line host's window mode prints, as the editor tests read it.

#include <sstream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// The printed lines with the edits' value texts left out and the normalised
// values cut to three decimals ("perform 9 1.000"); "resize W H" and "key
// NAME" keep their first word after the keyword.
inline Lines EditLines(const Lines& said) {
  Lines told;
  for (const std::string& line : said) {
    std::istringstream words(line);
    std::string word, index, value;
    words >> word >> index >> value;
    told.push_back(word == "perform" ? word + " " + index + " " + value.substr(0, 5)
                                     : word + " " + index +
                                           (word == "resize" || word == "key" ? " " + value : ""));
  }
  return told;
}

// The last resize the plug-in asked the host for, or "".
inline std::string LastResize(const Lines& told) {
  for (auto line = told.rbegin(); line != told.rend(); ++line)
    if (line->rfind("resize ", 0) == 0) return *line;
  return "";
}
