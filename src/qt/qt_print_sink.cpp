/*
 * Paints a print job page by page, either on an installed printer or into a PDF file. Both sinks
 * prepare a QPrinter and hand it to paintJob, which takes the lines in job order, scales twips to
 * device pixels and starts a new page when a line no longer fits. A failure comes back as false,
 * with a sentence in *error when the caller passed one. The PDF sink also carries its file counter
 * and last file name from job to job.
 */
#include "qt/qt_print_sink.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <cctype>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "platform/text_encoding.h"

namespace tav::qt {

namespace {

std::string lower(std::string s) {
    // The cast comes first because tolower is undefined for negative values, which bytes above
    // 0x7F are where char is signed.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void installSubstitutions() {
    // Qt's substitution table belongs to the whole process, so it is filled once, however many
    // jobs and sinks there are.
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    });
}

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor colorOf(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QFont fontOf(const print::PrintedLine& line) {
    const std::string family = printFontFamily(line.fontName);
    QFont f(QString::fromStdString(family));
    // The hint steers Qt to another fixed-width font when the family is missing, so columns still
    // line up.
    if (family == "Liberation Mono") f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(line.fontSize > 0 ? line.fontSize : 10);
    f.setBold(line.bold);
    return f;
}

}  // namespace

// Names match whatever their case; an empty name gets the sans family, and an unknown one is
// returned as it came.
std::string printFontFamily(const std::string& fontName) {
    const std::string n = lower(fontName);
    if (n == "courier new" || n == "courier") return "Liberation Mono";
    if (n == "ms sans serif" || n == "arial" || n.empty()) return "Liberation Sans";
    if (n == "times new roman") return "Liberation Serif";
    return fontName;
}

bool paintJob(QPrinter& printer, const print::PrintJob& job, std::string* error) {
    installSubstitutions();
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error) *error = "The printer cannot start the page (painting failed to begin).";
        return false;
    }
    // Device pixels per twip.
    const double perTwip = printer.resolution() / 1440.0;
    // Only the printable height counts. At 600 dpi perTwip is 0.4167, so a line at 1440 twips
    // lands 600 pixels down.
    const double pageHeight = printer.pageRect(QPrinter::DevicePixel).height();
    double pageTop = 0;  // the print position (device pixels) at the top of the current page
    bool ok = true;
    for (const auto& line : job.lines) {
        QFont font = fontOf(line);
        painter.setFont(font);
        painter.setPen(colorOf(line.color));
        QFontMetricsF fm(font, &printer);
        double y = line.y * perTwip - pageTop;
        // The y > 0 test lets a line taller than the page print at the top instead of asking for
        // another page.
        if (y + fm.height() > pageHeight && y > 0) {
            if (!printer.newPage()) {
                ok = false;
                break;
            }
            // The line that overflowed becomes the top of the new page. If it stood at 6625
            // pixels, a line at 6725 is drawn at 100, so spacing carries over; this relies on
            // lines coming in ascending y.
            pageTop = line.y * perTwip;
            y = 0;
        }
        // drawText places the baseline, so the ascent is added to make y the top of the line. An
        // empty line draws nothing but can still turn the page.
        if (!line.text.empty())
            painter.drawText(QPointF(0, y + fm.ascent()), QString::fromStdString(cp1252ToUtf8(line.text)));
    }
    // Ending the painter also runs after a failed newPage, and its own failure counts as a failed
    // job.
    if (!painter.end()) ok = false;
    if (!ok && error) *error = "The printer did not take the whole job.";
    return ok;
}

QtPrintSink::QtPrintSink(std::string printerName) : name_(std::move(printerName)) {}

bool QtPrintSink::printJob(const print::PrintJob& job, std::string* error) {
    QPrinterInfo info = name_.empty() ? QPrinterInfo::defaultPrinter()
                                      : QPrinterInfo::printerInfo(QString::fromStdString(name_));
    if (info.isNull()) {
        if (error)
            *error = name_.empty() ? "No printer is set up on this station."
                                   : "The printer " + name_ + " is not set up on this station.";
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) {
        if (error) *error = "The printer " + info.printerName().toStdString() + " cannot be used.";
        return false;
    }
    printer.setDocName("Tavolena");
    return paintJob(printer, job, error);
}

PdfFolderSink::PdfFolderSink(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool PdfFolderSink::printJob(const print::PrintJob& job, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // This check decides, not the result of create_directories: a folder that already exists is
    // fine, and the error_code forms report failure without throwing.
    if (!std::filesystem::is_directory(folder_, ec)) {
        if (error) *error = "The PDF folder " + folder_.string() + " cannot be made.";
        return false;
    }
    const std::string stamp =
        QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    std::filesystem::path file;
    // The counter runs on across jobs, so two jobs in the same second get different names, such as
    // 001 and 002. The exists test skips files already in the folder.
    do {
        char num[16];
        std::snprintf(num, sizeof num, "%03d", ++counter_);
        file = folder_ / ("job-" + stamp + "-" + num + ".pdf");
    } while (std::filesystem::exists(file, ec) && counter_ < 100000);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setDocName("Tavolena");
    // A separate string keeps paintJob's reason, so the file name can be put in front of it.
    std::string why;
    if (!paintJob(printer, job, &why)) {
        if (error) *error = "The PDF file " + file.string() + " cannot be written: " + why;
        return false;
    }
    // Set only after success, so a failed job leaves the previous file's name in place.
    last_ = file;
    return true;
}

}  // namespace tav::qt
