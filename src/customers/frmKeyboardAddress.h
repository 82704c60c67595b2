#pragma once
// The address keyboard: the touch-screen way to fill the customer fields of the panel, with
// the street list for picking the street of the address and a customer search.

#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

namespace tav {

class Program;
void OpenAddressKeyboard(Program& p, int16_t field);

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
    forms::ControlArray<forms::CommandButton> butLetter{*this, "butLetter"};
    forms::CommandButton Command1{*this, "Command1"};  // "OK"
    forms::CommandButton Command2{*this, "Command2"};  // "CANCEL"

    void Form_Activate() override;
    void Form_QueryUnload(int& cancel) override;
    void butLetter_Click(int index);
    void address_Change();
    void lstStreets_Click();
    void dbpushpic4_Click();
    void Command1_Click();
    void Command2_Click();

    // The field that receives the keys.
    forms::TextBox* currentField() const { return current_; }

    // Whether the last showing ended with OK (false: CANCEL or the close box).
    bool accepted() const { return accepted_; }

private:
    friend void OpenAddressKeyboard(Program& p, int16_t field);
    void emptyFields();
    forms::TextBox* current_ = nullptr;
    bool accepted_ = false;
    bool searchFound_ = false;  // a search of this showing found its customer
};

// Shows the address keyboard modally on the panel's customer fields, starting in field 1 phone,
// 2 name, 3 address, 4 comment or 5 second address; returns when OK or CANCEL hides it.
void OpenAddressKeyboard(Program& p, int16_t field);

// The letters of an address: the text without its digits and blanks.
std::string AddressLetters(const std::string& address);

}  // namespace tav
