/*
 * Console helpers for start-up failures: wait for Enter or end of input, then print, wait and exit
 * with status 1.
 */
#include "app/Console.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

void waitForKeyPress() {
    std::cout << "Press Enter to continue . . ." << std::endl;
    int character = 0;
    do {
        character = std::getchar();
    } while (character != '\n' && character != EOF);
}

void exitAfterKeyPress(std::ostream& stream, const std::string& message) {
    stream << message << std::endl;
    waitForKeyPress();
    std::exit(1);
}
