// A scene file that cannot be loaded: the message names the file, the object path and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace regolith {

class SceneLoadError : public std::runtime_error {
  public:
    explicit SceneLoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace regolith
