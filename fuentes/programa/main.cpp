#include <iostream>

int main() {
    std::cout << "quilvar\n";
    return 0;
}
