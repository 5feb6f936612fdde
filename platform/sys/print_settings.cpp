/*
 * Keeps one process-wide PrintSettings behind a mutex and fills it lazily. The first printSettings
 * call takes the output file from QUILLON_PRINT_FILE and the paper from defaultPaper, unless
 * setPrintSettings ran first. Either path marks the store loaded, so the environment is read at
 * most once. Callers get a copy taken under the lock.
 */
#include "platform/sys/print_settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace plat::sys {

namespace {

struct Store {
    std::mutex mutex;
    bool loaded = false;
    PrintSettings settings;
};

Store& store()
{
    // A function-local static is constructed once, on first use, and C++ makes that thread-safe.
    static Store s;
    return s;
}

// The paper named by QUILLON_PAPER, else by the first word of /etc/papersize; A4 otherwise.
short defaultPaper()
{
    std::string name;
    if (const char* v = std::getenv("QUILLON_PAPER")) name = v;
    if (name.empty()) {
        std::ifstream in("/etc/papersize");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // Only the first word counts, so trailing text on the line is ignored. A line of
            // blanks leaves name empty, which gives A4.
            std::istringstream(line) >> name;
            break;
        }
    }
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Case is ignored ("Letter" matches). Any other name, such as "a5", falls back to A4.
    return name == "letter" ? DMPAPER_LETTER : DMPAPER_A4;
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
        // An unset variable leaves outputFile empty. Orientation and dpi keep the struct's
        // defaults.
        if (const char* file = std::getenv("QUILLON_PRINT_FILE")) s.settings.outputFile = file;
        s.settings.paper = defaultPaper();
        s.loaded = true;
    }
    return s.settings;
}

bool setPrintSettings(const PrintSettings& settings)
{
    // The check runs before the lock, so invalid settings neither touch the store nor mark it
    // loaded.
    if (!isValid(settings)) return false;
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.settings = settings;
    s.loaded = true;
    return true;
}

} // namespace plat::sys
