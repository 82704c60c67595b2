// The main of every test program.

#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Numbers are read and written the same way whatever the machine's locale.
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
