#pragma once
// The calling-back window: a caller-ID number whose customer already has a pick-up or delivery
// order today shows that order, with the minutes since it was entered, and can recall it.

#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/forms.h"

namespace tav {

class Program;

class frmCustomerCallingBack : public forms::Form {
public:
    explicit frmCustomerCallingBack(forms::Application& app);

    forms::Label Label1{*this, "Label1"};  // "Phone Number "
    forms::Label lblPhoneNumber{*this, "lblPhoneNumber"};
    forms::Label Label2{*this, "Label2"};  // "Bill Number"
    forms::Label lblBillNumber{*this, "lblBillNumber"};
    forms::Label Label3{*this, "Label3"};  // "Order Type"
    forms::Label lblOrderType{*this, "lblOrderType"};
    forms::Label Label4{*this, "Label4"};  // "Name"
    forms::Label lblCustomerName{*this, "lblCustomerName"};
    forms::Label Label5{*this, "Label5"};  // "Address"
    forms::Label lblCustomerAddress{*this, "lblCustomerAddress"};
    forms::Label Label6{*this, "Label6"};  // "Time Since Order"
    forms::Label lblTimeSince{*this, "lblTimeSince"};
    forms::CommandButton cmdRetrieveOrder{*this, "cmdRetrieveOrder"};  // "Retrieve Order"
    forms::CommandButton cmdClose{*this, "cmdClose"};                  // "Close"

    void cmdClose_Click();
};

// Finds the number's first order of the day in orders.dat and shows it in the window, with the
// elapsed minutes (and their colour on Form4.Label4). false, showing nothing, when no order of
// the day carries the number (or the file cannot be read).
bool ShowCustomerCallingBack(Program& p, const std::string& phone);
// Retrieve Order: hands the number to the panel's recall box, whose focus runs the recall.
void RetrieveCallingBackOrder(Program& p);

// Minutes from an order's "HH:MM" time to the time of day now, both without seconds; negative
// when the order's time of day is later than now; nullopt when the stored time is damaged
// (MinuteOfDay).
std::optional<int> MinutesSinceOrder(std::string_view timeEntered, int nowHour, int nowMinute);
// The elapsed-time colour: green up to 35 minutes, yellow up to 50, red above; nullopt for a
// negative number (the colour stays).
std::optional<forms::Color> ElapsedTimeColor(int minutes);

}  // namespace tav
