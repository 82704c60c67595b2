// The text-file helpers and the print routine every subsystem uses.

#include "program/fileio.h"

#include <cerrno>

#include "platform/files/disk.h"
#include "platform/files/text_files.h"
#include "platform/print/printer.h"
#include "program/vb.h"

namespace tav {

std::string ReadTextFile(Program& p, std::string_view path, size_t maxBytes) {
    const auto host = p.host(path);
    int err = 0;
    auto lines = files::readLines(host, &err, maxBytes);
    if (!lines) {
        if (err == ENOENT || err == ENOTDIR) throw FileError("File not found: " + std::string(path), err);
        throw FileError("The file " + std::string(path) + " " + files::readProblem(err) + ".", err);
    }
    std::string out;
    for (const auto& l : *lines) {
        out += l;
        out += "\r\n";
    }
    if (out.size() > 3) out.resize(out.size() - 2);
    return out;
}

bool WriteTextFile(Program& p, std::string_view path, const std::string& text) {
    return files::writeAllAtomic(p.host(path), text + "\r\n");  // a failed write keeps the old file
}

void AppendTextFile(Program& p, std::string_view path, const std::string& text) {
    if (!files::appendLine(p.host(path), text)) {
        const int err = errno;
        throw FileError("Cannot write to the file " + std::string(path) + " (" + files::errorText(err) + ")", err);
    }
}

void TellSumTooLarge(Program& p, const std::string& what) {
    p.MsgBox(what + " add up to more than can be counted, so no figure is shown for them. One of the "
                    "amounts is damaged.",
             forms::Buttons::OK, "AMOUNT TOO LARGE");
}

std::string ReplaceText(const std::string& text, const std::string& find,
                        const std::string& replacement) {
    if (find.empty() || find == replacement || text.empty()) return text;
    std::string out;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(find, from);
        if (at == std::string::npos) break;
        out.append(text, from, at - from);
        out += replacement;
        from = at + find.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

bool PrintText(Program& p, const std::string& text, std::string* error) {
    if (vb::LCase(p.g.gUseWindowsPrinter) == "yes") {
        print::Printer& printer = p.printer();
        printer.PrintLine(text);
        return printer.EndDoc(error);
    }
    // Plain text to the port: the caller's text and CR LF, nothing else. A port that cannot be
    // written is reported, so that nothing unprinted passes for printed.
    const std::string& port = p.g.gPrinterPortPath;
    if (port.empty()) {
        if (error) *error = "No printer port is set in the station's printer settings.";
        return false;
    }
    return print::writeToPort(p.host(port).string(), text + "\r\n", error, port);
}

}  // namespace tav
