#pragma once
// The driver cash-out screen: settles a delivery driver's cash deliveries. The day's delivery
// orders that are not cashed out are listed (cash in Outstanding Deliveries, card and Interac
// in Credit/Interact Orders); the bills the driver took out are tapped over into Your
// Deliveries, which keeps their count, Sub Total and the Amount Due after the driver's credit
// tips and pay. Print marks those bills cashed out and prints the DRIVER CASHOUT slip; Unclaim
// takes one cashed-out delivery back. The screen is loaded hidden and disabled at start-up (the
// driver list is filled then) and opened from the order screen's "Driver Cash Out".

#include <optional>
#include <vector>

#include "back_office/cashout.h"
#include "platform/forms/forms.h"
#include "program/W_SERAFO1.h"

namespace tav {

class Program;
class drivercash : public forms::Form {
public:
    explicit drivercash(forms::Application& app);

    forms::CommandButton Command4{*this, "Command4"};  // "Print Delivery Report"
    forms::Label credit{*this, "credit"};              // "Credit/Interact Orders"
    forms::ListBox creditcard{*this, "creditcard"};    // card lines, for reference only
    forms::ControlArray<forms::Label> Label2{*this, "Label2", 0, 1};   // list titles
    forms::ControlArray<forms::Label> Label10{*this, "Label10", 0, 1};  // "Bill #"
    forms::ControlArray<forms::Label> Label8{*this, "Label8", 0, 1};   // "Address"
    forms::ControlArray<forms::Label> Label9{*this, "Label9", 0, 1};   // "$$$"
    forms::ListBox List3{*this, "List3"};              // Your Deliveries
    forms::Label countlabel{*this, "countlabel"};
    forms::ControlArray<forms::Label> Label6{*this, "Label6", 0, 1};   // "Driver name :", "Sub Total $"
    forms::ComboBox Combo1{*this, "Combo1"};           // driver names (drop-down list)
    forms::Label subtot{*this, "subtot"};              // Sub Total
    forms::ControlArray<forms::Label> Label7{*this, "Label7", 0, 2};   // "Amount Due $", "- Credit Tips $", "- Pay $"
    forms::TextBox lesscredit{*this, "lesscredit"};    // Credit Tips
    forms::TextBox lesspay{*this, "lesspay"};          // Pay
    forms::Label AMOUNTDUE{*this, "AMOUNTDUE"};        // Amount Due
    forms::CommandButton Command1{*this, "Command1"};  // "Print": the cash-out
    forms::ListBox List2{*this, "List2"};              // Outstanding Deliveries
    forms::CommandButton Command2{*this, "Command2"};  // "Load All"
    forms::CommandButton Command3{*this, "Command3"};  // "Clear"
    forms::CommandButton Command5{*this, "Command5"};  // "Print": the unclaimed orders report
    forms::CommandButton Command6{*this, "Command6"};  // "Select All"
    forms::CommandButton Command7{*this, "Command7"};  // "Unclaim"
    forms::CommandButton EsCommand1{*this, "EsCommand1"};  // "Close"
    // The unclaim panel.
    forms::PictureBox Picture1{*this, "Picture1"};
    forms::Label Label3{*this, "Label3"};              // "Unclaim Deliveries"
    forms::Label Label1{*this, "Label1"};              // "Enter bill # to unclaim"
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton unclaimit{*this, "unclaimit"};    // "Ok"
    forms::CommandButton EsCommand3{*this, "EsCommand3"};  // "Close" of the panel

    // Opening from the order screen's menu: fills the lists from the day's order file and shows
    // the screen over the disabled order screen. Nothing opens when the file cannot be read.
    void Open();

    // Handlers.
    void List2_Click();
    void List3_Click();
    void creditcard_Click();
    void Command6_Click();  // Select All
    void Command2_Click();  // Load All
    void Command3_Click();  // Clear
    void Command5_Click();  // the unclaimed orders report, through the password prompt
    void Command4_Click();  // the delivery report
    void Combo1_Click();
    void amountBox_GotFocus(forms::TextBox& box);
    void amountBox_KeyPress(forms::TextBox& box, int& keyAscii);
    void amountBox_DblClick(forms::TextBox& box);
    void EsCommand1_Click();  // Close
    // The cash-out slip and the unclaim.
    void Command1_Click();
    void Command7_Click();
    void Text1_KeyPress(int& keyAscii);
    void unclaimit_Click();
    void EsCommand3_Click();

    // " 3 DELIVERIES" for three lines in Your Deliveries.
    static std::string CountCaption(int lines);

    // The day's bills as read when the lists were last filled: what every listed line's bill must
    // still be when it is marked.
    const std::vector<cashout::DayBill>& listedBills() const { return listed_; }

private:
    Program& p();
    // Amount Due from the Sub Total just summed (money) or from the shown texts.
    void ShowAmountDue(Money subTotal);
    void ShowAmountDueFromTexts();
    // Sub Total of YOUR DELIVERIES and the amount due; neither, with a message, when the bills'
    // totals add up to more than can be counted.
    void ShowSubTotal(const std::vector<cashout::DayBill>& bills, bool dueFromTexts);
    void ShowCount();
    // Sums Your Deliveries from the day's file; false (after its message) when it cannot be read.
    bool SumYourDeliveries(std::optional<Money>& sum);
    // Refills Outstanding Deliveries with the deliveries that pass `keep`.
    template <class Keep>
    bool RefillOutstanding(Keep keep);
    bool busy_ = false;  // a move is under way (its own list writes fire Click again)
    std::vector<cashout::DayBill> listed_;
};

}  // namespace tav
