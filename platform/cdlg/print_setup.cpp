/*
 * Converts between the process's print settings and three list indexes plus an output file name.
 * The constructor reads the settings into indexes, settings() turns the indexes back into values
 * through the same tables, and accept() checks them and stores them. Each table's order must match
 * its names list.
 */
#include "platform/cdlg/print_setup.h"

#include <sys/stat.h>

#include "platform/fs/paths.h"

namespace plat::cdlg {

namespace {
// Position here is the index the model keeps: 0 is A4 and 1 is Letter, the same order as
// paperNames().
constexpr short kPapers[] = {DMPAPER_A4, DMPAPER_LETTER};
constexpr short kOrientations[] = {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE};
// Same order as resolutionNames(). Index 1, which is 300 dpi, is the constructor's fallback.
constexpr int kResolutions[] = {150, 300, 600};

// Linear search that returns the position of the first equal value, or fallback when there is
// none. For example, a stored dpi of 200 is not listed, so it gives 1.
template <typename T, std::size_t N>
int indexOf(const T (&values)[N], T v, int fallback)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (values[i] == v) return static_cast<int>(i);
    }
    return fallback;
}
} // namespace

PrintSetupModel::PrintSetupModel()
{
    const auto s = sys::printSettings();
    outputFile = s.outputFile;
    // A paper or orientation value not in the table shows as the first choice.
    paper = indexOf(kPapers, s.paper, 0);
    orientation = indexOf(kOrientations, s.orientation, 0);
    resolution = indexOf(kResolutions, s.dpi, 1);
}

const std::vector<std::string>& PrintSetupModel::paperNames()
{
    static const std::vector<std::string> names{"A4", "Letter"};
    return names;
}

const std::vector<std::string>& PrintSetupModel::orientationNames()
{
    static const std::vector<std::string> names{"Portrait", "Landscape"};
    return names;
}

const std::vector<std::string>& PrintSetupModel::resolutionNames()
{
    static const std::vector<std::string> names{"150 dpi", "300 dpi", "600 dpi"};
    return names;
}

bool PrintSetupModel::settings(sys::PrintSettings& out) const
{
    // The bounds are the table sizes (2, 2 and 3), so a bad index never reaches the array reads
    // below.
    if (paper < 0 || paper > 1 || orientation < 0 || orientation > 1 || resolution < 0 || resolution > 2) return false;
    out.outputFile = outputFile;
    out.paper = kPapers[paper];
    out.orientation = kOrientations[orientation];
    out.dpi = kResolutions[resolution];
    return true;
}

bool PrintSetupModel::accept()
{
    m_message.clear();
    sys::PrintSettings s;
    if (!settings(s)) {
        m_message = "Choose a paper size, an orientation and a resolution from the lists.";
        return false;
    }
    if (!s.outputFile.empty()) {
        // The output file is stored as the user typed it; its folder must exist to write there.
        const auto native = fs::nativePath(s.outputFile);
        std::string folder;
        if (native) {
            const auto slash = native.path.find_last_of('/');
            // When the only slash is the leading one, as in "/out.prn", the folder is the root
            // "/".
            folder = slash == 0 ? "/" : native.path.substr(0, slash);
        }
        struct stat st {};
        // Fails when the name has no native form, the folder is missing, or the folder is not a
        // directory.
        if (!native || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            m_message = s.outputFile + "\nPath not found.\nCheck that the path is correct.";
            return false;
        }
    }
    // Nothing is stored unless every check passed. The store's own result becomes accept's result,
    // and message() stays empty.
    return sys::setPrintSettings(s);
}

} // namespace plat::cdlg
