// Prints the game's help in another form, made from the same rows as the F1 pages and --help:
//   umbra-helptext --man        the manual page umbra-crate.6 (the build makes it with this)
//   umbra-helptext --markdown   the README's key table
#include "app/HelpSource.hpp"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--man") == 0) {
        std::cout << helpAsManualPage();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--markdown") == 0) {
        std::cout << helpAsMarkdownTable();
        return 0;
    }
    std::cerr << "usage: umbra-helptext --man | --markdown" << std::endl;
    return 2;
}
