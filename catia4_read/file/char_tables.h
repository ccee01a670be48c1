// Character tables that map the bytes of a CATIA V4 text, by font, onto the
// character codes the store keeps: a sequence of entries {identifier,
// number, name, 256 target codes}, ended by the entry "LAST" (-1, -1). The
// translation installs the built-in sequence at its start.
#ifndef QX_CATIA4_READ_CHAR_TABLES_H
#define QX_CATIA4_READ_CHAR_TABLES_H

#include <cstdint>

enum { CAT_CHAR_TABLE_NAME = 16, CAT_CHAR_TABLE_CODES = 256 };

struct cat_char_table {
    int32_t id;
    int32_t number;
    char name[CAT_CHAR_TABLE_NAME + 1];
    int32_t codes[CAT_CHAR_TABLE_CODES];  // 0: the byte has no character
};

// Makes the built-in sequence the current table.
void install_builtin_char_tables(void);
// The current sequence (ended by the "LAST" entry), or null before any is
// installed.
const cat_char_table *get_cat_char_tables(void);

// Widens length bytes of text into codes (0 to 255), then maps them through
// the first entry with identifier id and, when number is below 1, the same
// name, else the same number: 0; no entry (or no table) leaves the widened
// codes and gives -1.
int util_map_text_chars(int id, const char *text, int length, int number, const char *name, int32_t *codes);

#endif
