/*
 * Supplies the contents of the demo shop as lists in memory: menu pages, prices, settings texts,
 * customers, streets and sales days. Nothing here touches the disk or keeps state between calls,
 * and equal arguments give equal lists. The arrays of four share one size index, 0 for small to 3
 * for extra large; pizzaPrices and discountLines both compute from them, so a changed price
 * reaches the price records and the deal lines together. Position matters in the menu and price
 * lists, because it becomes a button or record number when they are written. bulkCustomers reads
 * demoCustomers to keep phone numbers apart.
 */
#include "demo_shop/demo_content.h"

#include <chrono>
#include <cstdio>
#include <set>

namespace tav::demo::content {

// The sign is written by itself and the digits come from the absolute value, because -5 / 100 is 0
// and would lose the minus: -5 gives "-0.05" and 1299 gives "12.99".
std::string cents(int c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d.%02d", c < 0 ? "-" : "", (c < 0 ? -c : c) / 100,
                  (c < 0 ? -c : c) % 100);
    return buf;
}

namespace {

// Rows 0 to 3 of the Pizza page; the leading blank is part of the name that pizzaPage stores.
const char* const kSizeNames[4] = {" SMALL", " MEDIUM", " LARGE", " EXTRA LARGE"};
const char* const kSizeLabels[4] = {"Small", "Medium", "Large", "Extra Large"};
// Two characters each: shortLabel counts on that width to stay within 14 characters.
const char* const kSizeShort[4] = {"SM", "MD", "LG", "XL"};

// Plain pizza, the first three toppings, and the premium price of "DOUBLE CHEESE" and the
// first three gourmet toppings, by size.
constexpr std::array<int, 4> kPlain = {899, 1199, 1499, 1799};
constexpr std::array<int, 4> kTopping = {125, 150, 175, 200};
// Price of each topping from the fourth on. It is lower than kTopping in each size and leaves
// through extraToppingCents, not through the 112 price records.
constexpr std::array<int, 4> kExtraTopping = {100, 125, 150, 175};
constexpr std::array<int, 4> kPremium = {200, 250, 300, 350};

// A named pizza with its full price in cents for the four sizes. pizzaPrices subtracts kPlain from
// it, so a change of kPlain alone alters the stored surcharges but leaves the specialties' totals
// as they are.
struct Specialty {
    const char* name;
    std::array<int, 4> price;  // the menu's price of the whole pizza, by size
};

// Buttons 4 to 18 (the upper block) and 19 to 26 (the "-->" panel), at their menu prices. A
// specialty's line follows its size line, which carries the plain pizza's price, so page1.dat
// holds what the specialty adds to it.
const Specialty kSpecialties[23] = {
    {"DELUXE", {1299, 1699, 2099, 2499}},        {"HAWAIIAN", {1199, 1549, 1949, 2349}},
    {"MEAT LOVERS", {1349, 1799, 2199, 2599}},   {"VEGETARIAN", {1249, 1649, 2049, 2449}},
    {"SUPREME", {1399, 1849, 2249, 2649}},       {"MARGHERITA", {1099, 1449, 1799, 2149}},
    {"BBQ CHICKEN", {1349, 1799, 2199, 2599}},   {"CANADIAN", {1249, 1649, 2049, 2449}},
    {"SPICY ITALIAN", {1299, 1699, 2099, 2499}}, {"GREEK", {1299, 1699, 2099, 2499}},
    {"MEXICAN", {1299, 1699, 2099, 2499}},       {"FOUR CHEESE", {1199, 1549, 1949, 2349}},
    {"TACO PIZZA", {1299, 1699, 2099, 2499}},    {"BUFFALO CHKN", {1349, 1799, 2199, 2599}},
    {"GARDEN FRESH", {1249, 1649, 2049, 2449}},  {"PESTO CHICKEN", {1449, 1899, 2349, 2799}},
    {"PRIMAVERA", {1399, 1849, 2299, 2749}},     {"PROSCIUTTO", {1499, 1949, 2399, 2849}},
    {"MEDITERRANEAN", {1449, 1899, 2349, 2799}}, {"SHRIMP SCAMPI", {1549, 1999, 2449, 2899}},
    {"CAPRICCIOSA", {1449, 1899, 2349, 2799}},   {"TUSCAN", {1449, 1899, 2349, 2799}},
    {"STEAK + ONION", {1549, 1999, 2449, 2899}},
};

// Buttons 27 to 44, in this order. Adding or dropping one would shift DOUBLE CHEESE off button 45
// and move the fixed-price items behind it.
const char* const kToppings[18] = {
    "PEPPERONI",   "MUSHROOMS",   "GREEN PEPPERS", "ONIONS",       "BACON",        "HAM",
    "SAUSAGE",     "GROUND BEEF", "PINEAPPLE",     "BLACK OLIVES", "GREEN OLIVES", "TOMATOES",
    "HOT PEPPERS", "JALAPENOS",   "ANCHOVIES",     "CHICKEN",      "SALAMI",       "EXTRA CHEESE",
};

// Cuts the name to 11 characters so that a blank and the two-letter size still fit in 14: "PESTO
// CHICKEN" in small becomes "PESTO CHICK SM". Cutting just the finished label would drop the size
// from long names.
std::string shortLabel(const std::string& name, int size) {
    std::string l = name.substr(0, 11) + " " + kSizeShort[size];
    return l.substr(0, 14);
}

}  // namespace

