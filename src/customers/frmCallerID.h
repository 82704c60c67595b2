#pragma once
// The caller-ID input: a window that is never shown, with one text box. The caller-ID source
// writes the caller's number into Text1; while no order is started, a text of exactly seven
// characters becomes a delivery call and the customer is looked up.

#include "platform/forms/forms.h"

namespace tav {

class frmCallerID : public forms::Form {
public:
    explicit frmCallerID(forms::Application& app);

    forms::TextBox Text1{*this, "Text1"};

    void Text1_Change();
};

}  // namespace tav
