// EBCDIC and ASCII text of CATIA V4 models (MVS models and every title are
// EBCDIC). Shared with the model file writer.
#ifndef QX_CATIA4_READ_EBCDIC_TEXT_H
#define QX_CATIA4_READ_EBCDIC_TEXT_H

enum { EBCDIC_TO_ASCII = 0, ASCII_TO_EBCDIC = 1 };

// Translates length bytes in place; direction 0 EBCDIC to ASCII, 1 ASCII to
// EBCDIC. Bytes without a counterpart become the other set's blank.
int util_ebcdic_ascii(char *text, int length, int direction);

// One byte through the table (column 0 or 1).
unsigned char util_ebcdic_ascii_byte(unsigned char byte, int direction);

// True when the bytes are plainly ASCII text: every one from 0x20 to 0x7E,
// with an ASCII blank among them or no 0x40 (the EBCDIC blank). Titles are
// written in EBCDIC, but some writers leave them in ASCII.
bool cat_text_is_ascii(const char *text, int length);
// A model title made readable in place: left as it stands when it is
// plainly ASCII, else converted from EBCDIC.
void cat_title_to_ascii(char *title, int length);

#endif