// A row's position is its button number: 4 sizes, 23 specialties (4 to 26), 18 toppings (27 to
// 44), one premium item and 9 fixed-price items make 55. The first 46 rows carry no price text
// because their prices depend on the size and are kept elsewhere.
std::vector<MenuItem> pizzaPage() {
    std::vector<MenuItem> page;
    for (const char* s : kSizeNames) page.push_back({s, std::nullopt});
    for (const auto& sp : kSpecialties) page.push_back({sp.name, std::nullopt});
    for (const char* t : kToppings) page.push_back({t, std::nullopt});
    page.push_back({"DOUBLE CHEESE", std::nullopt});  // 45: priced by size
    // 46 to 54: fixed prices.
    const std::pair<const char*, int> fixed[9] = {
        {"GARLIC BREAD", 499}, {"CHEESE BREAD", 649}, {"WINGS 10 PC", 1299},
        {"CAESAR SALAD", 799}, {"GARDEN SALAD", 699}, {"BREADSTICKS", 549},
        {"CALZONE", 1399},     {"PANZEROTTI", 1299},  {"DIPPING SAUCE", 99},
    };
    for (const auto& [n, c] : fixed) page.push_back({n, cents(c)});
    return page;
}

std::vector<PizzaPrice> pizzaPrices() {
    // The blocks below fill the 112 elements exactly once: 0 to 15 hold plain and topping prices,
    // 16 to 59 buttons 4 to 14, 60 to 63 the premium prices, and 64 to 111 buttons 15 to 26. A
    // block that grows would overwrite its neighbour.
    std::vector<PizzaPrice> p(112);
    for (int s = 0; s < 4; ++s) {
        // Each size owns four neighbours, the plain pizza and then its three toppings: for large
        // (s = 2) that is element 8 at 1499 and elements 9 to 11 at 175.
        p[4 * s] = {std::string("PLAIN ") + kSizeShort[s], kPlain[s]};
        for (int t = 1; t <= 3; ++t)
            p[4 * s + t] = {"TOPPING " + std::to_string(t) + " " + kSizeShort[s], kTopping[s]};
        p[60 + s] = {std::string("PREMIUM ") + kSizeShort[s], kPremium[s]};
    }
    // Buttons 4 to 14 take elements 4i + s, buttons 15 to 26 elements 4(i + 1) + s.
    for (int i = 4; i <= 26; ++i) {
        const Specialty& sp = kSpecialties[i - 4];
        // From button 15 on the index skips four places, which the premium prices occupy: button
        // 14 starts at 56 and button 15 at 64.
        int base = i <= 14 ? 4 * i : 4 * (i + 1);
        // Stores the surcharge over the plain pizza: DELUXE in small is 1299 - 899 = 400, in
        // element 16. The full price here would charge the plain pizza twice, once on the size
        // line and once on the specialty's.
        for (int s = 0; s < 4; ++s) p[base + s] = {shortLabel(sp.name, s), sp.price[s] - kPlain[s]};
    }
    return p;
}

std::array<int, 4> extraToppingCents() { return kExtraTopping; }

