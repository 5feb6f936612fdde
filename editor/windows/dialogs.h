#pragma once
// The editor's own dialogs: Select Country (Form2), Rc Info (fInfo) and the About box. Each is a modal
// dialog of the platform, so a person answers it in a window and a test or script through the modal
// answer handler, by the item names given here.
//
//   Select Country  "List1" (the language list), buttons "OK" (default) and "Cancel"
//   Rc Info         "Label1(0)".."Label1(7)" (read-only labels), "Text1(n)" for the plain rows and
//                   "Masked1(0)" (File Version), "Masked1(1)" (Product Version); "OK" (default), "Cancel"
//   About           the version line, "OK"

#include <string>
#include <string_view>
#include <vector>

#include "editor/model/version_field.h"
#include "platform/types.h"

namespace tramlex {

inline constexpr std::string_view kSelectCountryCaption = "Select Country";
inline constexpr std::string_view kInfoCaption = "Rc Info";
inline constexpr std::string_view kAboutCaption = "About Tramlex";
inline constexpr std::string_view kAboutText = "Tramlex Version 1.00.00.00";

// Offers the languages in list order. OK or a double click gives the selected name; Cancel, Escape,
// closing or OK without a selection give an empty name.
std::string selectCountry(plat::HWND owner, const std::vector<std::string>& languages);

// Shows the labels (read only) and values; OK stores the values the user changed, the two version
// rows through their masked fields. True when OK stored something.
bool editProjectInfo(plat::HWND owner, VersionFields& fields);

void showAbout(plat::HWND owner);

// The masked fields hold four two-digit groups ("99 99 99 99" entered, shown as "00.00.00.00"). What was
// typed becomes the stored value: nothing but blanks and points stores empty; otherwise the groups lie
// between points (or, without points, between runs of blanks), keep their first two digits each, and a
// short or missing group is filled with zeros in front ("1.2" gives "01.02.00.00").
std::string maskedValue(std::string_view typed);
// True for the characters a masked field takes as typed (digits, the point, the blank).
bool maskedAccepts(char32_t ch);

}  // namespace tramlex
