#include "platform/sys/print_settings.h"

#include <cstdlib>
#include <mutex>

namespace plat::sys {

namespace {

struct Store {
    std::mutex mutex;
    bool loaded = false;
    PrintSettings settings;
};

Store& store()
{
    static Store s;
    return s;
}

} // namespace

bool isValid(const PrintSettings& s)
{
    return (s.paper == DMPAPER_A4 || s.paper == DMPAPER_LETTER) &&
           (s.orientation == DMORIENT_PORTRAIT || s.orientation == DMORIENT_LANDSCAPE) &&
           (s.dpi == 150 || s.dpi == 300 || s.dpi == 600);
}

PrintSettings printSettings()
{
    auto& s = store();
    std::lock_guard lock(s.mutex);
    if (!s.loaded) {
        if (const char* file = std::getenv("QUILLON_PRINT_FILE")) s.settings.outputFile = file;
        s.loaded = true;
    }
    return s.settings;
}

bool setPrintSettings(const PrintSettings& settings)
{
    if (!isValid(settings)) return false;
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.settings = settings;
    s.loaded = true;
    return true;
}

} // namespace plat::sys
