// vo2406_v4write: translates an NX part into a CATIA V4 model file.
#include "frame/v4write/v4write_main.h"

int main(int argc, char **argv)
{
    return v4write_main(argc, argv);
}
