#pragma once
// The customer database report: every customer record of the database that the maintenance
// screen Form2 holds open, one line each with the telephone number, the first address line and
// the order count, under a title naming the database and the date. Run by the password prompt
// after a correct password for action 4.

#include <string>
#include <vector>

#include "platform/db/db.h"

namespace tav {

class Program;

// The action: refuses when Form2 shows no customer (its phone label is empty), otherwise asks
// first, then prints the whole table from its first record through PrintText. Empties and hides
// the password prompt; the focus ends on Form2's Close button.
void PrintCustomerDatabaseReport(Program& p);

// One customer's line after its leading blank: the telephone number read as a number with its
// sign place, five blanks, the address cut or padded to 31 characters, three blanks, the order
// count with its sign place. Empty when the telephone number or the count is empty; a damaged
// count (no whole number from 0 to 32767) is left out, never printed as a figure.
std::string CustomerReportLine(const db::Value& phone, const db::Value& address, const db::Value& count);

// The whole report text for the rows from the recordset's first to its end (the walk leaves it
// past its last record); databaseName and date go into the title. *damaged gets the telephone
// number of each record whose count is damaged.
std::string CustomerDatabaseReportText(Program& p, db::Recordset& rs, const std::string& databaseName,
                                       const std::string& date, std::vector<std::string>* damaged = nullptr);

}  // namespace tav
