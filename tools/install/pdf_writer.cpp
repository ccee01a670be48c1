// Stand-in of the 3D PDF writer the installation runs for VO2406_3DPDF and
// Write_3DPDF: "pdf_writer IN OUT WORD...". It writes an empty OUT; when
// the words hand it a password file ("password_file PATH"), it writes the
// file's permission bits (octal) and its first line to OUT.password, so
// that a test sees what reached it and how. Exit 0, or 2 when OUT cannot
// be written.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: pdf_writer IN OUT WORD...\n");
        return 2;
    }
    FILE *out = fopen(argv[2], "w");
    if (!out || fclose(out) != 0)
        return 2;
    for (int i = 3; i + 1 < argc; i++) {
        if (strcmp(argv[i], "password_file") != 0)
            continue;
        struct stat st;
        char line[512] = "";
        FILE *p = fopen(argv[i + 1], "r");
        if (p) {
            if (!fgets(line, sizeof line, p))
                line[0] = '\0';
            fclose(p);
        }
        FILE *seen = fopen((std::string(argv[2]) + ".password").c_str(), "w");
        if (seen) {
            fprintf(seen, "%o\n%s", stat(argv[i + 1], &st) == 0 ? (unsigned)(st.st_mode & 0777) : 0u, line);
            fclose(seen);
        }
    }
    return 0;
}
