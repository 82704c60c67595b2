#pragma once
// The customer databases and the lookups that fill the customer panel and the address keyboard.
//
// Customers live per station in gLocalDir: "name.mdb", or "name<prefix>.mdb" for a number whose
// first three characters are one of the six exchange prefixes of customer.dat; each holds the
// table "name" (cusphone, cusname, cusaddress, cusaddress2, comment, good_cust). Form1.Data4 is
// the open customer database; its current record is the customer that the last find or add
// established, which the panel's Ok and the count correction act on.

#include <cstdint>
#include <string>

namespace tav {

class Program;

// gCustomerOnFile / gLastLookupFound as the shared state holds them.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

// A telephone text is valid when its leading number is from 1 to 9,990,000.
bool IsValidPhone(const std::string& phone);
// The message for an invalid number ("Cant do search !!! Error in phone number", "PHONE # ERROR").
void ShowPhoneError(Program& p);

// The Windows path of the customer database for a number: gLocalDir & "name<prefix>.mdb" when
// its first three characters equal one of the six prefixes (as 3-character blank-padded texts),
// else gLocalDir & "name.mdb".
std::string CustomerDatabaseFor(const Program& p, const std::string& phone);

// Whether the day's calling-back list holds the number as one whole entry (a line "phone,").
bool InCallbackList(const std::string& callbackList, const std::string& phone);

// Looks the number up and fills Form4 (name, address, second address, comment label, order
// count, Label19). true when the customer was found.
bool LookupCustomer(Program& p, const std::string& phone);
// The same lookup filling frmKeyboardAddress (no count shown); sets gCustomerOnFile false first.
// It writes nothing: the order count of a customer it found is raised only when the keyboard's
// OK takes the customer (RaiseCurrentCustomerCount). true when the customer was found.
bool LookupCustomerOnKeyboard(Program& p, const std::string& phone);
// Raises the order count of the current customer by one, as a lookup that finds it does.
void RaiseCurrentCustomerCount(Program& p);
// Adds a customer record to the database of the number; each of the last four arguments that is
// empty becomes " " (in the caller's variable too). The new record becomes current and
// gCustomerOnFile true. false (after a message naming the database) when it could not be added.
bool AddCustomer(Program& p, const std::string& phone, std::string& name, std::string& address,
                 std::string& address2, std::string& comment);
// The caller-ID search: gCustomerOnFile false, gLastLookupFound = LookupCustomer(phonenum),
// focus to Form4.dbpushok when found.
void SearchCustomer(Program& p);

// Whether Form1.Data4's current record is the customer that the last find or add established
// (a calling-back check or a fruitless search leaves none). When the database was opened again
// meanwhile, that customer's record is found again and made current.
bool HasCurrentCustomer(Program& p);
void ForgetCurrentCustomer(Program& p);
// Whether the current customer (HasCurrentCustomer) is the one of that number, in that number's
// own database: only that record may take the panel's fields.
bool CurrentCustomerIs(Program& p, const std::string& phone);
// Makes the first record of the number current without counting the call (used when the number
// is on file but no lookup made its record current). false when there is none.
bool FindCustomerRecord(Program& p, const std::string& phone);

// Saves the panel's changed fields into the current customer record (the Ok of the panel and
// the print-and-continue acceptance). withAddress2 false leaves cusaddress2 as stored.
void UpdateKnownCustomer(Program& p, bool withAddress2);

// The order count's Click on the panel: lowers good_cust by one, never below 1.
void CorrectCustomerCount(Program& p);

// Percent-encodes every byte outside the unreserved characters of RFC 3986 (A-Z a-z 0-9 - . _ ~).
std::string PercentEncode(const std::string& utf8);

}  // namespace tav
