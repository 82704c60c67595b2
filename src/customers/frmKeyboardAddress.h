#pragma once
// The address keyboard: the touch-screen way to fill the customer fields of the panel, with
// the street list for picking the street of the address.

#include "platform/forms/forms.h"

namespace tav {

class frmKeyboardAddress : public forms::Form {
public:
    explicit frmKeyboardAddress(forms::Application& app);

    forms::Label lblCustomerFound{*this, "lblCustomerFound"};
    forms::Label Label3{*this, "Label3"};  // "Phone #"
    forms::TextBox phonenum{*this, "phonenum"};
    forms::PictureBox dbpushpic4{*this, "dbpushpic4"};  // the search button
    forms::Label Label14{*this, "Label14"};  // "Name"
    forms::TextBox nametxt{*this, "nametxt"};
    forms::Label Label15{*this, "Label15"};  // "Address"
    forms::TextBox address{*this, "address"};
    forms::Label Label1{*this, "Label1"};  // "Address"
    forms::TextBox secaddress{*this, "secaddress"};
    forms::Label Label16{*this, "Label16"};  // "Comment"
    forms::TextBox comment{*this, "comment"};
    forms::ListBox lstStreets{*this, "lstStreets"};
    forms::ControlArray<forms::CommandButton> butLetter{*this, "butLetter", 0, 49};
    forms::CommandButton Command1{*this, "Command1"};  // "OK"
    forms::CommandButton Command2{*this, "Command2"};  // "CANCEL"
};

}  // namespace tav
