// v4read_vo2406: translates a CATIA V4 model, session or assembly file into
// an NX part.
#include "frame/run/translator_main.h"

int main(int argc, char **argv)
{
    return v4read_main(argc, argv);
}
