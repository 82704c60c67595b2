#pragma once
// The shared state of the main module: every variable the screens share, with its g name.
// Texts are 8-bit (Windows-1252) strings; money and tax rates are fixed-point amounts of
// ten-thousandths (Money).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program/order_record.h"

namespace tav {

namespace forms {
class TextBox;
}

using Money = int64_t;  // ten-thousandths
constexpr Money kMoneyScale = 10000;

struct ExchangePrefixRecord {
    static constexpr size_t kLength = 18;
    std::array<std::string, 6> Prefix;  // Prefix1..Prefix6, 3 characters each, blank-padded
};

struct W_SERAFO1 {
    // Directories, station and switches
    std::string gLocalDir;
    std::string gDataDir;
    int16_t gStationRole = 0;
    std::string gStoreName, gStoreAddress, gStorePhone;
    std::string gTodayText;
    std::string gRetrievePasswordRequired;
    std::string gSaveLastOrder;
    std::string gArchiveOrders;
    std::string gBackupDir;
    std::string gSalesHistory;
    std::string gMapUrlTemplate;
    std::string gMapBrowserCommand;
    std::string gSystemReports;
    std::string gDevelopmentMode;
    // Further station switches read by the station settings (system.dat); the loader adds the
    // ones its file holds (menu page captions, the 2-4-1 switch, ...).
    std::string gTwoForOneSwitch;
    std::array<std::string, 4> gPageCaptions{"Pizza", "Subs", "Misc.", "Pasta"};  // as designed

    // Printer and print settings
    std::string gUseWindowsPrinter;
    std::string gPrinterFontName;
    int16_t gPrinterFontSize = 0;
    std::string gPrinterPortPath;
    std::string gBillHeader1 = std::string(39, ' ');
    std::string gBillHeader2 = std::string(39, ' ');
    std::string gBillFooter = std::string(39, ' ');
    int16_t gPrintFeedLines = 0;
    std::string gPrintTrailer;
    std::string gRedWord1, gRedWord2, gRedWord3;
    std::string gPromoWalkIn, gPromoPickUp, gPromoDelivery;
    std::string gPromoText;

    // Prices, menus and lists
    Money gTax1Rate = 0, gTax2Rate = 0;
    std::array<Money, 112> gPizzaPrices{};
    using ItemTable = std::vector<std::array<std::string, 4>>;  // [row][column]
    ItemTable gPizzaItems = ItemTable(56);
    ItemTable gSubsItems = ItemTable(46);
    ItemTable gMiscItems = ItemTable(41);
    ItemTable gPastaItems = ItemTable(41);
    using ExtraTable = std::vector<std::array<std::string, 3>>;
    ExtraTable gExtraItems2, gExtraItems3, gExtraItems4;
    std::array<Money, 49> gDiscountPrices{};
    std::array<Money, 4> gExtraToppingPrice{};
    std::array<Money, 4> gTwoForOnePrice{};
    Money gTwoForOneDeliveryPrice = 0;
    std::string gTwoForOneDeliveryText;
    std::string gSpecialNames;
    std::vector<Money> gSpecialPrices;
    std::string gTwinSpecialNames;
    std::array<Money, 26> gTwinSpecialPrice{};
    std::array<std::string, 51> gDrinkPrices;
    Money gPercentRate = 0;
    std::string gPercentLabel;
    ExchangePrefixRecord gExchangePrefixes;
    std::vector<std::array<std::string, 3>> gStreets;  // gStreetCount + 1 rows
    int32_t gStreetCount = 0;

    // The order being built
    int16_t gPizzaSize = 0;
    int16_t gToppingCount = 0;
    int16_t gModifierRow = 0;  // -1 (none) from the start-up on
    int16_t gInsertMode = 0;
    int16_t gInsertRow = 0;
    std::array<std::array<std::string, 3>, 41> gInsertBuffer;
    int16_t gListChoiceArmed = 0;
    int16_t gTwoForOneBusy = 0;
    int16_t gSkipPrint = 0;
    Money gTax1Amount = 0, gTax2Amount = 0;
    int16_t gKbdEditRow = 0;
    int16_t gPadEditRow = 0;
    bool gRightClickMode = false;
    forms::TextBox* gKeyboardTarget = nullptr;
    int16_t gKeyboardStartField = 0;
    int16_t gListTapButton = 0;
    int16_t gListTapY = 0;
    int16_t gListHitRow = 0;
    int16_t gPriceEditRow = 0;

    // Customer panel and caller ID
    std::string gOrderResetPending;
    std::string gRetrieveOnFocus;
    std::string gCallerIdActive;
    std::string gCallbackList;
    std::string gCustomerComment;
    int16_t gCustomerOnFile = 0;  // -1 = true
    int16_t gLastLookupFound = 0;  // -1 = found
    int16_t gStreetPickByUser = 0;
    std::string gStreetPrefix;
    int16_t gAddressDeleteKey = 0;
    int32_t gNewCustomerCount = 0;
    // The count cuscount.dat held at the start: Exit adds only this station's new customers.
    int32_t gStartCustomerCount = 0;
    // True from the reading of cuscount.dat until this station's new customers have been added
    // to it (at the end) or the day end has deleted it: only then is there a count to add.
    bool gCustomerCountOpen = false;

    // Bills and recall
    OrderRecord gOrderRec;
    int16_t gEditingOrder = 0;
    int32_t gEditBillNo = 0;
    // The recalled bill as it was read: saved again only while its number still holds that bill.
    OrderRecord gEditBillAsRead;
    int32_t gRetrievedRecNo = 0;
    int32_t gPrevRetrievedRecNo = 0;
    int16_t gRetrieveWatch = 0;
    int32_t gViewerBill = 0;
    int32_t gViewerBillLimit = 0;

    // Back office
    int16_t gPasswordAction = 0;
    std::string gPassword1;
    std::string gPassword2;
};

}  // namespace tav
