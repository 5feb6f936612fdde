// Print documents: the device's capabilities, pages coming back from the PDF as the pixels drawn,
// documents without pages, refusal without a destination, and the print command path.

#include "platform/gfx/print_document.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/dc_handles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

namespace {

class PrintDocumentTest : public ::testing::Test {
protected:
    // Both variables are cleared so the caller's shell cannot redirect output. Each run gets its
    // own directory, named by process id, which TearDown deletes with its contents.
    void SetUp() override
    {
        unsetenv("QUILLON_PRINT_FILE");
        unsetenv("QUILLON_PRINT_COMMAND");
        m_dir = fs::temp_directory_path() / ("quillon-print-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    static std::string read(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path m_dir;
};

// One decoded page image: rgb holds width × height × 3 bytes in row order, red first.
struct Image {
    int width, height;
    std::vector<std::uint8_t> rgb;
};

// The page images of a PDF as we write it: each image dictionary, its stream inflated.
std::vector<Image> images(const std::string& pdf)
{
    std::vector<Image> out;
    // The pattern depends on the writer's exact spacing and key order. Group 1 is the width, group
    // 2 the height and group 3 the compressed length; the stream data starts right after the
    // matched "stream\n".
    const std::regex dict(R"(/Subtype /Image /Width (\d+) /Height (\d+) .*?/Length (\d+) >>\nstream\n)");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), dict); it != std::sregex_iterator(); ++it) {
        Image img{std::stoi((*it)[1]), std::stoi((*it)[2]), {}};
        const auto length = std::stoul((*it)[3]);
        const auto start = static_cast<std::size_t>(it->position() + it->length());
        img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
        // uncompress takes the output capacity in size and writes back the count it produced, so
        // the equality check catches a page cut short.
        uLongf size = img.rgb.size();
        EXPECT_EQ(uncompress(img.rgb.data(), &size, reinterpret_cast<const Bytef*>(pdf.data() + start), length), Z_OK);
        EXPECT_EQ(size, img.rgb.size());
        out.push_back(std::move(img));
    }
    return out;
}

std::uint32_t rgbAt(const Image& img, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 3;
    // Packs a pixel as 0xRRGGBB, so red reads 0xFF0000 here even though a COLORREF writes red as
    // 0x0000FF.
    return (img.rgb[i] << 16) | (img.rgb[i + 1] << 8) | img.rgb[i + 2];
}

} // namespace

