// The drafting reader's conversion of a Kanji-font text: the double-byte
// codes of the text converted in place through the Kanji code table. 0, or
// -1 when the text is left as it was (the conversion is not built yet).
#ifndef QX_CATIA4_READ_KANJI_CONVERT_H
#define QX_CATIA4_READ_KANJI_CONVERT_H

int util_kanji_convert(char *text, int count);

#endif
