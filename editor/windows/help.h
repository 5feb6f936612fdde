#pragma once
// Help: a short HTML guide installed beside the program, opened in the desktop's browser with
// xdg-open when the editor runs on a display. Without a display nothing opens (nobody could read it).

#include <string>
#include <string_view>

namespace tramlex {

inline constexpr std::string_view kHelpFileName = "TRAMLEX.html";

// The guide beside the program: folder + "/" + kHelpFileName, without a doubled "/".
std::string helpFilePath(std::string_view programFolder);
// Whether the windows are on a display a person looks at (the back end the platform picks from the
// same settings: QUILLON_BACKEND, else DISPLAY).
bool onDisplay();
// Opens the guide with xdg-open, without waiting for the browser. False (and nothing started) when
// headless, when the file is missing or when xdg-open cannot be started; `error` says why.
bool openHelp(const std::string& file, std::string& error);

}  // namespace tramlex