TEST_F(PrintDocumentTest, CapabilitiesOfTheDevice)
{
    struct Case {
        Paper paper;
        int dpi;
        int horz, vert, physW, physH, offset;
    } cases[] = {
        {Paper::A4, 600, 4960 - 300, 7015 - 300, 4960, 7015, 150},
        {Paper::Letter, 600, 5100 - 300, 6600 - 300, 5100, 6600, 150},
        {Paper::Letter, 100, 850 - 50, 1100 - 50, 850, 1100, 25},
    };
    for (const auto& c : cases) {
        PrintDocument doc(PrintSettings{c.paper, c.dpi, {}, {}});
        Dc& dc = doc.dc();
        EXPECT_EQ(dc.getDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(dc.getDeviceCaps(LOGPIXELSX), c.dpi);
        EXPECT_EQ(dc.getDeviceCaps(LOGPIXELSY), c.dpi);
        EXPECT_EQ(dc.getDeviceCaps(HORZRES), c.horz) << c.dpi;
        EXPECT_EQ(dc.getDeviceCaps(VERTRES), c.vert) << c.dpi;
        EXPECT_EQ(dc.getDeviceCaps(PHYSICALWIDTH), c.physW);
        EXPECT_EQ(dc.getDeviceCaps(PHYSICALHEIGHT), c.physH);
        EXPECT_EQ(dc.getDeviceCaps(PHYSICALOFFSETX), c.offset);
        EXPECT_EQ(dc.getDeviceCaps(PHYSICALOFFSETY), c.offset);
    }
    EXPECT_EQ(paperFromName("Letter"), Paper::Letter);
    EXPECT_EQ(paperFromName("a4"), Paper::A4);
    // Names match without regard to case, and an unknown name such as "legal" falls back to A4.
    EXPECT_EQ(paperFromName("legal"), Paper::A4);
}

TEST_F(PrintDocumentTest, TwoPagesComeBackAsDrawn)
{
    // The low 40 dpi keeps the page images small to inflate and scan.
    PrintDocument doc(PrintSettings{Paper::Letter, 40, {}, {}});
    Dc& dc = doc.dc();
    const Size area = doc.printableSize();
    ASSERT_GT(doc.startDoc("Two pages", path("two.pdf")), 0);
    dc.fillRect(Rect{0, 0, 5, 5}, Brush(0x0000FF)); // outside a page: goes nowhere
    ASSERT_GT(doc.startPage(), 0);
    dc.fillRect(Rect{0, 0, 10, 10}, Brush(0x0000FF)); // red (COLORREF is 0x00BBGGRR)
    doc.endPage();
    doc.startPage();
    dc.fillRect(Rect{area.cx - 4, area.cy - 4, area.cx, area.cy}, Brush(0xFF0000)); // blue
    doc.endPage();
    ASSERT_GT(doc.endDoc(), 0);

    const std::string pdf = read(path("two.pdf"));
    ASSERT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    // The media box is in points: 8.5 × 72 = 612 and 11 × 72 = 792.
    EXPECT_NE(pdf.find("/MediaBox [0 0 612.0000 792.0000]"), std::string::npos);
    const auto pages = images(pdf);
    ASSERT_EQ(pages.size(), 2u);
    // The page image covers the printable area, not the whole sheet.
    EXPECT_EQ(pages[0].width, area.cx);
    EXPECT_EQ(pages[0].height, area.cy);
    EXPECT_EQ(rgbAt(pages[0], 0, 0), 0xFF0000u);
    EXPECT_EQ(rgbAt(pages[0], 9, 9), 0xFF0000u);
    EXPECT_EQ(rgbAt(pages[0], 10, 10), 0xFFFFFFu) << "a page starts white";
    EXPECT_EQ(rgbAt(pages[1], 0, 0), 0xFFFFFFu) << "the second page is a fresh one";
    // Brush 0xFF0000 is blue as a COLORREF and reads as 0x0000FF in the PDF's red first order.
    EXPECT_EQ(rgbAt(pages[1], area.cx - 1, area.cy - 1), 0x0000FFu);
    // The title as UTF-16 text: "Two pages".
    EXPECT_NE(pdf.find("/Title <FEFF00540077006F002000700061006700650073>"), std::string::npos);
}

TEST_F(PrintDocumentTest, NoPagesNoFileAndNoDestinationRefuses)
{
    PrintDocument doc(PrintSettings{Paper::A4, 50, {}, {}});
    ASSERT_GT(doc.startDoc("Empty", path("empty.pdf")), 0);
    // endDoc succeeds for a document with no pages but creates no file at all.
    EXPECT_GT(doc.endDoc(), 0);
    EXPECT_FALSE(fs::exists(path("empty.pdf"))) << "a document without pages writes nothing";

    // With no file, no command and no printer configured, startDoc refuses and says so.
    setenv("PATH", "/nonexistent", 1); // no lpstat either
    testing::internal::CaptureStderr();
    // Without a file path, startDoc returns SP_ERROR, prints a message naming both variables, and
    // leaves the document closed.
    EXPECT_EQ(doc.startDoc("Nowhere"), SP_ERROR);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no printer"), std::string::npos);
    EXPECT_NE(said.find("QUILLON_PRINT_FILE"), std::string::npos);
    EXPECT_NE(said.find("QUILLON_PRINT_COMMAND"), std::string::npos);
    EXPECT_FALSE(doc.inDocument());
}

TEST_F(PrintDocumentTest, TheCommandGetsThePdfAndTheTitle)
{
    setenv("PATH", "/usr/bin:/bin", 1);
    // The command runs through the shell with the PDF on standard input and the title in
    // QUILLON_PRINT_TITLE; echo adds the newline expected below.
    setenv("QUILLON_PRINT_COMMAND", ("cat > " + path("piped.pdf") + "; echo \"$QUILLON_PRINT_TITLE\" > " + path("title")).c_str(), 1);
    PrintDocument doc(PrintSettings{Paper::A4, 30, {}, {}});
    ASSERT_GT(doc.startDoc("Flow Chart"), 0);
    doc.startPage();
    doc.endPage();
    EXPECT_GT(doc.endDoc(), 0);
    EXPECT_EQ(read(path("piped.pdf")).rfind("%PDF-1.4", 0), 0u);
    EXPECT_EQ(read(path("title")), "Flow Chart\n");

    // A failing command is reported.
    setenv("QUILLON_PRINT_COMMAND", "cat > /dev/null; exit 3", 1);
    ASSERT_GT(doc.startDoc("Fails"), 0);
    doc.startPage();
    testing::internal::CaptureStderr();
    EXPECT_EQ(doc.endDoc(), SP_ERROR);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("exit 3"), std::string::npos);

    // A file that cannot be written keeps the old one.
    unsetenv("QUILLON_PRINT_COMMAND");
    // An unwritable path is accepted by startDoc; the failure comes at endDoc, with the path in
    // the message.
    ASSERT_GT(doc.startDoc("Blocked", path("missing-folder/x.pdf")), 0);
    doc.startPage();
    testing::internal::CaptureStderr();
    EXPECT_EQ(doc.endDoc(), SP_ERROR);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing-folder"), std::string::npos);
}

TEST_F(PrintDocumentTest, HandlesResolveWhileRegisteredOnly)
{
    PrintDocument doc(PrintSettings{Paper::A4, 30, {}, {}});
    // A handle resolves to its context only until it is released, and handle 0 never resolves.
    const HDC h = registerDcHandle(doc.dc());
    EXPECT_EQ(dcFromHandle(h), &doc.dc());
    releaseDcHandle(h);
    EXPECT_EQ(dcFromHandle(h), nullptr);
    EXPECT_EQ(dcFromHandle(0), nullptr);
    const HDC again = registerDcHandle(doc.dc());
    EXPECT_NE(again, h) << "handles are not reused";
    releaseDcHandle(again);
}
