/*
 * Prints jobs through PdfFolderSink and judges the finished PDF from outside: pdftotext gives back
 * its text and the order of its lines, and pdftoppm renders the page so that its colours can be
 * counted. One printer and one sink carry two jobs in a row, which shows the numbering of the
 * files, while a second sink is given a folder it cannot make. The mapping of font names is tested
 * on its own, without printing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "qt/qt_print_sink.h"

namespace fs = std::filesystem;

namespace {

void needApplication() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Runs a program with its arguments (no shell); its standard output, or nullopt when it fails.
std::optional<QByteArray> run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// Counts the pixels of a binary PPM (P6) image that are clearly red and clearly black.
std::pair<int, int> redAndBlack(const fs::path& ppm) {
    // If the file cannot be opened, w and h stay 0, the buffer is empty and the result is {0, 0},
    // which fails the caller's checks.
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // One whitespace byte separates the header from the pixels; left unread, it would shift every
    // colour channel by one.
    in.get();
    int red = 0, black = 0;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
    for (size_t i = 0; i + 2 < px.size(); i += 3) {
        // Pure red (255, 0, 0) counts here and pure black (0, 0, 0) below; white, or a blended
        // glyph edge such as (255, 128, 128), counts as neither.
        if (px[i] > 180 && px[i + 1] < 80 && px[i + 2] < 80) ++red;
        if (px[i] < 60 && px[i + 1] < 60 && px[i + 2] < 60) ++black;
    }
    return {red, black};
}

TEST(PrintPdf, TwoColourJobReadsBack) {
    needApplication();
    fs::path dir = fs::temp_directory_path() / ("tav-pdf-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    tav::qt::PdfFolderSink sink(dir / "jobs");
    tav::print::Printer p(&sink);
    p.FontName = "Courier New";
    p.FontSize = 12;
    p.FontBold = true;
    p.PrintLine("TAVOLENA PIZZA\r\nCAF\xC9 CORNER");
    p.FontBold = false;
    p.ForeColor = 0x000000FF;  // red
    p.FontSize = 28;
    p.PrintLine("DELIVERY");
    p.ForeColor = 0;
    p.FontName = "MS Sans Serif";
    p.FontSize = 10;
    p.PrintLine("TOTAL $ 14.68");
    std::string err;
    ASSERT_TRUE(p.EndDoc(&err)) << err;

    fs::path pdf = sink.lastFile();
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    EXPECT_EQ(pdf.parent_path(), dir / "jobs");
    const std::string name = pdf.filename().string();
    EXPECT_EQ(name.rfind("job-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 8), "-001.pdf") << name;

    auto text = run("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(text) << "pdftotext failed";
    const std::string t = text->toStdString();
    // The byte C9 sent to the printer is É in Windows-1252, and pdftotext returns it as the UTF-8
    // pair C3 89.
    for (const char* word : {"TAVOLENA PIZZA", "CAF\xC3\x89 CORNER", "DELIVERY", "TOTAL $ 14.68"})
        EXPECT_NE(t.find(word), std::string::npos) << word << " not in:\n" << t;
    // Lines come in the order of their print positions.
    EXPECT_LT(t.find("TAVOLENA"), t.find("DELIVERY"));
    EXPECT_LT(t.find("DELIVERY"), t.find("TOTAL"));

    // Both colours are on the page.
    fs::path img = dir / "page";
    // With -singlefile no page number is added to the name, so the result is exactly page.ppm.
    ASSERT_TRUE(run("pdftoppm", {"-r", "60", "-singlefile", QString::fromStdString(pdf.string()),
                                 QString::fromStdString(img.string())}));
    auto [red, black] = redAndBlack(dir / "page.ppm");
    EXPECT_GT(red, 20);
    EXPECT_GT(black, 20);

    // The next job gets the next number.
    p.PrintLine("second");
    ASSERT_TRUE(p.EndDoc(&err)) << err;
    EXPECT_NE(sink.lastFile(), pdf);
    EXPECT_EQ(sink.lastFile().string().substr(sink.lastFile().string().size() - 8), "-002.pdf");

    // A folder that cannot be made is reported.
    std::ofstream(dir / "blocker") << "x";
    // blocker is a regular file, so no folder can be made beneath it, even when the test runs as
    // root.
    tav::qt::PdfFolderSink bad(dir / "blocker" / "jobs");
    tav::print::Printer q(&bad);
    q.PrintLine("lost");
    EXPECT_FALSE(q.EndDoc(&err));
    EXPECT_NE(err.find("blocker"), std::string::npos) << err;
    fs::remove_all(dir);
}

TEST(PrintPdf, FontNamesMapToInstalledFamilies) {
    EXPECT_EQ(tav::qt::printFontFamily("Courier New"), "Liberation Mono");
    // Upper and lower case make no difference to the lookup.
    EXPECT_EQ(tav::qt::printFontFamily("COURIER NEW"), "Liberation Mono");
    EXPECT_EQ(tav::qt::printFontFamily("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(tav::qt::printFontFamily("Arial"), "Liberation Sans");
    // A family outside the mapping comes back unchanged.
    EXPECT_EQ(tav::qt::printFontFamily("DejaVu Sans"), "DejaVu Sans");
}

}  // namespace