std::vector<MenuItem> subsPage() {
    const std::pair<const char*, int> subs[] = {
        // First column: the classics; second: hot subs; third: wraps.
        {"ITALIAN", 949},    {"MEATBALL", 899},   {"STEAK", 1099},     {"CHKN PARM", 1049},
        {"VEGGIE", 849},     {"CLUB", 999},       {"TURKEY", 949},     {"HAM+CHEESE", 899},
        {"TUNA", 899},       {"BLT", 849},        {"PHILLY", 1149},    {"ROAST BEEF", 1049},
        {"BBQ PORK", 1049},  {"PIZZA SUB", 949},  {"SALAMI", 899},     {"CHKN BACON", 1099},
        {"DONAIR", 1099},    {"SEAFOOD", 1149},   {"EGG SALAD", 799},  {"ASSORTED", 999},
        {"CHKN WRAP", 999},  {"VEGGIE WRP", 899}, {"CAESAR WRP", 949}, {"GREEK WRAP", 949},
        {"BUFFALO WR", 999},
    };
    std::vector<MenuItem> page;
    for (const auto& [n, c] : subs) page.push_back({n, cents(c)});
    return page;
}

// An amount of 0 becomes the text "0.00" and not Null, so PARTY PLATES has a price like its
// neighbours.
std::vector<MenuItem> miscPage() {
    const std::pair<const char*, int> misc[] = {
        {"GARLIC FINGERS", 1099}, {"WINGS 20 PC", 2399},   {"CHICKEN STRIPS", 999},
        {"FRENCH FRIES", 449},    {"POUTINE", 749},        {"ONION RINGS", 549},
        {"MOZZA STICKS", 799},    {"NACHOS GRANDE", 1199}, {"GREEK SALAD", 849},
        {"ANTIPASTO", 999},       {"CHEESECAKE", 549},     {"TIRAMISU", 599},
        {"BROWNIE", 349},         {"CINNAMON BITES", 599}, {"COOKIES (3)", 399},
        {"ICE CREAM PINT", 699},  {"DELIVERY FEE", 300},   {"PARTY PLATES", 0},
    };
    std::vector<MenuItem> page;
    for (const auto& [n, c] : misc) page.push_back({n, cents(c)});
    return page;
}

// Dishes come first, then sauces and side items from MEAT SAUCE on, 24 rows together. Longer names
// are shortened to 14 characters, as in "FETTUCCINE ALF".
std::vector<MenuItem> pastaPage() {
    const std::pair<const char*, int> pasta[] = {
        {"SPAGHETTI", 1099},      {"SPAG+MEATBALLS", 1349}, {"LASAGNA", 1449},
        {"FETTUCCINE ALF", 1349}, {"PENNE ROSE", 1249},     {"RAVIOLI", 1299},
        {"TORTELLINI", 1349},     {"CANNELLONI", 1399},     {"BAKED ZITI", 1299},
        {"GNOCCHI", 1299},        {"CHICKEN PARM", 1599},   {"VEAL PARM", 1699},
        {"EGGPLANT PARM", 1449},  {"SEAFOOD PASTA", 1799},  {"MAC + CHEESE", 999},
        {"KIDS SPAGHETTI", 699},  {"MEAT SAUCE", 199},      {"ALFREDO SAUCE", 199},
        {"ROSE SAUCE", 199},      {"MEATBALLS (2)", 249},   {"ITALIAN SAUSAG", 249},
        {"GRILLED CHKN", 299},    {"SAUTEED MUSHRM", 149},  {"GARLIC TOAST", 199},
    };
    std::vector<MenuItem> page;
    for (const auto& [n, c] : pasta) page.push_back({n, cents(c)});
    return page;
}

// Prices are ready text here, in the form that cents gives; "0.00" is an extra that costs nothing
// but still has a price.
std::vector<MenuItem> subsExtras() {
    return {{"EXTRA MEAT", "2.00"}, {"EXTRA CHEESE", "1.00"}, {"BACON", "1.50"},
            {"AVOCADO", "1.50"},    {"MUSHROOMS", "0.75"},    {"HOT PEPPERS", "0.50"},
            {"PICKLES", "0.00"},    {"TOASTED", "0.00"},      {"GLUTEN FREE BUN", "2.00"}};
}

