#pragma once
// The printer object: the state the program sets (font, size, colour, bold, print position)
// and print-a-line / EndDoc. Each EndDoc hands one job to the sink.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tav::print {

// One printed line with the state it was printed in.
struct PrintedLine {
    std::string text;  // Windows-1252, without its line end
    std::string fontName;
    double fontSize = 10;
    uint32_t color = 0;  // &H00BBGGRR&
    bool bold = false;
    int y = 0;  // print position (twips) where the line starts
};

struct PrintJob {
    std::vector<PrintedLine> lines;
    std::string plainText() const;  // the lines joined with "\n"
};

// Where finished jobs go.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // false (with *error) when the job could not be printed.
    virtual bool printJob(const PrintJob& job, std::string* error) = 0;
};

// Keeps every job: tests and the scenario runner.
class CaptureSink : public PrintSink {
public:
    bool printJob(const PrintJob& job, std::string* error) override;
    std::vector<PrintJob> jobs;
    bool failNext = false;  // the next job fails, as an offline printer would
};

class Printer {
public:
    explicit Printer(PrintSink* sink = nullptr) : sink_(sink) {}
    void setSink(PrintSink* s) { sink_ = s; }
    PrintSink* sink() const { return sink_; }

    std::string FontName = "Courier New";
    double FontSize = 10;
    uint32_t ForeColor = 0;
    bool FontBold = false;
    int CurrentY = 0;  // twips

    // Prints text and a line end; embedded CR LF / CR / LF start new lines. Moves CurrentY down.
    void PrintLine(const std::string& text);
    // Hands the page to the sink as one job. false (with *error) when the sink failed.
    bool EndDoc(std::string* error = nullptr);
    void KillDoc();
    bool hasPending() const { return !job_.lines.empty(); }
    // Height of one line in twips at the current font size.
    int lineHeight() const;

private:
    PrintSink* sink_;
    PrintJob job_;
};

// How long a port may take to take a job whole: 10 s unless a test or the scenario runner set
// another limit for this process.
int portTimeLimitMs();
void setPortTimeLimitMs(int ms);

// Raw bytes to a printer port or a file (the port's device file). Failures are reported, naming
// the port as shownName (the station's setting) when given, else by its host path. A device or
// pipe is written without blocking: one that has not taken the whole job within timeLimitMs
// (a printer that is off, a pipe nobody reads) fails the job, and so does a signal that asks
// the station to end while the job waits.
bool writeToPort(const std::string& hostPath, const std::string& bytes, std::string* error,
                 const std::string& shownName = {}, int timeLimitMs = portTimeLimitMs());

}  // namespace tav::print
