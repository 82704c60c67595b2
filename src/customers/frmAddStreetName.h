#pragma once
// The small window that adds a street to the street database and to the panel's street list.

#include "platform/forms/forms.h"

namespace tav {

class frmAddStreetName : public forms::Form {
public:
    explicit frmAddStreetName(forms::Application& app);

    forms::Label Label1{*this, "Label1"};  // "Street Name: "
    forms::TextBox txtStreetName{*this, "txtStreetName"};
    forms::CommandButton cmdAdd{*this, "cmdAdd"};        // "Add"
    forms::CommandButton cmdCancel{*this, "cmdCancel"};  // "Cancel"

    void Form_Activate() override;
    void cmdAdd_Click();
    void cmdCancel_Click();
};

// The street name proposed from an address: the text after its leading digits, trimmed ("12
// MAIN ST" gives "MAIN ST"); "" when every character but the last is a digit.
std::string ProposedStreetName(const std::string& address);

}  // namespace tav
