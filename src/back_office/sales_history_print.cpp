// The sales history printouts: the figures shown (month to date or one day), line by line on
// the station's printer, and the chosen month day by day as one print text.
#include "back_office/cashout.h"
#include "back_office/sales_history.h"
#include "back_office/saleshis.h"
#include "program/fileio.h"
#include "program/program.h"

namespace tav {

using namespace forms;
namespace sh = saleshistory;

void saleshis::SalesToDatePrintout() {
    Program& pr = p();
    const W_SERAFO1& g = pr.g;
    if (subt.Caption().empty()) {
        pr.MsgBox("Nothing to print.", Buttons::OK, "PRINT ERROR");
        return;
    }
    sh::FiguresPrintout in;
    in.mode = Option1.Value() ? 1 : Option2.Value() ? 2 : 0;
    in.monthText = Combo1.Text();
    in.yearText = Combo2.Text();
    in.monthBox = month_.Text();
    in.dayBox = day_.Text();
    in.yearBox = year_.Text();
    in.storeName = g.gStoreName;
    in.storePhone = g.gStorePhone;
    in.sub = subt.Caption();
    in.hst = gstlabel.Caption();
    in.total = totallabel.Caption();
    in.orders = numof.Caption();
    in.printedOn = pr.now();

    // Always the station's printer, in the font it has.
    print::Printer& printer = pr.printer();
    for (const std::string& line : sh::FiguresPrintoutLines(in)) printer.PrintLine(line);
    printer.CurrentY += 13 * g.gPrintFeedLines;
    printer.PrintLine(" ");
    std::string error;
    if (!printer.EndDoc(&error))
        pr.MsgBox("The sales figures could not be printed." + (error.empty() ? std::string() : "\n" + error),
                  Buttons::OK, "PRINT ERROR");
}

void saleshis::MonthSalesPrintout() {
    Program& pr = p();
    const W_SERAFO1& g = pr.g;
    if (g.gUseWindowsPrinter == "yes") {
        pr.printer().FontSize = g.gPrinterFontSize;
        pr.printer().FontName = g.gPrinterFontName;
    }
    // The month chosen now, from the database bound now.
    std::vector<sh::SalesRow> rows;
    if (Data1.isOpen() && !readSales(rows, Combo1.Text())) return;
    if (!sh::MonthCanBeCounted(rows, Combo1.Text())) {
        TellSumTooLarge(pr, "The sales of a day of " + Combo1.Text() + " in " + Data1.displayName());
        return;
    }
    cashout::PrintReport(pr, sh::MonthPrintoutText(rows, Combo1.Text(), Combo2.Text(), g.gPrintTrailer));
}

}  // namespace tav
