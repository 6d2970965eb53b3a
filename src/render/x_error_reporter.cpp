// Reaches Xlib through the copy SDL opened at run time, so that the game links no X library of
// its own and a Wayland session loads none.
#include "render/x_error_reporter.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace regolith::render {

namespace {

std::mutex lastErrorMutex;
std::string lastErrorText;

int onXError(Display*, XErrorEvent* event) {
    char text[200];
    std::snprintf(text, sizeof(text), "X error %d on request %d.%d",
                  static_cast<int>(event->error_code), static_cast<int>(event->request_code),
                  static_cast<int>(event->minor_code));
    std::lock_guard lock(lastErrorMutex);
    lastErrorText = text;
    // The request failed and the caller sees that failure; carrying on lets it say what it was.
    return 0;
}

int onXConnectionLost(Display*) {
    std::fputs(
        "regolith: lost the connection to the X display (the X server stopped or closed "
        "the window); the game ends here, with the progress of its last save\n",
        stderr);
    std::fflush(stderr);
    return 0;  // Xlib ends the process once this returns
}

}  // namespace

void XErrorReporter::install() {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    auto setError = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
    auto setConnectionLost =
        reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setError != nullptr) setError(onXError);
    if (setConnectionLost != nullptr) setConnectionLost(onXConnectionLost);
    dlclose(xlib);  // SDL still holds it open
}

std::string XErrorReporter::lastError() {
    std::lock_guard lock(lastErrorMutex);
    return lastErrorText;
}

}  // namespace regolith::render