std::vector<MenuItem> miscExtras() {
    return {{"RANCH DIP", "0.99"},     {"BLUE CHEESE DIP", "0.99"}, {"GARLIC DIP", "0.99"},
            {"HONEY GARLIC", "1.25"},  {"HOT SAUCE", "1.25"},       {"BBQ SAUCE", "1.25"},
            {"SALT & PEPPER", "1.25"}, {"GRAVY", "1.49"},           {"CHEESE SAUCE", "1.49"}};
}

std::vector<MenuItem> pastaExtras() {
    return {{"PARMESAN", "0.50"},   {"SIDE CAESAR", "3.99"},  {"SIDE GARDEN", "3.49"},
            {"MEATBALL", "1.25"},   {"CHILI FLAKES", "0.00"}, {"GLUTEN FREE", "2.00"},
            {"EXTRA SAUCE", "1.00"}};
}

// Order decides the price: an insertion before FETA CHEESE would push one of the three premium
// toppings down to the ordinary topping price.
std::vector<std::string> gourmetToppings() {
    // The first three are priced as "DOUBLE CHEESE", the others as toppings.
    return {"GOAT CHEESE", "SUNDRIED TOMATOES", "ARTICHOKE HEARTS", "FETA CHEESE",
            "SPINACH",     "ROASTED GARLIC",    "RED ONIONS",       "BROCCOLI",
            "ZUCCHINI",    "CHEDDAR",           "PARMESAN",         "ROASTED PEPPERS",
            "BASIL",       "CARAMELIZED ONION"};
}

// Each text becomes a 20-character record, cut or padded by fixedText, so a longer one would lose
// its end.
std::vector<std::string> miscList() {
    return {"WELL DONE",        "LIGHT SAUCE",      "EXTRA SAUCE",    "NO SAUCE",
            "LIGHT CHEESE",     "CUT IN SQUARES",   "DO NOT CUT",     "SAUCE ON SIDE",
            "EXTRA CRISPY",     "PLATES & NAPKINS", "PARMESAN PACKS", "CHILI FLAKES",
            "RING BELL",        "CALL ON ARRIVAL",  "LEAVE AT DOOR",  "BACK DOOR",
            "CASH - HAS 50",    "CASH - HAS 100",   "BRING CHANGE",   "BIRTHDAY ORDER",
            "REGULAR CUSTOMER", "NEW CUSTOMER",     "PICK UP AT 6",   "PICK UP AT 7"};
}

std::vector<std::string> drinks() {
    return {
        "COKE CAN=1.50",        "DIET COKE CAN=1.50", "SPRITE CAN=1.50",     "GINGER ALE CAN=1.50",
        "ROOT BEER CAN=1.50",   "ICED TEA CAN=1.50",  "ORANGE CAN=1.50",     "COKE 2L=3.99",
        "DIET COKE 2L=3.99",    "SPRITE 2L=3.99",     "GINGER ALE 2L=3.99",  "WATER 500ML=1.75",
        "SPARKLING WATER=2.25", "ORANGE JUICE=2.25",  "CHOCOLATE MILK=2.25", "ENERGY DRINK=3.25"};
}

std::vector<std::string> specials() {
    return {"FAMILY FEAST=39.99",  "PARTY PACK=54.99", "PIZZA + WINGS=24.99",
            "LUNCH FOR TWO=14.99", "GAME NIGHT=32.99", "STUDENT DEAL=11.99"};
}

// The twins specials' names stay apart from the menu's item names: an order line counts as a
// special line when its text is a whole name of these lists.
std::vector<std::string> twinSpecials() {
    return {"TWIN SM 1 TOP=15.99", "TWIN MD 1 TOP=19.99", "TWIN LG 1 TOP=23.99",
            "TWIN XL 1 TOP=27.99", "TWIN DELUXE LG=33.99"};
}

