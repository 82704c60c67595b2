#pragma once
// The customer database maintenance screen: browse and delete customers of the four local
// customer databases, clean, search, count and print them, and keep the street list.
//
// Data1 is the screen's data source on table "name"; the labels Label7 to Label10 show the
// fields cusphone, cusname, cusaddress and comment of its current record (empty when no record
// is current) and follow every move that this screen or the customer report makes.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/db/db.h"
#include "platform/forms/forms.h"

namespace tav {

class Form2 : public forms::Form {
public:
    explicit Form2(forms::Application& app);
    void Form_Load() override;

    db::DataSource Data1;  // table "name" of the selected customer database
    forms::Label Label3{*this, "Label3"};  // "Phone #"
    forms::Label Label4{*this, "Label4"};  // "Name"
    forms::Label Label5{*this, "Label5"};  // "Address"
    forms::Label Label6{*this, "Label6"};  // "Comment"
    forms::Label Label7{*this, "Label7"};  // bound: cusphone
    forms::Label Label8{*this, "Label8"};  // bound: cusname
    forms::Label Label9{*this, "Label9"};  // bound: cusaddress
    forms::Label Label10{*this, "Label10"};  // bound: comment
    forms::Label Label1{*this, "Label1"};  // "Database's"
    forms::Label labelname{*this, "labelname"};
    forms::Label Label13{*this, "Label13"};
    forms::Label Label14{*this, "Label14"};
    forms::Label Label15{*this, "Label15"};
    forms::Label Label11{*this, "Label11"};  // "# of Customers"
    forms::Label Label12{*this, "Label12"};
    forms::CommandButton butDelete{*this, "butDelete"};
    forms::CommandButton Command1{*this, "Command1"};  // "Clean Databases"
    forms::CommandButton Command2{*this, "Command2"};  // "Search for"
    forms::TextBox Text2{*this, "Text2"};
    forms::CommandButton Command3{*this, "Command3"};  // "Customer Count"
    forms::CommandButton Command4{*this, "Command4"};  // "Print Report"
    forms::PictureBox PLEASEWAIT{*this, "PLEASEWAIT"};
    forms::Label waitmessage{*this, "waitmessage"};
    forms::Label lblWaitTitle{*this, "lblWaitTitle"};  // "PLEASE WAIT", the panel's title
    forms::PictureBox searchresults{*this, "searchresults"};
    forms::Label lblResultsTitle{*this, "lblResultsTitle"};  // "SEARCH RESULTS", the panel's title
    forms::ListBox List2{*this, "List2"};
    forms::Label Label20{*this, "Label20"};
    forms::CommandButton Command5{*this, "Command5"};  // "Print"
    forms::CommandButton Command6{*this, "Command6"};  // "Ok"
    forms::Label Label16{*this, "Label16"};  // "Street List"
    forms::Label Label2{*this, "Label2"};    // street count
    forms::ListBox List1{*this, "List1"};
    forms::Label Label17{*this, "Label17"};  // "Street name to add"
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton Command8{*this, "Command8"};  // "Add"
    forms::CommandButton Command7{*this, "Command7"};  // "Delete"
    forms::CommandButton form2ok{*this, "form2ok"};    // "Close"
    // The data source's navigation buttons: first, previous, next and last record.
    forms::CommandButton cmdFirst{*this, "cmdFirst"};
    forms::CommandButton cmdPrevious{*this, "cmdPrevious"};
    forms::CommandButton cmdNext{*this, "cmdNext"};
    forms::CommandButton cmdLast{*this, "cmdLast"};

    // The four customer databases the screen reaches, in the order the clean, search and count
    // take them: "name.mdb", "name744.mdb", "name748.mdb", "name749.mdb" of gLocalDir.
    static constexpr int kDatabaseCount = 4;
    static const char* databaseFile(int i);

    // Opening from the order screen's menu (Form1.addremove): the order screen is disabled,
    // the street list filled, the focus in Text1.
    void OpenScreen();

    // The bound labels show Data1's current record (all empty when none is current).
    void ShowCurrentRecord();
    // The Windows path of the database whose records Data1 holds ("" when none is open). The
    // customer report names the database by it. Data1 is only ever bound to the file it opens,
    // so closing it and opening it again (the backup) reopens that same file.
    std::string OpenDatabaseName() const { return Data1.isOpen() ? Data1.displayName() : std::string(); }

    // Event handlers
    void SelectDatabase(int i);  // Click of labelname, Label13, Label14, Label15
    void butDelete_Click();
    void Command1_Click();  // Clean Databases
    void Command2_Click();  // Search for
    void Text2_KeyPress(int& keyAscii);
    void Command3_Click();  // Customer Count
    void Command4_Click();  // Print Report
    void Command5_Click();  // Print the search results
    void Command6_Click();  // Ok on the search results
    void Command8_Click();  // Add a street
    void Command7_Click();  // Delete a street
    void form2ok_Click();   // Close
    void Navigate(int how);  // 0 first, 1 previous, 2 next, 3 last

private:
    forms::Label& selector(int i);
    // Binds Data1 to the database (Windows path) and opens it, first record current. false,
    // after a message naming the file, when it cannot be opened.
    bool openDatabase(const std::string& path);
    bool openDatabase(const std::string& path, const std::filesystem::path& host);
    // Binds Data1 to each of the four databases in turn and calls f on its recordset; a
    // database that does not exist holds no customers and is passed over. false when one could
    // not be opened or changed (the message has been shown).
    template <class F>
    bool forEachDatabase(F&& f);
    void showWait(const std::string& message);
    // The street rows of gStreets in List1, their number in Label2.
    void fillStreetList();
    // gStreets and gStreetCount from the street table; false after a message.
    bool reloadStreets();
};

}  // namespace tav
