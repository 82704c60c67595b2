#pragma once
// The back-office password prompt: a requester stores an action code in gPasswordAction and
// shows the prompt; a correct password runs the action.

#include "platform/forms/forms.h"

namespace tav {

class password : public forms::Form {
public:
    explicit password(forms::Application& app);

    forms::Label Label1{*this, "Label1"};  // "Enter Password"
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton passwordok{*this, "passwordok"};  // "Ok"
    forms::CommandButton EsCommand2{*this, "EsCommand2"};  // "Cancel"
};

}  // namespace tav
