#pragma once
// Form files: the text description of a form and its controls, plus the sibling binary file that holds
// what does not read well as text.
//
//   VERSION 1.00
//   Begin Quillon.Form Form1
//      Caption = "Main ""window"""
//      ClientWidth = 4800
//      BackColor = &H8000000F&
//      BeginProperty Font
//         Name = "DejaVu Sans"
//         Size = 8.25
//         Weight = 400
//         Charset = 0
//         Italic = 0
//         Underline = 0
//         Strikethrough = 0
//      EndProperty
//      Begin QTESTCTL.TestCtlCtrl Clock1
//         Index = 0
//         Left = 120
//         Picture = "form.frx":0000
//      End
//   End
//
// Values: a quoted string (a quote inside is doubled), an integer (Booleans are -1 and 0), a number
// with a fraction or exponent (or NaN, Inf, -Inf), a colour &H…&, a font block, or a reference
// "<file>.frx":<hex offset> into the sibling binary file. Strings with line breaks or other control
// characters, blobs and pictures live in the binary file, where each entry is
//   u32 length (little-endian), u8 kind (1 blob, 2 picture, 3 string), length bytes.
//
// The reader takes the whole text or nothing: the first fault throws FormFileError naming the file
// and line, and no partial result escapes.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/propbag.h"

namespace host {

// Programmatic identifier of the form itself (the outermost block).
inline constexpr std::string_view kFormProgId = "Quillon.Form";

// One Begin … End block: the form, a control, or a control inside a container control.
struct FormObject {
    std::string progId;
    std::string name;
    int line = 0;    // line of the Begin, for messages about this object
    std::vector<std::pair<std::string, plat::com::BagValue>> properties;   // in file order
    std::vector<int> propertyLines;                                         // parallel to properties
    std::vector<FormObject> children;

    const plat::com::BagValue* find(std::string_view name) const;
    int lineOf(std::string_view name) const;  // the object's own line when the property is absent
};

struct FormFile {
    std::string version = "1.00";
    FormObject root;
};

class FormFileError : public std::runtime_error {
public:
    FormFileError(std::string file, int line, const std::string& message);
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

// Bytes of a sibling binary file by the name a reference gives; null when there is no such file.
using FrxSource = std::function<const std::vector<std::uint8_t>*(const std::string& name)>;

// Limits that keep a forged file from driving the reader: nesting of blocks, size of the text.
inline constexpr int kMaxFormDepth = 64;
inline constexpr std::size_t kMaxFormText = 16u << 20;
inline constexpr std::size_t kMaxFrxSize = 256u << 20;

// Parses form text; `fileName` names the file in errors.
FormFile parseForm(std::string_view text, const std::string& fileName, const FrxSource& frx);
// Reads a form file and the binary files it refers to (only plain names beside the form are allowed).
FormFile readForm(const std::string& path);

// Writes the text, appending binary values to `frxBytes` and referring to them as `frxName`.
std::string formatForm(const FormFile& form, const std::string& frxName, std::vector<std::uint8_t>& frxBytes);
// Writes FORM.frm and, when there are binary values, FORM.frx beside it. Each file is written beside
// its final name and renamed over it, so a failed save leaves the old files whole. Throws
// std::runtime_error naming the file on failure.
void writeForm(const FormFile& form, const std::string& path);

// The sibling file of a form path with another extension ("a/b.frm", ".lua" -> "a/b.lua").
std::string siblingPath(const std::string& formPath, std::string_view extension);

} // namespace host
