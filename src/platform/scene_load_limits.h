// Limits on what a scene or scenario file may hold, so that a damaged or hostile file is refused
// with a clear message before it can exhaust the stack or the memory.
#pragma once

#include <string_view>

namespace regolith {

// Lists and objects inside one another, at any level of the file.
constexpr int kDeepestJsonNesting = 100;
// Scene objects inside one another ("children" of "children" ...).
constexpr int kDeepestObjectNesting = 32;

// The deepest nesting of lists and objects in a JSON text, counted in one pass without parsing
// (brackets inside strings do not count).
int jsonNesting(std::string_view text);

}  // namespace regolith
