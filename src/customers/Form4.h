#pragma once
// The order-type and customer panel: every order starts here. The panel holds the order's
// customer data in its controls, which the rest of the program reads.

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace tav {

class Form4 : public forms::Form {
public:
    explicit Form4(forms::Application& app);

    // Order type
    forms::CommandButton dbpush4{*this, "dbpush4"};  // "Walkin"
    forms::CommandButton dbpush5{*this, "dbpush5"};  // "Pickup"
    forms::CommandButton dbpush6{*this, "dbpush6"};  // "Delivery"
    forms::ControlArray<forms::Label> walkin{*this, "walkin", 0, 0};
    forms::ControlArray<forms::Label> pckup{*this, "pckup", 1, 1};
    forms::ControlArray<forms::Label> delivery{*this, "delivery", 2, 2};
    forms::TextBox txtFocusMonitor{*this, "txtFocusMonitor"};
    forms::Label Label17{*this, "Label17"};  // the order type

    // Lookup result, recall
    forms::Label Label19{*this, "Label19"};  // "Customer Found !!!"
    forms::Label Label2{*this, "Label2"};    // "Elapsed Time"
    forms::Label Label4{*this, "Label4"};    // elapsed minutes
    forms::Label Label8{*this, "Label8"};    // "Bill #"
    forms::Label billnumberlabel{*this, "billnumberlabel"};
    forms::CommandButton cancel{*this, "cancel"};  // "&Clear"
    forms::CommandButton Retrieve{*this, "Retrieve"};
    forms::TextBox Text2{*this, "Text2"};

    // Customer
    forms::Label Label3{*this, "Label3"};  // "Phone #"
    forms::TextBox phonenum{*this, "phonenum"};
    forms::Label lblViewLastOrder{*this, "lblViewLastOrder"};
    forms::Label Label5{*this, "Label5"};
    forms::Label Label14{*this, "Label14"};  // "Name"
    forms::TextBox nametxt{*this, "nametxt"};
    forms::Label Label15{*this, "Label15"};  // "Address"
    forms::TextBox address{*this, "address"};
    forms::Label lblAddStreetName{*this, "lblAddStreetName"};
    forms::Label lblDotDotDot{*this, "lblDotDotDot"};
    forms::PictureBox picGoogleMaps{*this, "picGoogleMaps"};
    forms::Label Label1{*this, "Label1"};  // "Address" (second line)
    forms::TextBox secaddress{*this, "secaddress"};
    forms::CommandButton Command1{*this, "Command1"};  // "Comment"
    forms::Label comment{*this, "comment"};
    forms::CommandButton dbpushpic4{*this, "dbpushpic4"};  // "Search"
    forms::CommandButton dbpushok{*this, "dbpushok"};      // "Ok"

    // Payment (one group)
    forms::OptionButton Option1{*this, "Option1"};  // "CASH"
    forms::OptionButton VISA{*this, "VISA"};
    forms::OptionButton MASTERCARD{*this, "MASTERCARD"};
    forms::OptionButton AMEX{*this, "AMEX"};
    forms::OptionButton radInterac{*this, "radInterac"};
    forms::PictureBox Picture1{*this, "Picture1"};
    forms::PictureBox Picture2{*this, "Picture2"};
    forms::PictureBox Picture3{*this, "Picture3"};
    forms::PictureBox interac{*this, "interac"};

    forms::Label Label20{*this, "Label20"};  // "ORDER #"
    forms::Label pcalls{*this, "pcalls"};
    forms::Label Label18{*this, "Label18"};  // clock
    forms::ListBox List3{*this, "List3"};    // street list
    forms::Timer TIMETIMER{*this, "TIMETIMER"};

    // True while Form1.Data4's current record is the customer that the last find or add on
    // this panel (or the address keyboard) established.
    bool customerRecordCurrent = false;
    // That customer's fields as last read or written (cusphone, cusname, cusaddress,
    // cusaddress2, comment, good_cust; nullopt is Null), by which the record is found again
    // when something reopened the database in between (the backup does).
    std::vector<std::optional<std::string>> customerRecordFields;
    // The customer database file as Form1.Data4 last read or wrote it (time and size), so a
    // lookup in an unchanged database need not open it again.
    std::string customerDatabaseStamp;
    // The customer database (its Windows path) whose last read failed, with the reason: nothing
    // is added to it until a lookup reads it without failure.
    std::string failedCustomerDatabase, failedCustomerDatabaseError;

    // Event handlers
    void Form_KeyDown(int& keyCode, int shift) override;
    void dbpush4_Click();
    void dbpush5_Click();
    void dbpush6_Click();
    void ArmedReset();  // GotFocus of dbpush4 and txtFocusMonitor
    void txtFocusMonitor_KeyPress(int& keyAscii);
    void cancel_Click();
    void Retrieve_Click();
    void Text2_KeyPress(int& keyAscii);
    void Text2_KeyDown(int& keyCode, int shift);
    void Text2_DblClick();
    void Text2_GotFocus();
    void phonenum_KeyPress(int& keyAscii);
    void phonenum_KeyDown(int& keyCode, int shift);
    void nametxt_KeyPress(int& keyAscii);
    void nametxt_KeyDown(int& keyCode, int shift);
    void address_KeyPress(int& keyAscii);
    void address_KeyDown(int& keyCode, int shift);
    void secaddress_KeyPress(int& keyAscii);
    void secaddress_KeyDown(int& keyCode, int shift);
    void Command1_Click();
    void dbpushpic4_Click();
    void dbpushok_Click();
    void Payment_Click();  // every option button of the payment group
    void SelectPayment(forms::OptionButton& option);  // a card picture
    void picGoogleMaps_Click();
    void pcalls_Click();
    void TIMETIMER_Timer();

    // Street list and completion (street_list.cpp)
    void ScrollStreetListToPrefix(const std::string& letters, int count);
    void List3_MouseDown(int button, int shift, int x, int y);
    void List3_KeyDown(int& keyCode, int shift);
    void List3_Click();
    void OpenAddStreetName();  // Click of lblAddStreetName and lblDotDotDot
    // The "+" (lblViewLastOrder) and "..." (Label5) beside the phone box open the last order
    // view (last_order.cpp).
    void lblViewLastOrder_Click();
    void Label5_Click();

private:
    // Binds the last order view's two handlers as the panel is built (last_order.cpp).
    bool bindLastOrderView();
    bool lastOrderViewBound_ = bindLastOrderView();
    // Hides the panel and hands the focus to the order screen's key catcher.
    void ClosePanel();
};

}  // namespace tav
