#include "platform/linux/screen_scale.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/x11_connection.h"

namespace velmora::linux_platform {
namespace {

constexpr double kPlainDpi = 96.0;

// The number after "Xft.dpi:" at the start of a line of the resources; 0 without one.
double xftDpi(const char* resources) {
    constexpr char kName[] = "Xft.dpi:";
    for (const char* line = resources; line && *line;) {
        if (std::strncmp(line, kName, sizeof kName - 1) == 0) {
            char* end = nullptr;
            const double dpi = std::strtod(line + sizeof kName - 1, &end);
            if (end != line + sizeof kName - 1 && dpi > 0.0 && dpi < 10000.0) return dpi;
        }
        const char* next = std::strchr(line, '\n');
        line = next ? next + 1 : nullptr;
    }
    return 0.0;
}

}  // namespace

double screenScaleFrom(const char* gdkScale, const char* resources) {
    if (gdkScale && *gdkScale) {
        char* end = nullptr;
        const long whole = std::strtol(gdkScale, &end, 10);
        if (*end == '\0' && whole >= 1 && whole <= 4) return double(whole);
    }
    const double dpi = xftDpi(resources);
    return dpi > 0.0 ? dpi / kPlainDpi : 1.0;
}

double screenScale() {
    const char* gdkScale = std::getenv("GDK_SCALE");
    const std::unique_ptr<X11Connection> connection = X11Connection::open();
    // The resources as the server holds them (xrdb); null when none are set.
    return screenScaleFrom(gdkScale, connection ? XResourceManagerString(connection->display()) : nullptr);
}

}  // namespace velmora::linux_platform
