#pragma once
// The customer database maintenance screen: browse and delete customers of the four local
// customer databases, clean, search, count and print them, and keep the street list.

#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace tav {

class Form2 : public forms::Form {
public:
    explicit Form2(forms::Application& app);
    void Form_Load() override;

    db::DataSource Data1;  // table "name" of the selected customer database
    forms::Label Label3{*this, "Label3"};  // "Phone #"
    forms::Label Label4{*this, "Label4"};  // "Name"
    forms::Label Label5{*this, "Label5"};  // "Address"
    forms::Label Label6{*this, "Label6"};  // "Comment"
    forms::Label Label7{*this, "Label7"};  // bound: cusphone
    forms::Label Label8{*this, "Label8"};  // bound: cusname
    forms::Label Label9{*this, "Label9"};  // bound: cusaddress
    forms::Label Label10{*this, "Label10"};  // bound: comment
    forms::Label Label1{*this, "Label1"};  // "Database's"
    forms::Label labelname{*this, "labelname"};
    forms::Label Label13{*this, "Label13"};
    forms::Label Label14{*this, "Label14"};
    forms::Label Label15{*this, "Label15"};
    forms::Label Label11{*this, "Label11"};  // "# of Customers"
    forms::Label Label12{*this, "Label12"};
    forms::CommandButton butDelete{*this, "butDelete"};
    forms::CommandButton Command1{*this, "Command1"};  // "Clean Databases"
    forms::CommandButton Command2{*this, "Command2"};  // "Search for"
    forms::TextBox Text2{*this, "Text2"};
    forms::CommandButton Command3{*this, "Command3"};  // "Customer Count"
    forms::CommandButton Command4{*this, "Command4"};  // "Print Report"
    forms::PictureBox PLEASEWAIT{*this, "PLEASEWAIT"};
    forms::Label waitmessage{*this, "waitmessage"};
    forms::PictureBox searchresults{*this, "searchresults"};
    forms::ListBox List2{*this, "List2"};
    forms::Label Label20{*this, "Label20"};
    forms::CommandButton Command5{*this, "Command5"};  // "Print"
    forms::CommandButton Command6{*this, "Command6"};  // "Ok"
    forms::Label Label16{*this, "Label16"};  // "Street List"
    forms::Label Label2{*this, "Label2"};    // street count
    forms::ListBox List1{*this, "List1"};
    forms::Label Label17{*this, "Label17"};  // "Street name to add"
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton Command8{*this, "Command8"};  // "Add"
    forms::CommandButton Command7{*this, "Command7"};  // "Delete"
    forms::CommandButton form2ok{*this, "form2ok"};    // "Close"
};

}  // namespace tav
