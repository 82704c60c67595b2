#pragma once
// The weekly backup reminder, shown over the customer panel on Fridays.

#include "platform/forms/forms.h"

namespace tav {

class reminder : public forms::Form {
public:
    explicit reminder(forms::Application& app);

    forms::Label Label1{*this, "Label1"};
    forms::CommandButton Command1{*this, "Command1"};  // "OK"

    void Command1_Click();
};

}  // namespace tav
