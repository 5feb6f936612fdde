#pragma once
// Print documents: a printer device context that accepts documents and writes them as one PDF.
//
// The device, stated in one place:
//   - technology DT_RASPRINTER, LOGPIXELSX/Y = the resolution (600 unless configured);
//   - paper A4 or Letter: QUILLON_PAPER ("a4", "letter"), else the first word of /etc/papersize, else A4
//     (the process's print settings start from these; the printer set-up dialog changes them), upright
//     or in landscape;
//   - the printable area lies a quarter inch in from every edge, as on a real printer: HORZRES and
//     VERTRES are its size in device pixels, PHYSICALWIDTH/HEIGHT the sheet's, PHYSICALOFFSETX/Y the
//     quarter inch; device (0, 0) is the area's top-left corner.
// A document is startDoc, then pages (startPage gives a white page, endPage keeps it), then endDoc
// (or abortDoc). Drawing outside a page goes nowhere; a document without pages writes nothing. At
// endDoc each page becomes one Flate-compressed RGB image at the device resolution, placed on a PDF
// page of the paper's size, with the document name as /Title.
//
// Where the PDF goes, first match:
//   1. the output file given to startDoc;
//   2. the printer's own file, else its own command (PrintSettings);
//   3. QUILLON_PRINT_FILE;
//   4. QUILLON_PRINT_COMMAND, run with /bin/sh -c, the PDF on its standard input and the document name
//      in QUILLON_PRINT_TITLE (`lp` prints it);
//   5. the default CUPS destination through `lp`, when `lpstat -d` names one.
// With none, startDoc refuses and says "no printer" on standard error, naming both variables. Files
// are replaced atomically; a file that cannot be written keeps the old one, and a failing command is
// reported, both on standard error.

#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

enum class Paper { A4, Letter };

// Paper sizes in points (1/72 inch).
struct PaperSize {
    double width;
    double height;
};
PaperSize paperSize(Paper paper);

constexpr int kDefaultPrinterDpi = 600;

struct PrintSettings {
    Paper paper = Paper::A4;
    int dpi = kDefaultPrinterDpi;
    std::string file;    // the printer's own output file; empty for none
    std::string command; // the printer's own print command; empty for none
    bool landscape = false;
};

// A printer as the process's print settings (platform/sys, edited by the printer set-up dialog) make
// it now: their paper, orientation, resolution and output file.
PrintSettings processPrintSettings();
// Paper from a name ("a4", "A4", "letter"); A4 for anything else.
Paper paperFromName(const std::string& name);

// Results of the document calls, with the platform's numbers.
constexpr int SP_ERROR = -1;

class PrintDocument {
public:
    explicit PrintDocument(PrintSettings settings = processPrintSettings());
    ~PrintDocument();
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    Dc& dc() { return *m_dc; }
    const PrintSettings& settings() const { return m_settings; }
    // The printable area in device pixels and the sheet.
    Size printableSize() const { return m_area; }

    // A job number (> 0), or SP_ERROR when a document is already open or there is nowhere to print.
    int startDoc(const std::string& name, const std::string& output = {});
    int startPage();
    int endPage();
    // Writes the PDF; SP_ERROR when it could not be delivered (said on standard error).
    int endDoc();
    int abortDoc();
    bool inDocument() const { return m_open; }
    bool inPage() const { return m_inPage; }

    // The PDF of pages as endDoc writes it (for tests and callers that keep the bytes).
    static std::vector<std::uint8_t> pdf(const std::string& title, PaperSize sheet, int dpi, Size area, Point offset,
                                         const std::vector<std::vector<std::uint8_t>>& compressedPages);

private:
    enum class Sink { None, File, Command };
    bool resolveDestination(const std::string& output);
    bool deliver(const std::vector<std::uint8_t>& bytes);

    PrintSettings m_settings;
    Size m_area{};
    Point m_offset{};
    Surface m_page;
    std::unique_ptr<Dc> m_dc;
    bool m_open = false;
    bool m_inPage = false;
    std::string m_title;
    Sink m_sink = Sink::None;
    std::string m_target; // file path or command
    std::vector<std::vector<std::uint8_t>> m_pages; // each page's RGB image, Flate-compressed
};

// The document calls on a context: they reach the print document the context belongs to. A context
// of no document refuses them (SP_ERROR) and takes drawing as it always does.
PrintDocument* documentOf(const Dc& dc);
int startDoc(Dc& dc, const std::string& name, const std::string& output = {});
int startPage(Dc& dc);
int endPage(Dc& dc);
int endDoc(Dc& dc);
int abortDoc(Dc& dc);

} // namespace plat
