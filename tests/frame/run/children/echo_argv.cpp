// Test child: writes its words from the second on into the file named by
// its first word, each ended by a zero byte, then exits with the number
// given by a word "exit=N" (0 without one).
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    FILE *f = fopen(argv[1], "wb");
    if (!f)
        return 3;
    int code = 0;
    for (int i = 2; i < argc; i++) {
        fwrite(argv[i], 1, strlen(argv[i]) + 1, f);
        if (strncmp(argv[i], "exit=", 5) == 0)
            code = atoi(argv[i] + 5);
    }
    fclose(f);
    return code;
}