std::vector<std::string> discountLines() {
    // Entry 4(k - 1) + s for one pizza with k toppings, 24 + 4(k - 1) + s for twins: the
    // regular price less 8 % (one pizza) or 20 % (twins), raised to the next .49 or .99.
    std::vector<std::string> lines;
    // The nesting fixes the line order: the size changes fastest, then the number of toppings,
    // then single or twins. Twins in large with two toppings are entry 24 + 4 * 1 + 2 = 30,
    // counted from 0.
    for (int twins = 0; twins < 2; ++twins)
        for (int k = 1; k <= 6; ++k)
            for (int s = 0; s < 4; ++s) {
                // Toppings one to three count at kTopping, later ones at kExtraTopping. Small with
                // four toppings: 899 + 3 * 125 + 1 * 100 = 1374.
                int regular = kPlain[s] + std::min(k, 3) * kTopping[s] +
                              std::max(k - 3, 0) * kExtraTopping[s];
                // The multiplication comes before the division, so fractions of a cent are cut off
                // once, at the end: 1374 * 92 / 100 = 1264. For twins both pizzas are added up
                // before the cut: 2 * 1374 * 80 / 100 = 2198.
                int deal = twins ? 2 * regular * 80 / 100 : regular * 92 / 100;
                // Rounds deal + 1 up to a multiple of 50 and steps back one cent: 1264 gives 1314
                // / 50 = 26, then 1300 - 1 = 1299. An amount that already has such an ending
                // stays, as 949 does.
                deal = (deal + 1 + 49) / 50 * 50 - 1;
                std::string label = std::string(twins ? "Twins " : "") + std::to_string(k) +
                                    (k == 1 ? " Topping " : " Toppings ") + kSizeLabels[s];
                lines.push_back(label + "=" + cents(deal));
            }
    return lines;
}

// The shop's own exchanges, the three the customer maintenance screen keeps apart; the other
// three places are blank, so every other number is a customer of name.mdb.
std::array<std::string, 6> exchangePrefixes() { return {"744", "748", "749", "   ", "   ", "   "}; }

// The entry with the empty key must stay first: stationFiles puts a customer whose prefix matches
// no other entry into the front one. In the further entries the key equals the first three digits
// of the phone numbers, and it becomes part of the database's file name.
std::vector<std::pair<std::string, std::vector<Customer>>> demoCustomers() {
    // A single blank, so an unused second address line or comment is stored as text; a missing
    // goodCust, by contrast, becomes Null in customerRows.
    const std::string none = " ";
    return {
        {"",
         {{"7310418", "JOHN MACDONALD", "88 BIRCHWOOD CRES", none, "SIDE DOOR", 3},
          {"7624409", "PRIYA SHARMA", "1502 HARBOUR RD", "APT 1204", "BUZZ 1204", 12},
          {"8106631", "TOM BRENNAN", "7 CEDAR LANE", none, none, std::nullopt},
          {"7315072", "LUCY CHEN", "301 KING ST", "UNIT 5", "CALL ON ARRIVAL", 1},
          {"8103390", "RAY OKAFOR", "45 WILLOW DR", none, none, 7},
          {"5551234", "MARIA ROSSI", "42 HARBOUR RD", "APT 3", "RING TWICE\r\nSIDE ENTRANCE", 8},
          {"5550199", "ALEX MORGAN", "16 MAIN ST", none, none, 1},
          {"5552468", "FATIMA ALI", "233 MAPLE ST", "BSMT", "KNOCK - NO BELL", 4},
          {"5557310", "BEN WALSH", "71 ELM ST", none, none, std::nullopt},
          {"5558842", "CARMEN DIAZ", "600 LAKESHORE BLVD", "APT 1502", "BUZZ 1502", 17},
          {"5553377", "IVAN NOVAK", "3 CEDAR LANE", none, "PAYS BY CARD", 2},
          {"5560041", "EMMA BOUCHARD", "58 QUEEN ST", none, none, 3},
          {"5562290", "SAMUEL OSEI", "140 KING ST", "UNIT 12", none, 1},
          {"5565123", "YUKI TANAKA", "21 ORCHARD WAY", none, "LEAVE AT DOOR", 6},
          {"5567788", "MARK STEWART", "9 BIRCHWOOD CRES", none, none, std::nullopt},
          {"5570302", "JULIA FERRARI", "47 WILLOW DR", none, "BACK DOOR PLEASE", 10},
          {"5573821", "ROBERT KING", "1210 HARBOUR RD", "APT 8", "BUZZ 8", 2},
          {"5576019", "AISHA BELLO", "35 MAPLE ST", none, none, 1},
          {"5579944", "DANIEL LEE", "102 MAIN ST", none, none, std::nullopt}}},
        {"744",
         {{"7440101", "ANNA KOWALSKI", "19 MAPLE ST", none, "NO BELL - BABY SLEEPING", 4},
          {"7442287", "DAVID PARK", "230 QUEEN ST", "BSMT", none, std::nullopt},
          {"7445810", "GRACE OBI", "12 ELM ST", none, "DOG IN YARD\r\nUSE FRONT DOOR", 9},
          {"7449034", "MIKE TREMBLAY", "904 LAKESHORE BLVD", "APT 310", "BUZZ 310", 2},
          {"7443316", "SARA LINDQVIST", "67 ORCHARD WAY", none, none, 1}}},
        {"748",
         {{"7480220", "OMAR HADDAD", "15 MAIN ST", none, "LIKES EXTRA CRISPY", 21},
          {"7481975", "HELEN MURPHY", "402 CHESTNUT AVE", "UNIT 2", none, 5},
          {"7486643", "KENJI SATO", "9 HERON CRT", none, none, std::nullopt},
          {"7484108", "BEATRIZ COSTA", "77 SPRUCE RD", none, "ALLERGIC TO NUTS", 3},
          {"7487751", "PAUL GAGNON", "1180 HARBOUR RD", "SUITE 200", "OFFICE - FRONT DESK", 14}}},
        {"749",
         {{"7490033", "NINA PETROVA", "26 LILAC LANE", none, none, 2},
          {"7492518", "CHRIS ADEYEMI", "310 VICTORIA ST", "APT 7", "BUZZ 07", 6},
          {"7495560", "LINDA NGUYEN", "5 PINE ST", none, "GATE CODE 4471\r\nPARK ON STREET", 1},
          {"7497402", "GEORGE PAPAS", "88 WINDSOR DR", none, none, std::nullopt}}},
    };
}

