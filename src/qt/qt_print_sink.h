#pragma once
// Print jobs on paper: the station's printer through the system's print service (CUPS), or PDF
// files in a folder when the settings ask for that.
//
// Each line is drawn at its print position (twips, 20 to a point) in its font, size, colour
// (&H00BBGGRR&) and weight. "Courier New" prints as "Liberation Mono", "MS Sans Serif" and
// "Arial" as "Liberation Sans". Text is Windows-1252 in the job and converted here.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/print/printer.h"

class QPrinter;

namespace tav::qt {

// The installed family that stands in for a font name of the program.
std::string printFontFamily(const std::string& fontName);

// Draws the job on a printer that is set up (page size, output); a job longer than a page goes
// on over further pages. false (with *error) when painting cannot start.
bool paintJob(QPrinter& printer, const print::PrintJob& job, std::string* error);

// The station's printer: the one named, or the default printer when the name is empty. The
// printer is looked up at each job, so a printer set up later is found.
class QtPrintSink : public print::PrintSink {
public:
    explicit QtPrintSink(std::string printerName = {});
    bool printJob(const print::PrintJob& job, std::string* error) override;
    const std::string& printerName() const { return name_; }

private:
    std::string name_;
};

// One PDF file per job in the folder (made when missing): job-<yyyymmdd>-<hhmmss>-<nnn>.pdf.
class PdfFolderSink : public print::PrintSink {
public:
    explicit PdfFolderSink(std::filesystem::path folder);
    bool printJob(const print::PrintJob& job, std::string* error) override;
    const std::filesystem::path& folder() const { return folder_; }
    // The file of the last job written ("" before the first).
    const std::filesystem::path& lastFile() const { return last_; }

private:
    std::filesystem::path folder_, last_;
    int counter_ = 0;
};

}  // namespace tav::qt
