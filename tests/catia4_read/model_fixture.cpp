/*
 * Defines the fixture's EBCDIC to ASCII byte conversion, used for model titles.
 */
#include "tests/catia4_read/model_fixture.h"

#include "catia4_read/file/ebcdic_text.h"

unsigned char ModelFileTest::util_ebcdic_byte_to_ascii(unsigned char c)
{
    return util_ebcdic_ascii_byte(c, EBCDIC_TO_ASCII);
}
