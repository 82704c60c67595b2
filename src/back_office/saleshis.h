#pragma once
// The sales history screen. Its data source is also the channel through which the day end
// writes the day's row into sales.mdb.

#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace tav {

class saleshis : public forms::Form {
public:
    explicit saleshis(forms::Application& app);

    db::DataSource Data1;  // gLocalDir & "sales.mdb", table "sales"
};

}  // namespace tav
