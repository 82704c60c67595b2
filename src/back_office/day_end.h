#pragma once
// The day end: the business-date dialog frmDate and the rules of the business date. The flow
// itself is password::RunDayEnd (day_end.cpp).

#include <string>

#include "platform/forms/forms.h"
#include "platform/system/clock.h"

namespace tav {

class Program;

// "DATE FOR DAY END": month, day and year boxes and Ok. Stays loaded and hidden after Ok; the
// day-end report reads the same three texts.
class frmDate : public forms::Form {
public:
    explicit frmDate(forms::Application& app);

    forms::Label Label1{*this, "Label1"};  // "Enter date . (mm/dd/yyyy)"
    forms::TextBox dayend_month{*this, "dayend_month"};
    forms::TextBox dayend_day{*this, "dayend_day"};
    forms::TextBox dayend_year{*this, "dayend_year"};
    forms::CommandButton EsCommand1{*this, "EsCommand1"};  // "Ok"

    // The title-bar close box cancels the day end (confirmed stays false).
    void Form_QueryUnload(int& cancel) override;
    void box_KeyPress(int& keyAscii);
    void box_DblClick(forms::TextBox& box);
    void EsCommand1_Click();

    // Set by Ok once the date is valid; the flow clears it before showing the dialog.
    bool confirmed = false;
};

// The three texts of a business date, as the boxes hold them.
struct BusinessDate {
    std::string month, day, year;
    std::string text() const { return month + "/" + day + "/" + year; }  // "05/19/2011"
    std::string key() const { return year + month + day; }              // "20110519"
};

// The date the dialog proposes: today's month and year; yesterday's day number when today is
// not the first of the month and it is a Sunday or before noon, else today's; two-digit month
// and day, four-digit year.
BusinessDate ProposedBusinessDate(const sys::DateTime& now);

// Reads "m/d/y" as a calendar date: one or two digits of month and day, a year of one to four
// digits (one or two digits: 00-29 are 20xx, 30-99 are 19xx), and also "yyyy-mm-dd" as other
// tools store it. Only digits count, so a date that reads is safe in a file name.
bool ReadBusinessDate(const std::string& text, int& year, int& month, int& day);
bool IsValidBusinessDate(const BusinessDate& d);

// Whether a sales row's stored date is the business date: the same text, or the same calendar
// day in another form.
bool SameBusinessDay(const std::string& stored, const std::string& entered);

}  // namespace tav
