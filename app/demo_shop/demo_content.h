#pragma once
// What the demo shop holds: the menu, prices, settings texts, customers and streets of
// "Quintaro Pizza". Pure data and the generators of the larger lists; demo_shop.cpp writes it.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tav::demo::content {

// An amount in cents, written "0.00".
std::string cents(int c);

// A menu item: its name (the order line's text) and its price text (nullopt: Null).
struct MenuItem {
    std::string name;
    std::optional<std::string> price;
};

// The Pizza page: 55 rows of scr1 (buttons 0 to 54).
std::vector<MenuItem> pizzaPage();
// page1.dat: the 112 prices in cents, with the 14-character names of their records.
struct PizzaPrice {
    std::string label;
    int cents;
};
std::vector<PizzaPrice> pizzaPrices();
// pizzapri.dat: the price of every topping after the third, SMALL to EXTRA LARGE.
std::array<int, 4> extraToppingCents();
// The Subs, Misc. and Pasta pages (at most 40 rows each).
std::vector<MenuItem> subsPage();
std::vector<MenuItem> miscPage();
std::vector<MenuItem> pastaPage();
// The extras lists of the Subs, Misc. and Pasta pages (extra2, extra3, extra4.mdb).
std::vector<MenuItem> subsExtras();
std::vector<MenuItem> miscExtras();
std::vector<MenuItem> pastaExtras();
// The gourmet list (xtra_top.dat) and the misc list (misc.dat, 24 texts).
std::vector<std::string> gourmetToppings();
std::vector<std::string> miscList();
// "label=value" lines after the header of each settings file.
std::vector<std::string> drinks();
std::vector<std::string> specials();
std::vector<std::string> twinSpecials();
std::vector<std::string> discountLines();  // 48 lines

// Customers of the name tables.
struct Customer {
    std::string phone, name, address, address2, comment;
    std::optional<int> goodCust;
};
// The exchange prefixes of customer.dat: six 3-character places, the shop's three exchanges
// (744, 748, 749) and three blank ones.
std::array<std::string, 6> exchangePrefixes();
// The handful of customers of each database: key "" is name.mdb (the first), else the prefix.
std::vector<std::pair<std::string, std::vector<Customer>>> demoCustomers();
// count customers, three in ten on the shop's exchanges and the others on exchanges that
// customer.dat does not name (name.mdb); unique numbers, none equal to a demo customer's,
// addresses on the given streets.
std::vector<Customer> bulkCustomers(int count, const std::vector<std::string>& streets);

// count street names (unique, upper case, at most 20 characters); the streets of the demo
// customers and of the store come first.
std::vector<std::string> streets(int count);

// One business day of the sales history. The demo shop charges no second tax: pst is 0.
struct SalesDay {
    std::string date;  // mm/dd/yyyy
    int salesCents, gstCents, pstCents, orders;
};
// days business days from firstMonth/firstDay of year on, one a day.
std::vector<SalesDay> salesDays(int year, int firstMonth, int firstDay, int days);

}  // namespace tav::demo::content
