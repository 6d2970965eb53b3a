// `regolith --autoplay PROFILE`: a headless player run from the command line (docs/autoplay.md).
#pragma once

namespace regolith {

struct CommandLine;

// Prints what the run did; returns the process's exit code.
int runAutoplay(const CommandLine& line);

}  // namespace regolith
