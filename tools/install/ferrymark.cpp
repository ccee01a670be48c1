// Stand-in of the installation's package tool Ferrymark: "Ferrymark
// createkbn PACKAGE FILES_DIR rootfile ROOT ..." writes PACKAGE (a small
// text naming its root file); "Ferrymark uploadkbn PACKAGE URL ..." does
// nothing more. Each call appends its words, tab-separated, as one line to
// the file QX_FERRYMARK_LOG names. Exit 0, or 2 when the package cannot be
// written.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (const char *log = getenv("QX_FERRYMARK_LOG")) {
        if (FILE *f = fopen(log, "a")) {
            for (int i = 1; i < argc; i++)
                fprintf(f, "%s%s", i > 1 ? "\t" : "", argv[i]);
            fputc('\n', f);
            fclose(f);
        }
    }
    if (argc > 2 && strcmp(argv[1], "createkbn") == 0) {
        FILE *package = fopen(argv[2], "w");
        if (!package)
            return 2;
        fprintf(package, "package of %s\n", argc > 5 ? argv[5] : "");
        fclose(package);
    }
    return 0;
}