// Derives the fields from a running index instead of random numbers, so a list can be reproduced.
// count must not be negative, because reserve would receive a huge size. The ten prefixes have
// 100,000 numbers and 19 of them belong to demo customers, so the list ends at 99,981 even if
// count asks for more.
std::vector<Customer> bulkCustomers(int count, const std::vector<std::string>& streets) {
    // Three in ten on the shop's own exchanges, the others on neighbouring ones.
    static const char* const prefixes[10] = {"744", "701", "731", "748", "762",
                                             "810", "749", "842", "905", "921"};
    static const char* const first[] = {
        "JAMES",   "MARY",   "ROBERT",  "PATRICIA", "MICHAEL", "LINDA",   "WILLIAM", "ELIZABETH",
        "DAVID",   "SUSAN",  "RICHARD", "JESSICA",  "JOSEPH",  "SARAH",   "THOMAS",  "KAREN",
        "CHARLES", "NANCY",  "DANIEL",  "LISA",     "MATTHEW", "BETTY",   "ANTHONY", "SANDRA",
        "MARK",    "ASHLEY", "STEVEN",  "EMILY",    "PAUL",    "DONNA",   "ANDREW",  "MICHELLE",
        "KEVIN",   "CAROL",  "BRIAN",   "AMANDA",   "GEORGE",  "MELISSA", "OMAR",    "PRIYA"};
    static const char* const last[] = {
        "SMITH",    "BROWN",   "TREMBLAY", "MARTIN",   "ROY",      "WILSON",  "MACDONALD",
        "GAGNON",   "JOHNSON", "TAYLOR",   "CAMPBELL", "ANDERSON", "LEE",     "WHITE",
        "THOMPSON", "MORIN",   "CLARK",    "WONG",     "YOUNG",    "SCOTT",   "PATEL",
        "SINGH",    "NGUYEN",  "KELLY",    "MURPHY",   "OBRIEN",   "ROSSI",   "COSTA",
        "KOWALSKI", "NOVAK",   "HADDAD",   "OKAFOR",   "BOUCHARD", "FERRARI", "TANAKA",
        "PETROVA",  "OSEI",    "BELLO",    "DIAZ",     "WALSH",    "STEWART", "GREEN",
        "HALL",     "ALLEN",   "KING",     "WRIGHT",   "LOPEZ",    "HILL",    "BAKER",
        "ADAMS",    "NELSON",  "CARTER",   "MITCHELL", "ROBERTS",  "TURNER",  "PHILLIPS",
        "EVANS",    "COLLINS", "EDWARDS",  "MORRIS"};
    constexpr int nFirst = sizeof first / sizeof first[0];
    constexpr int nLast = sizeof last / sizeof last[0];

    std::set<std::string> taken;
    for (const auto& [db, list] : demoCustomers())
        for (const auto& c : list) taken.insert(c.phone);

    std::vector<Customer> out;
    out.reserve(static_cast<size_t>(count));
    // Within a prefix, j runs through all 10,000 numbers once (7919 is prime to 10,000).
    for (long idx = 0; static_cast<int>(out.size()) < count && idx < 100000; ++idx) {
        char phone[16];
        // The last digit of idx picks the prefix and idx / 10 the number within it: idx = 0 gives
        // 7440017, idx = 1 gives 7010017, and idx = 10 gives 7447936, since 7919 + 17 = 7936. The
        // zero padding keeps seven digits.
        std::snprintf(phone, sizeof phone, "%s%04ld", prefixes[idx % 10],
                      ((idx / 10) * 7919 + 17) % 10000);
        if (taken.count(phone)) continue;
        Customer c;
        c.phone = phone;
        // The idx / nFirst term moves the last name on by one after each run of 40. Without it the
        // 40 first and 60 last names would form the same pairs again every 120 customers.
        c.name = std::string(first[idx % nFirst]) + " " + last[(idx / nFirst + idx * 7) % nLast];
        // House numbers run from 1 to 2400. MAIN ST stands in when no streets are given, which
        // also keeps the modulo from dividing by zero.
        c.address = std::to_string(1 + (idx * 37) % 2400) + " " +
                    (streets.empty() ? std::string("MAIN ST")
                                     : streets[static_cast<size_t>(idx * 13) % streets.size()]);
        c.address2 = idx % 7 == 0 ? "APT " + std::to_string(100 + idx % 900) : " ";
        // The test for 11 comes first, so idx = 187, divisible by both 11 and 17, gets SIDE DOOR.
        c.comment = idx % 11 == 0 ? "SIDE DOOR" : idx % 17 == 0 ? "CALL ON ARRIVAL" : " ";
        // Every fifth index leaves goodCust unset, which is stored as Null; the others get 1 to
        // 23.
        if (idx % 5 != 0) c.goodCust = static_cast<int>(1 + idx % 23);
        out.push_back(std::move(c));
    }
    return out;
}

