#pragma once
// The loading screen shown for three seconds during the start-up. It has no code of its own;
// its data source holds the sales-history database while the start-up checks for a new year.

#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace tav {

class Form3 : public forms::Form {
public:
    explicit Form3(forms::Application& app);

    forms::Label Label3{*this, "Label3"};  // product title
    forms::Label Label1{*this, "Label1"};  // "Loading Please Wait..."
    forms::Label Label2{*this, "Label2"};  // the banner line along the bottom edge
    forms::Line Line1{*this, "Line1"};
    forms::Line Line2{*this, "Line2"};
    forms::Line Line3{*this, "Line3"};
    forms::Line Line4{*this, "Line4"};
    db::DataSource Data1;
};

}  // namespace tav
