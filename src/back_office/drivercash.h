#pragma once
// The driver cash-out screen: settles a delivery driver's cash deliveries.

#include "platform/forms/forms.h"

namespace tav {

class drivercash : public forms::Form {
public:
    explicit drivercash(forms::Application& app);

    forms::ComboBox Combo1{*this, "Combo1"};  // driver names (drop-down list)
};

}  // namespace tav
