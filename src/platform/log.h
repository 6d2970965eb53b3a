// The debug log: plain lines the game writes, kept for state dumps and echoed on stdout only when
// asked (--verbose); notes for the person running the program (a screenshot written), always on
// stdout and kept; and warnings from the engine, always shown on stderr and kept with the prefix
// "warning: ".
#pragma once

#include <string>
#include <vector>

namespace regolith {

class Log {
  public:
    void line(std::string text);               // kept; printed on stdout while echo is on
    void note(std::string text);               // kept; always printed on stdout
    void warning(std::string text);            // kept as "warning: text"; always printed on stderr
    void setEcho(bool echo) { echo_ = echo; }  // on with --verbose
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    bool echo_ = true;
};

}  // namespace regolith
