// A translator stand-in for the launch script's tests: started as
// "exit_child IN OUT ...", it exits with the number IN.
#include <cstdlib>

int main(int argc, char **argv)
{
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
