#pragma once
// The printer set-up dialog's logic, without a window: its four fields over the process's print
// settings, and OK, which checks them and makes them the settings the print device reads.

#include <string>
#include <vector>

#include "platform/sys/print_settings.h"

namespace plat::cdlg {

class PrintSetupModel {
public:
    // Starts from the process's settings.
    PrintSetupModel();

    // Field values: text for "OutputFile", 0-based choices for "Paper", "Orientation", "Resolution".
    std::string outputFile;
    int paper = 0;       // index into paperNames()
    int orientation = 0; // index into orientationNames()
    int resolution = 0;  // index into resolutionNames()

    static const std::vector<std::string>& paperNames();       // "A4", "Letter"
    static const std::vector<std::string>& orientationNames(); // "Portrait", "Landscape"
    static const std::vector<std::string>& resolutionNames();  // "150 dpi", "300 dpi", "600 dpi"

    // The settings the fields stand for; false when a choice is out of range.
    bool settings(sys::PrintSettings& out) const;
    // OK: false with message() when a choice is out of range or the output file's folder is missing
    // (the dialog stays open); else the settings are stored.
    bool accept();
    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

} // namespace plat::cdlg