// Fixed names come first, then combinations in a fixed order, so a shorter list is the beginning
// of a longer one. 105 bases with 12 suffixes and 5 directions make 6,300 combinations; a count
// beyond the supply returns fewer names than asked.
std::vector<std::string> streets(int count) {
    static const char* const core[] = {
        "HARBOUR RD",  "MAIN ST",        "MAPLE ST",   "ELM ST",    "KING ST",
        "QUEEN ST",    "BIRCHWOOD CRES", "CEDAR LANE", "WILLOW DR", "LAKESHORE BLVD",
        "ORCHARD WAY", "CHESTNUT AVE",   "HERON CRT",  "SPRUCE RD", "LILAC LANE",
        "VICTORIA ST", "PINE ST",        "WINDSOR DR"};
    static const char* const bases[] = {
        "ABBOTT",      "ALDER",     "ALGONQUIN",   "ARBOUR",    "ASHGROVE",   "ASPEN",
        "BAYVIEW",     "BEACON",    "BEECHWOOD",   "BELMONT",   "BIRCHWOOD",  "BLUEWATER",
        "BRAMBLE",     "BRIAR",     "BROOKSIDE",   "CAMBRIDGE", "CAMPBELL",   "CARDINAL",
        "CARLTON",     "CEDAR",     "CHAMPLAIN",   "CHESTNUT",  "CLEARWATER", "CLOVER",
        "COBBLESTONE", "CORAL",     "COTTONWOOD",  "CRESTVIEW", "CYPRESS",    "DALEWOOD",
        "DEERFIELD",   "DOGWOOD",   "DOVER",       "DUNDAS",    "EAGLE",      "EASTGATE",
        "ELGIN",       "ELM",       "EVERGREEN",   "FAIRVIEW",  "FALCON",     "FERNHILL",
        "FOREST",      "FOXGLOVE",  "GARDEN",      "GLENWOOD",  "GRANITE",    "GREENBRIAR",
        "HARBOUR",     "HAWTHORN",  "HAZEL",       "HEMLOCK",   "HERON",      "HICKORY",
        "HIGHLAND",    "HILLCREST", "HOLLY",       "HURON",     "IRONWOOD",   "IVY",
        "JUNIPER",     "KING",      "KINGSTON",    "LAKESHORE", "LAUREL",     "LILAC",
        "LINDEN",      "MAGNOLIA",  "MAPLE",       "MARSH",     "MEADOW",     "MILL",
        "MONARCH",     "NORTHWOOD", "OAK",         "ORCHARD",   "PARKSIDE",   "PINE",
        "POPLAR",      "PRIMROSE",  "QUEEN",       "RAVINE",    "REDWOOD",    "RIDGE",
        "RIVERSIDE",   "ROSEWOOD",  "SANDPIPER",   "SEQUOIA",   "SHORE",      "SILVER",
        "SPRING",      "SPRUCE",    "STONEBRIDGE", "SUMMIT",    "SUNSET",     "SYCAMORE",
        "THISTLE",     "TIMBER",    "VALLEY",      "VICTORIA",  "WALNUT",     "WESTBURY",
        "WILLOW",      "WINDSOR",   "WOODLAND"};
    // Picked by (b * 5 + round) % 12: in round 0 base 0 gets ST and base 1 gets CRT, and twelve
    // rounds take a base through the twelve suffixes once.
    static const char* const suffixes[12] = {"ST",   "AVE",  "RD",  "DR", "CRES", "CRT",
                                             "LANE", "BLVD", "WAY", "PL", "TERR", "GATE"};
    // The empty entry comes first, so the first 1,260 combinations have no direction letter.
    static const char* const directions[5] = {"", " N", " S", " E", " W"};
    constexpr int nBases = sizeof bases / sizeof bases[0];

    std::vector<std::string> out;
    std::set<std::string> seen;
    // The size test runs before the insert, so once the list is full the remaining calls do
    // nothing. The set drops combinations that the core list already gave, such as HARBOUR RD.
    auto add = [&](const std::string& s) {
        if (static_cast<int>(out.size()) < count && seen.insert(s).second) out.push_back(s);
    };
    for (const char* c : core) add(c);
    // Each round gives every base one more suffix, so the first few hundred mix all bases.
    for (int d = 0; d < 5; ++d)
        for (int round = 0; round < 12; ++round)
            for (int b = 0; b < nBases; ++b)
                add(std::string(bases[b]) + " " + suffixes[(b * 5 + round) % 12] + directions[d]);
    return out;
}

