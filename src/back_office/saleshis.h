#pragma once
// The sales history screen: the month-to-date figures of a chosen month, the figures of one
// day, or a month as a list of its days, of the current year (sales.mdb) or a closed year
// (sale<yyyy>.mdb, both in gLocalDir); the printouts of what it shows; the copy of the chosen
// year's database to drive A: as A:\SALE<yyyy>.MDB.
//
// Its data source Data1 is also the channel through which the day end writes the day's row
// into sales.mdb: every activation and the Close bind it back to that file.

#include <cstdint>
#include <string>
#include <vector>

#include "back_office/sales_history.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace tav {

class Program;

class saleshis : public forms::Form {
public:
    explicit saleshis(forms::Application& app);

    db::DataSource Data1;  // gLocalDir & "sales.mdb", table "sales"

    forms::OptionButton Option1{*this, "Option1"};  // month-to-date view
    forms::Label Label2{*this, "Label2"};            // "Sales to date for "
    forms::ComboBox Combo1{*this, "Combo1"};         // month list
    forms::ComboBox Combo2{*this, "Combo2"};         // year list
    forms::OptionButton Option2{*this, "Option2"};  // one-day view
    forms::Label Label3{*this, "Label3"};            // "View sales for"
    forms::ControlArray<forms::Label> Label1{*this, "Label1", 0, 2};  // "dd", "mm", "yy"
    forms::TextBox month_{*this, "month_"};
    forms::TextBox day_{*this, "day_"};
    forms::TextBox year_{*this, "year_"};  // filled from the year list, never typed into
    forms::CommandButton Command1{*this, "Command1"};  // "View"
    forms::CheckBox Check1{*this, "Check1"};            // " In List Form"
    // Figure captions: "Sub $", "PST $", "HST $", "TOTAL $", "NUMBER OF ORDERS".
    forms::ControlArray<forms::Label> Label4{*this, "Label4", 0, 4};
    forms::Label subt{*this, "subt"};
    forms::Label gstlabel{*this, "gstlabel"};
    forms::Label pstlabel{*this, "pstlabel"};  // never visible
    forms::Label totallabel{*this, "totallabel"};
    forms::Label numof{*this, "numof"};
    forms::CommandButton Command2{*this, "Command2"};  // "Print": the figures
    forms::CommandButton Command5{*this, "Command5"};  // "Save": the year to drive A:
    // The list form: its column header, the list, its Print and Close.
    forms::PictureBox Picture1{*this, "Picture1"};
    forms::ControlArray<forms::Label> Label5{*this, "Label5", 0, 4};  // DATE # SUB HST TOTAL
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton Command4{*this, "Command4"};  // "Print": the month
    forms::CommandButton Command3{*this, "Command3"};  // "Close" of the list form
    forms::CommandButton EsCommand1{*this, "EsCommand1"};  // "Close"

    // 1 while the activation fills the lists; the year list's click does nothing then.
    int16_t fillingLists = 0;
    // The closed years' files found by the latest listing (sale*.mdb in gLocalDir).
    std::vector<std::string> saleFiles;

    void Form_Activate() override;

    void Combo1_Click();
    void Combo2_Click();
    void Option1_Click();
    void Option2_Click();
    void month__KeyPress(int& keyAscii);
    void day__KeyPress(int& keyAscii);
    void year__GotFocus();
    void year__Click();
    void Command1_Click();  // View
    void Command2_Click();  // Print: SalesToDatePrintout
    void Command4_Click();  // Print: MonthSalesPrintout
    void Command3_Click();  // Close of the list form
    void Command5_Click();  // Save
    void EsCommand1_Click();  // Close

    // The printouts (sales_history_print.cpp).
    void SalesToDatePrintout();
    void MonthSalesPrintout();

    // Empties the five figures.
    void ClearFigures();
    // Binds Data1 to a sales database (a Windows path), table "sales", and opens it. A file
    // that cannot be opened is named in a message; false then (Data1 stays closed).
    bool BindSales(const std::string& windowsPath);

private:
    Program& p();
    void keyFilter(forms::TextBox& box, int& keyAscii);
    // The rows of the bound table; false (named in a message) when a read failed or a row that
    // the view shows (the month's, or the day's when day is given) is damaged.
    bool readSales(std::vector<saleshistory::SalesRow>& rows, const std::string& month, const std::string& day = "");
    void viewList();
    void viewMonth();
    void viewDay();
};

// Action 6 of the password prompt (which has emptied and hidden itself): shows the sales
// history screen over the disabled order screen and gives it the focus, which runs its
// activation.
void OpenSalesHistory(Program& p);

}  // namespace tav
