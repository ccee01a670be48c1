// A translator stand-in for the launch script's tests: started as
// "exit_child IN OUT ...", it exits with the number IN, after writing an
// empty OUT when that number is 0 or 1 (a translator that completed leaves
// its output; one whose folder is missing leaves none).
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    int code = argc > 1 ? std::atoi(argv[1]) : 0;
    if ((code == 0 || code == 1) && argc > 2)
        if (FILE *out = std::fopen(argv[2], "w"))
            std::fclose(out);
    return code;
}
