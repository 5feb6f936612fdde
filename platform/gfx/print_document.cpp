// Print documents: pages drawn at the printer's resolution, written as one PDF of page images.

#include "platform/gfx/print_document.h"

#include "platform/gfx/constants.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/print_settings.h"

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <utility>
#include <unordered_map>

namespace plat {

namespace {

// Returns an empty string when the variable is unset, so callers treat "unset" and "set to empty"
// the same way.
std::string envOr(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Compresses a page's pixels as RGB rows, row by row, so no second full-size buffer is made.
std::vector<std::uint8_t> compressPage(const Surface& page)
{
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::vector<std::uint8_t> out;
    // One RGB row of width × 3 bytes is reused for every row. Only the compressed output grows, so
    // a 600 dpi A4 page never exists twice uncompressed.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(page.width()) * 3);
    std::uint8_t chunk[1 << 16];
    for (int y = 0; y < page.height(); ++y) {
        const Pixel* p = page.row(y);
        for (int x = 0; x < page.width(); ++x) {
            const auto i = static_cast<std::size_t>(x) * 3;
            // Bits 16–23, 8–15 and 0–7 become the three samples of a DeviceRGB image, in that
            // order. The byte above them is dropped.
            row[i] = static_cast<std::uint8_t>(p[x] >> 16);
            row[i + 1] = static_cast<std::uint8_t>(p[x] >> 8);
            row[i + 2] = static_cast<std::uint8_t>(p[x]);
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row is deflated with Z_FINISH, which ends the stream. A page with no rows
        // never calls deflate, and the result stays empty.
        const int flush = y + 1 == page.height() ? Z_FINISH : Z_NO_FLUSH;
        // Repeats while deflate fills the whole 64 KiB chunk. A call that leaves room in the chunk
        // has taken all input and, on the last row, written the stream's end.
        do {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            deflate(&z, flush);
            out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// A PDF text string: UTF-16BE with its byte-order mark, as hex, so any name survives.
std::string pdfText(const std::string& utf8)
{
    // Example: "é" (bytes C3 A9) gives cp = (0x03 << 6) | 0x29 = 0xE9, so the result is
    // "<FEFF00E9>".
    std::string hex = "<FEFF";
    char buf[8];
    auto unit = [&](unsigned u) {
        std::snprintf(buf, sizeof buf, "%04X", u & 0xFFFF);
        hex += buf;
    };
    // A byte from 0x80 up that does not start a complete sequence becomes U+FFFD and consumes one
    // byte only. The loop therefore always advances and never reads past the end.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        std::size_t n = 1;
        if (c >= 0xF0 && i + 3 < utf8.size()) {
            cp = ((c & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) | (utf8[i + 3] & 0x3Fu);
            n = 4;
        } else if (c >= 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
            n = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
            n = 2;
        } else if (c >= 0x80) {
            cp = 0xFFFD;
        }
        // Code points above the BMP become a surrogate pair. For example, U+1F600 leaves 0xF600
        // after subtracting 0x10000, which gives units D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
        i += n;
    }
    return hex + ">";
}

// Fixed four decimals keep PDF numbers out of exponent notation, e.g. 595.2756.
std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

} // namespace

PaperSize paperSize(Paper paper)
{
    // A4 is 210 x 297 mm; Letter 8.5 x 11 inches.
    if (paper == Paper::Letter) return {612.0, 792.0};
    // Anything but Letter is A4: about 595.2756 × 841.8898 points.
    return {210.0 / 25.4 * 72.0, 297.0 / 25.4 * 72.0};
}

Paper paperFromName(const std::string& name)
{
    std::string lower;
    // Lower-cases first so that "A4", "Letter" and "LETTER" are all accepted.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "letter" ? Paper::Letter : Paper::A4;
}

PrintSettings processPrintSettings()
{
    const sys::PrintSettings process = sys::printSettings();
    PrintSettings s;
    // Any paper code other than DMPAPER_LETTER maps to A4.
    s.paper = process.paper == DMPAPER_LETTER ? Paper::Letter : Paper::A4;
    s.dpi = process.dpi;
    s.landscape = process.orientation == DMORIENT_LANDSCAPE;
    s.file = process.outputFile;
    return s;
}

// ---------------------------------------------------------------------------------------------------
// The device
// ---------------------------------------------------------------------------------------------------

// Which document a context belongs to, for the document calls made on the context.
namespace {

// Every lookup, insertion and removal in the context-to-document map below takes this lock.
std::mutex g_documentsLock;
std::unordered_map<const Dc*, PrintDocument*>& documents()
{
    static std::unordered_map<const Dc*, PrintDocument*> map;
    return map;
}

} // namespace


PrintDocument::PrintDocument(PrintSettings settings) : m_settings(std::move(settings))
{
    // A zero or negative resolution falls back to the default, because it would break the size
    // arithmetic below.
    if (m_settings.dpi <= 0) m_settings.dpi = kDefaultPrinterDpi;
    PaperSize paper = paperSize(m_settings.paper);
    if (m_settings.landscape) std::swap(paper.width, paper.height);
    // Example: A4 upright at 600 dpi gives a 4960 × 7015 pixel sheet (truncated), a 150 pixel
    // margin and a printable area of 4660 × 6715.
    const Size sheet{static_cast<int>(paper.width * m_settings.dpi / 72.0), static_cast<int>(paper.height * m_settings.dpi / 72.0)};
    const int margin = m_settings.dpi / 4;
    m_offset = Point{margin, margin};
    m_area = Size{sheet.cx - 2 * margin, sheet.cy - 2 * margin};
    DcOptions options;
    options.dpiX = options.dpiY = m_settings.dpi;
    options.technology = DT_RASPRINTER;
    options.resolution = m_area;
    options.physicalSize = sheet;
    options.physicalOffset = m_offset;
    // The context draws into m_page, which is declared before m_dc and so already exists. It stays
    // empty until startPage, so drawing before a page goes nowhere.
    m_dc = std::make_unique<Dc>(m_page, options);
    std::lock_guard guard(g_documentsLock);
    // Registration is what lets the free startDoc/startPage/… calls find this document from its
    // context alone.
    documents()[m_dc.get()] = this;
}

PrintDocument::~PrintDocument()
{
    std::lock_guard guard(g_documentsLock);
    // Unregistering on destruction stops documentOf from returning a pointer to a destroyed
    // document.
    documents().erase(m_dc.get());
}

PrintDocument* documentOf(const Dc& dc)
{
    std::lock_guard guard(g_documentsLock);
    const auto it = documents().find(&dc);
    return it == documents().end() ? nullptr : it->second;
}

int startDoc(Dc& dc, const std::string& name, const std::string& output)
{
    PrintDocument* d = documentOf(dc);
    // A context that belongs to no print document refuses the call.
    return d ? d->startDoc(name, output) : SP_ERROR;
}
int startPage(Dc& dc)
{
    PrintDocument* d = documentOf(dc);
    return d ? d->startPage() : SP_ERROR;
}
int endPage(Dc& dc)
{
    PrintDocument* d = documentOf(dc);
    return d ? d->endPage() : SP_ERROR;
}
int endDoc(Dc& dc)
{
    PrintDocument* d = documentOf(dc);
    return d ? d->endDoc() : SP_ERROR;
}
int abortDoc(Dc& dc)
{
    PrintDocument* d = documentOf(dc);
    return d ? d->abortDoc() : SP_ERROR;
}

bool PrintDocument::resolveDestination(const std::string& output)
{
    auto use = [&](Sink sink, std::string target) {
        m_sink = sink;
        m_target = std::move(target);
        return true;
    };
    // Order of precedence: explicit output, settings file, settings command, the two environment
    // variables, then the CUPS default. The first non-empty choice wins.
    if (!output.empty()) return use(Sink::File, output);
    if (!m_settings.file.empty()) return use(Sink::File, m_settings.file);
    if (!m_settings.command.empty()) return use(Sink::Command, m_settings.command);
    if (const std::string f = envOr("QUILLON_PRINT_FILE"); !f.empty()) return use(Sink::File, f);
    if (const std::string c = envOr("QUILLON_PRINT_COMMAND"); !c.empty()) return use(Sink::Command, c);
    // The default CUPS destination, when there is one.
    if (FILE* p = ::popen("lpstat -d 2>/dev/null", "r")) {
        char buf[512];
        std::string text;
        while (std::fgets(buf, sizeof buf, p)) text += buf;
        const int status = ::pclose(p);
        if (status == 0 && text.find("system default destination:") != std::string::npos) {
            // The title is not put into the command text. deliver passes it in
            // QUILLON_PRINT_TITLE, and the shell expands it.
            return use(Sink::Command, "lp -t \"$QUILLON_PRINT_TITLE\"");
        }
    }
    std::cerr << "print: no printer: set QUILLON_PRINT_FILE to a file or QUILLON_PRINT_COMMAND to a command that takes the PDF\n";
    return false;
}

int PrintDocument::startDoc(const std::string& name, const std::string& output)
{
    // The destination is chosen here, not at endDoc, so a document with nowhere to go is refused
    // before any page is drawn.
    if (m_open || !resolveDestination(output)) return SP_ERROR;
    m_open = true;
    m_title = name;
    m_pages.clear();
    // One counter for all documents in the process, so job numbers start at 1 and keep increasing.
    static int job = 0;
    return ++job;
}

int PrintDocument::startPage()
{
    if (!m_open || m_inPage) return SP_ERROR;
    // Each page starts as a white surface the size of the printable area. surfaceChanged must
    // follow every replacement of m_page, or the context keeps drawing into the old one.
    m_page = Surface(m_area.cx, m_area.cy, 0xFFFFFF);
    m_dc->surfaceChanged();
    m_inPage = true;
    return 1;
}

int PrintDocument::endPage()
{
    if (!m_inPage) return SP_ERROR;
    // Compressing at once means only one uncompressed page is held at a time. Resetting to an
    // empty surface then makes drawing between pages go nowhere.
    m_pages.push_back(compressPage(m_page));
    m_page = Surface();
    m_dc->surfaceChanged();
    m_inPage = false;
    return 1;
}

int PrintDocument::abortDoc()
{
    // Returns 1 even when no document is open. Pages kept so far are discarded and nothing is
    // written.
    if (m_inPage) {
        m_page = Surface();
        m_dc->surfaceChanged();
    }
    m_inPage = false;
    m_open = false;
    m_pages.clear();
    return 1;
}

int PrintDocument::endDoc()
{
    if (!m_open) return SP_ERROR;
    // A page still open at endDoc is kept, as if endPage had been called.
    if (m_inPage) endPage();
    m_open = false;
    // The pages are moved out and m_pages is cleared, so the member is left empty whatever the
    // move left behind.
    std::vector<std::vector<std::uint8_t>> pages = std::move(m_pages);
    m_pages.clear();
    // A document without pages writes nothing.
    if (pages.empty()) return 1;
    PaperSize sheet = paperSize(m_settings.paper);
    if (m_settings.landscape) std::swap(sheet.width, sheet.height);
    // The PDF sheet uses the same paper and orientation as the constructor, so the image placement
    // matches the device geometry.
    return deliver(pdf(m_title, sheet, m_settings.dpi, m_area, m_offset, pages)) ? 1 : SP_ERROR;
}

bool PrintDocument::deliver(const std::vector<std::uint8_t>& bytes)
{
    if (m_sink == Sink::File) {
        try {
            // The bytes go to a replacement file that commit puts in place. On FileError the
            // earlier file at m_target is kept.
            sys::AtomicFile file(m_target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            file.commit();
            return true;
        } catch (const sys::FileError& e) {
            std::cerr << "print: " << e.what() << " (the old file is kept)\n";
            return false;
        }
    }
    // A command: the PDF on its standard input, the title in its environment.
    int fds[2];
    if (::pipe(fds) != 0) {
        std::cerr << "print: cannot start the print command: " << std::strerror(errno) << "\n";
        return false;
    }
    // The child takes the read end as standard input, closes both pipe ends, exports the title and
    // runs the command through /bin/sh -c. If exec fails, it exits with status 127.
    const pid_t child = ::fork();
    if (child < 0) {
        std::cerr << "print: cannot start the print command: " << std::strerror(errno) << "\n";
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::dup2(fds[0], 0);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("QUILLON_PRINT_TITLE", m_title.c_str(), 1);
        ::execl("/bin/sh", "sh", "-c", m_target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[0]);
    // A command that stops reading early must not kill us with SIGPIPE.
    struct sigaction ignore {}, old {};
    // SIGPIPE is ignored only for the duration of the writes, then the previous action is
    // restored. A command that exits early makes write fail with EPIPE instead of ending the
    // process.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    std::size_t done = 0;
    bool written = true;
    // Loops over partial writes and retries after EINTR. Any other error stops writing, but the
    // child is still waited for.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fds[1], bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fds[1]);
    ::sigaction(SIGPIPE, &old, nullptr);
    int status = 0;
    // Retries waitpid after interruptions so the child is always reaped and its status is known.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Delivery fails if the write was cut short, the command was killed or it exited non-zero.
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "print: the print command failed (" << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : std::string("killed"))
                  << "): " << m_target << "\n";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> PrintDocument::pdf(const std::string& title, PaperSize sheet, int dpi, Size area, Point offset,
                                             const std::vector<std::vector<std::uint8_t>>& pages)
{
    std::vector<std::uint8_t> out;
    // offsets[id - 1] records the byte position of object id, for the cross-reference table.
    std::vector<std::size_t> offsets; // of objects 1 … n
    auto text = [&](const std::string& s) { out.insert(out.end(), s.begin(), s.end()); };
    auto begin = [&](std::size_t id) {
        if (offsets.size() < id) offsets.resize(id);
        offsets[id - 1] = out.size();
        text(std::to_string(id) + " 0 obj\n");
    };
    // Converts device pixels to points. Example: 4660 px at 600 dpi is 559.2 pt wide, with x = 150
    // × 72 / 600 = 18 pt. y is measured up from the sheet's bottom edge because PDF's origin is
    // bottom-left.
    const double w = area.cx * 72.0 / dpi, h = area.cy * 72.0 / dpi;
    const double x = offset.x * 72.0 / dpi, y = sheet.height - offset.y * 72.0 / dpi - h;

    // The second line holds high bytes, which marks the file as binary for tools that check.
    text("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    const std::size_t n = pages.size();
    // 1 catalogue, 2 page tree, 3 information; then per page: page, contents, image.
    begin(1);
    text("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    begin(2);
    text("<< /Type /Pages /Count " + std::to_string(n) + " /Kids [");
    // Page k is object 4 + 3k, its contents 5 + 3k and its image 6 + 3k. For example, page 0 uses
    // objects 4, 5 and 6.
    for (std::size_t k = 0; k < n; ++k) text(" " + std::to_string(4 + 3 * k) + " 0 R");
    text(" ] >>\nendobj\n");
    begin(3);
    text("<< /Title " + pdfText(title) + " /Producer (Quillon print document) >>\nendobj\n");
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t page = 4 + 3 * k, contents = page + 1, image = page + 2;
        begin(page);
        text("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(sheet.width) + " " + number(sheet.height) +
             "] /Resources << /XObject << /Im0 " + std::to_string(image) + " 0 R >> >> /Contents " +
             std::to_string(contents) + " 0 R >>\nendobj\n");
        // The cm matrix scales the image's unit square to w × h points at (x, y), so every pixel
        // maps to exactly 72/dpi points.
        const std::string draw = "q " + number(w) + " 0 0 " + number(h) + " " + number(x) + " " + number(y) + " cm /Im0 Do Q\n";
        begin(contents);
        text("<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "endstream\nendobj\n");
        begin(image);
        text("<< /Type /XObject /Subtype /Image /Width " + std::to_string(area.cx) + " /Height " + std::to_string(area.cy) +
             " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " + std::to_string(pages[k].size()) +
             " >>\nstream\n");
        out.insert(out.end(), pages[k].begin(), pages[k].end());
        text("\nendstream\nendobj\n");
    }
    const std::size_t xref = out.size();
    // Each entry is exactly 20 bytes, as the cross-reference format requires. Entry 0 is the free
    // head, so the table has one entry more than there are objects.
    text("xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n");
    char line[32];
    for (std::size_t o : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        text(line);
    }
    // /Size counts entry 0 too, and startxref gives the byte offset of the "xref" keyword recorded
    // above.
    text("trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n");
    return out;
}

} // namespace plat
