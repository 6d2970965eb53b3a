// The store a kill test's child process works on: the folder named by its one argument, saved on
// the writer thread as the window saves. Null, after saying why on stderr, when the call is wrong
// or the store opens with a warning; the child then exits with `exitCode`.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/stored_settings.h"

namespace regolith {

inline std::unique_ptr<StoredSettings> openKillTestStore(int argc, char** argv, int& exitCode) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        exitCode = 2;
        return nullptr;
    }
    bool warned = false;
    StoredSettings::Options options;
    options.mode = StoredSettings::SaveMode::OnWriterThread;
    auto settings = StoredSettings::open(
        argv[1],
        [&](const std::string& message) {
            std::fprintf(stderr, "%s\n", message.c_str());
            warned = true;
        },
        options);
    exitCode = 1;
    return warned ? nullptr : std::move(settings);
}

}  // namespace regolith