// The figures come from a generator seeded with the start date, so the same start gives the same
// history and a longer run begins with the days of a shorter one. With days at 0 or less the list
// is empty.
std::vector<SalesDay> salesDays(int year, int firstMonth, int firstDay, int days) {
    using namespace std::chrono;
    std::vector<SalesDay> out;
    // std::chrono::year is spelled out because the parameter year hides the type, as days does
    // further down. Stepping in sys_days gets month ends and leap days right.
    sys_days day = sys_days(std::chrono::year(year) / firstMonth / firstDay);
    unsigned seed = static_cast<unsigned>(year * 373 + firstMonth * 31 + firstDay);
    for (int i = 0; i < days; ++i, day += std::chrono::days(1)) {
        year_month_day ymd(day);
        // A linear congruential step; unsigned arithmetic wraps around, so the overflow is well
        // defined.
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat in short cycles, so they are shifted out
        // before r is taken, 0 to 999.
        unsigned r = (seed >> 8) % 1000;
        weekday wd(day);
        // Fridays and Saturdays are the busy days.
        int boost = (wd == Friday || wd == Saturday) ? 600 : 0;
        SalesDay s;
        char date[16];
        std::snprintf(date, sizeof date, "%02u/%02u/%04d", static_cast<unsigned>(ymd.month()),
                      static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
        s.date = date;
        // Gives 900.00 to 2268.63 on ordinary days and 1500.00 to 2868.63 on the busy ones, as r
        // adds at most 999 * 137 cents.
        s.salesCents = (900 + boost) * 100 + static_cast<int>(r) * 137;
        // 13 percent, the rate dataFiles writes to taxes.dat, rounded to the nearest cent by the
        // added 50: sales of 90137 give (1171781 + 50) / 100 = 11718.
        s.gstCents = (s.salesCents * 13 + 50) / 100;
        s.pstCents = 0;
        // One order for each full 23.00 of sales plus 0 to 8 more; the lowest sales, 90000 / 2300,
        // still give 39.
        s.orders = s.salesCents / 2300 + static_cast<int>(r % 9);
        out.push_back(s);
    }
    return out;
}

}  // namespace tav::demo::content
