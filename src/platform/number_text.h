// Numbers as the game shows them on screen: floats as general text with at most seven
// significant digits ("500", "1234568", "1E+07", "1.5E-05"), integers in plain decimal.
#pragma once

#include <string>

namespace regolith {

// Like printf's "%.7G" but independent of the C locale; negative zero reads "0", and the
// special values read "NaN", "Infinity" and "-Infinity".
std::string numberText(float value);
// The same rule for an amount kept in a double: the text of its exact value, so a double that
// holds a float reads as that float does.
std::string numberText(double value);
std::string numberText(int value);

}  // namespace regolith
