#pragma once
// The sales report screen: the day's bills, the bill viewer and the retrieve watch.

#include "platform/forms/forms.h"

namespace tav {

class sales : public forms::Form {
public:
    explicit sales(forms::Application& app);
    void Form_Load() override;

    forms::CheckBox Check1{*this, "Check1"};  // retrieve watch switch
    forms::Label Label2{*this, "Label2"};     // "Retrieve Watch"

    void Check1_Click();

    bool loaded = false;  // set by the load handler
};

}  // namespace tav
