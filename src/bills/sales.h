#pragma once
// The sales report screen: the day's bills by order type with their sums (sales_report.cpp), the
// bill viewer that pages through the day's bills (sales_viewer.cpp), and the retrieve watch with
// the panel that lists, shows, prints and clears the retrieved-order log (sales_retrieved.cpp).
//
// The screen only reads orders.dat. It is created hidden when the start-up first touches Check1
// and is shown by OpenSalesReport once the back-office password is accepted.

#include <cstdint>
#include <string>

#include "bills/day_bills.h"
#include "bills/retrieved_order_record.h"
#include "platform/forms/forms.h"
#include "program/W_SERAFO1.h"
#include "program/order_record.h"

namespace tav {

class Program;

class sales : public forms::Form {
public:
    explicit sales(forms::Application& app);
    void Form_Load() override;

    // ---- The report (type list, sums, Close) ----------------------------------------------------
    forms::CommandButton DBPUSH1{*this, "DBPUSH1"};            // "Close"
    forms::Label Label3{*this, "Label3"};                      // title of the type list
    forms::Label Label10{*this, "Label10"};                    // "Bill #"
    forms::Label Label12{*this, "Label12"};                    // count of the listed orders
    forms::ListBox delivery{*this, "delivery"};                // the type list
    forms::Label Label6{*this, "Label6"};                      // "SALES $"
    forms::Label DELIVERYSALES{*this, "DELIVERYSALES"};        // sum of the listed orders
    forms::CommandButton hidesales{*this, "hidesales"};        // "Show Sales" / "Hide Sales"
    forms::CommandButton walkin{*this, "walkin"};              // "Walk in"
    forms::CommandButton pickup{*this, "pickup"};              // "Pick up"
    forms::CommandButton deliverybutton{*this, "deliverybutton"};  // "Delivery"
    forms::Label Label7{*this, "Label7"};                      // "TOTAL SALES $"
    forms::Label TOTALSALESLABEL{*this, "TOTALSALESLABEL"};    // the day's total

    // ---- The bill viewer ------------------------------------------------------------------------
    forms::Label Label1{*this, "Label1"};                      // "BILL VIEWER"
    forms::CommandButton EsCommand1{*this, "EsCommand1"};      // "<--"
    forms::CommandButton EsCommand2{*this, "EsCommand2"};      // "-->"
    forms::Label Label13{*this, "Label13"};                    // "BILL # n"
    forms::TextBox Text2{*this, "Text2"};                      // header and item texts
    forms::TextBox Text3{*this, "Text3"};                      // the amounts beside them

    // ---- The retrieve watch and the retrieved-orders panel ------------------------------------
    forms::CheckBox Check1{*this, "Check1"};                   // retrieve watch switch
    forms::Label Label2{*this, "Label2"};                      // "Retrieve Watch"
    forms::CommandButton Command1{*this, "Command1"};          // "View"
    forms::PictureBox Picture1{*this, "Picture1"};             // the panel
    forms::Label Label4{*this, "Label4"};                      // " RETRIEVED ORDERS"
    forms::ListBox List1{*this, "List1"};                      // one line per log entry
    forms::TextBox txtRetrievedOrder{*this, "txtRetrievedOrder"};  // the entry shown
    forms::CommandButton Command4{*this, "Command4"};          // "Clear"
    forms::CommandButton Command2{*this, "Command2"};          // "Print"
    forms::CommandButton Command3{*this, "Command3"};          // "Close" (the panel)

    // Report
    void ListOrdersOfType(const std::string& orderType);
    void hidesales_Click();
    void DBPUSH1_Click();
    // Fills the delivery list, the sums and the viewer from orders.dat; false when the file
    // could not be read (the user has been told).
    bool FillOpeningReport();

    // Viewer
    void StartBillViewer();
    void ShowViewerBill(const OrderRecord& rec);
    void EsCommand1_Click();
    void EsCommand2_Click();

    // Retrieve watch and panel
    void Check1_Click();
    void Command1_Click();
    void List1_Click();
    void ShowRetrievedOrder(int16_t n);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    bool loaded = false;  // set by the load handler

private:
    void showBillAt(int64_t n);
};

// Shows the sales screen over the disabled order screen, filled from the day's orders (the
// back-office action 1, after the password was accepted).
void OpenSalesReport(Program& p);

// ---- The texts of the screen (pure, for the screen and its tests) ----------------------------

// The plain decimal text of an amount: 23.5, 24, 23.99, 0, -3, 0.5.
std::string PlainAmount(Money m);
// "05:45 PM" for a stored "17:45"; the stored text trimmed when it holds no time.
std::string TwelveHourTime(const std::string& stored);

// Which line form of the type list.
enum class SalesLineForm { Opening, Delivery, PickUp, WalkIn };
// One line of the type list for bill billNo (its record number).
std::string SalesListLine(const OrderRecordView& bill, int64_t billNo, SalesLineForm form);
std::string SalesListLine(const OrderRecord& rec, int64_t billNo, SalesLineForm form);
// Whether the record belongs to one of the day's three order types (TypeOfBill).
bool OrderHasType(const OrderRecord& rec);

// The viewer's two columns of one bill (each line CR LF-ended except the last of amounts).
struct ViewerColumns {
    std::string texts, amounts;
};
ViewerColumns ViewerBillText(const OrderRecord& rec, Money tax1Rate, Money tax2Rate);

// One line of the retrieved-orders list: "BILL # 12     $23.50   17:45   ".
std::string RetrievedListLine(const RetrievedOrderRecord& e);

// An entry of the log laid out like a bill. totalLabel is the 32-character label of the total
// line (the customer panel's payment choice at the moment of showing).
std::string RetrievedOrderText(const W_SERAFO1& g, const RetrievedOrderRecord& e,
                               const std::string& totalLabel);

}  // namespace tav
