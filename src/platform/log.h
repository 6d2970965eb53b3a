// The debug log: plain lines the game writes, echoed on stdout and kept for state dumps, and
// warnings from the engine, always shown on stderr and kept with the prefix "warning: ".
#pragma once

#include <string>
#include <vector>

namespace regolith {

class Log {
  public:
    void line(std::string text);               // kept; printed on stdout unless echo is off
    void warning(std::string text);            // kept as "warning: text"; always printed on stderr
    void setEcho(bool echo) { echo_ = echo; }  // off in quiet headless runs and tests
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    bool echo_ = true;
};

}  // namespace regolith
