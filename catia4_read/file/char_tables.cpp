// The built-in character tables of CATIA V4 fonts and the byte mapping
// through them.
#include "catia4_read/file/char_tables.h"

#include <cstring>
#include <vector>

namespace {
// Translates the bytes of a text into character codes through a table chosen by font. Each font is
// described compactly by ranges of bytes that keep their value and pairs that change it; these are
// expanded once, on first need, into full 256-code entries closed by a "LAST" entry. Installing
// the sequence points the shared current-table pointer at the first entry, and the mapping walks
// from there to the closing entry. Before that call, a text is only widened and reported as not
// mapped.
struct code_range {
    int first, last;  // kept as they are
};
// A pair is applied after the ranges, so it would win over a range holding the same byte.
struct code_map {
    int from, to;
};

// Plain printable ASCII with the '@' of the CATIA fonts at 132.
const code_range k_plain[] = {{32, 63}, {65, 126}, {130, 130}};
// Byte 64 is left out of the ranges above, so without this pair it would get code 0, no character.
const code_map k_plain_maps[] = {{64, 132}};
// STANDARD and LEROY: the apostrophe is the grave accent's glyph.
const code_range k_standard[] = {{32, 38}, {40, 63}, {65, 126}, {130, 130}};
const code_map k_standard_maps[] = {{39, 96}, {64, 132}};
// DIN: the German letters on the bracket and brace bytes.
const code_range k_din[] = {{32, 34}, {37, 41}, {43, 63}, {65, 90}, {95, 95}, {97, 122}, {130, 130}, {192, 255}};
// Bytes 35, 36 and 42 become blanks. The mapping cannot be inverted: byte 91 gives 196, and so
// does byte 196, which the last range keeps.
const code_map k_din_maps[] = {{35, 32},  {36, 32},  {42, 32},   {64, 132},  {91, 196},  {92, 214}, {93, 197},
                               {94, 220}, {96, 201}, {123, 228}, {124, 246}, {125, 229}, {126, 252}};
// The DS fonts: ASCII but '^' and '~', and the accented letters of the
// EBCDIC rows.
const code_range k_ds[] = {{32, 93}, {95, 125}};
// Byte 94 is in neither the ranges nor these pairs, so it maps to 0. The pairs from 203 on are
// repeated in QX_DS_UPPER below; a change to one list does not reach the other.
const code_map k_ds_maps[] = {{126, 142}, {164, 166}, {203, 124}, {213, 128}, {229, 126}, {235, 135},
                              {239, 130}, {240, 132}, {242, 137}, {243, 139}, {245, 131}, {247, 134},
                              {248, 138}, {249, 140}, {252, 133}, {253, 136}, {254, 141}};

// The upper codes the DS fonts share.
#define QX_DS_UPPER                                                                                             \
    {203, 124}, {213, 128}, {229, 126}, {235, 135}, {239, 130}, {240, 132}, {242, 137}, {243, 139}, {245, 131}, \
        {247, 134}, {248, 138}, {249, 140}, {252, 133}, {253, 136},                                             \
    {                                                                                                           \
        254, 141                                                                                                \
    }
// DSUK: the DS row with the caret.
const code_range k_dsuk[] = {{32, 125}};
// DSFT: the Greek letters on the lower-case bytes, no brackets.
const code_range k_dsft[] = {{32, 66}, {68, 90}, {92, 92}, {95, 96}, {123, 125}};
// Some bytes share a target, such as 101 and 111, which both give 153. Bytes 91, 93 and 94 are in
// no range or pair and give 0.
const code_map k_dsft_maps[] = {{67, 178},  {97, 157},  {98, 150},  {99, 152},  {100, 156}, {101, 153},
                                {102, 159}, {103, 154}, {104, 163}, {105, 162}, {106, 160}, {107, 155},
                                {108, 169}, {109, 167}, {110, 151}, {111, 153}, {112, 170}, {113, 146},
                                {114, 161}, {115, 168}, {116, 158}, {117, 143}, {118, 144}, {119, 164},
                                {120, 143}, {121, 175}, {122, 174}, {126, 142}, QX_DS_UPPER};
// DSES: a few ASCII bytes and the symbols and letters of its own.
const code_range k_dses[] = {{32, 32}, {36, 36}, {46, 46}, {95, 95}};
// The bytes not listed give 0; of the digits only 53 has a code.
const code_map k_dses_maps[] = {{53, 153},  {63, 161},  {67, 178},  {68, 179},  {69, 180},  {70, 181},  {71, 182},
                                {72, 183},  {73, 184},  {74, 185},  {75, 186},  {76, 158},  {77, 145},  {97, 157},
                                {98, 150},  {99, 152},  {100, 156}, {101, 176}, {102, 159}, {103, 154}, {104, 163},
                                {105, 162}, {106, 160}, {107, 155}, {108, 169}, {109, 167}, {110, 151}, {111, 153},
                                {112, 170}, {113, 146}, {114, 177}, {115, 168}, {116, 158}, {118, 162}, {119, 164},
                                {121, 175}, QX_DS_UPPER};
#undef QX_DS_UPPER

// The pointers borrow the constant arrays above, and the counts are their element counts, not
// bytes.
struct row {
    const code_range *ranges;
    int nranges;
    const code_map *maps;
    int nmaps;
};
// Both arguments must be real arrays, since sizeof on a pointer would give a wrong count. For
// k_plain it gives 3 ranges and 1 pair.
#define QX_ROW(r, m)                                                   \
    row                                                                \
    {                                                                  \
        r, int(sizeof r / sizeof r[0]), m, int(sizeof m / sizeof m[0]) \
    }
const row k_plain_row = QX_ROW(k_plain, k_plain_maps);
const row k_standard_row = QX_ROW(k_standard, k_standard_maps);
const row k_din_row = QX_ROW(k_din, k_din_maps);
const row k_ds_row = QX_ROW(k_ds, k_ds_maps);
// Shares the DS pairs; its single range 32 to 125 includes byte 94, while 126 still goes to 142.
const row k_dsuk_row = QX_ROW(k_dsuk, k_ds_maps);
const row k_dsft_row = QX_ROW(k_dsft, k_dsft_maps);
const row k_dses_row = QX_ROW(k_dses, k_dses_maps);
#undef QX_ROW

// An entry with number 0 can be found by name only, because a lookup with a number below 1
// compares names.
struct entry_spec {
    int id, number;
    const char *name;
    const row *codes;
};

// The fonts in their order: a lookup by number finds the first of a number
// (GREEK before KRW_GREEK). Fonts whose rows are not told apart here take
// the plain row of their family.
const entry_spec k_entries[] = {
    {4, 1, "STANDARD", &k_standard_row}, {4, 2, "LEROY", &k_standard_row},   {4, 3, "STICK", &k_plain_row},
    {4, 4, "MICROFILM", &k_plain_row},   {4, 5, "LIGHTGOTH", &k_plain_row},  {4, 6, "NEWSGOTHIC", &k_plain_row},
    {4, 7, "CENTURY", &k_plain_row},     {4, 8, "CLEARFACE", &k_plain_row},  {4, 9, "FCS", &k_plain_row},
    {4, 10, "GREEK", &k_plain_row},      {4, 10, "KRW_GREEK", &k_plain_row}, {4, 17, "DIN", &k_din_row},
    {6, 0, "DSUS", &k_ds_row},           {6, 0, "DSIS", &k_ds_row},          {6, 0, "DSFT", &k_dsft_row},
    {6, 0, "DSES", &k_dses_row},         {6, 0, "DSUK", &k_dsuk_row},        {6, 0, "DSSD", &k_ds_row},
    {6, 0, "DSDT", &k_ds_row},           {6, 0, "DSFC", &k_ds_row},          {6, 0, "DSHB", &k_ds_row},
    {6, 0, "DSIT", &k_ds_row},           {6, 0, "DSJP", &k_ds_row},          {6, 0, "I850", &k_ds_row},
    {6, 0, "ISO1", &k_ds_row},           {6, 0, "ISO2", &k_ds_row},          {6, 0, "ISO5", &k_ds_row},
    {6, 0, "S932", &k_ds_row},           {6, 0, "$$OLD", &k_ds_row},         {44, 1, "PDGS1", &k_plain_row},
    {35, 0, "CS0B", &k_plain_row},       {35, 0, "CS01", &k_plain_row},      {35, 0, "CS02", &k_plain_row},
    {35, 0, "CS03", &k_plain_row},       {35, 0, "CS04", &k_plain_row},      {35, 0, "CS05", &k_plain_row},
    {35, 0, "CS06", &k_plain_row},       {35, 0, "CSV1", &k_plain_row},      {35, 0, "CSV2", &k_plain_row},
    {35, 0, "CSR0", &k_plain_row},       {35, 0, "CSR1", &k_plain_row},      {35, 0, "CSR2", &k_plain_row},
    {35, 0, "CSR3", &k_plain_row},
};

cat_char_table make_entry(int id, int number, const char *name, const row *codes)
{
    // Zeroing first gives every byte that no range or pair names the code 0, and puts the final
    // NUL in the name.
    cat_char_table t = {};
    t.id = id;
    t.number = number;
    // Copies at most 16 characters into a field of 17, so a name of full length still ends in the
    // zero set above.
    strncpy(t.name, name, CAT_CHAR_TABLE_NAME);
    if (codes) {
        for (int r = 0; r < codes->nranges; ++r)
            for (int c = codes->ranges[r].first; c <= codes->ranges[r].last; ++c)
                t.codes[c] = c;
        // Runs after the ranges so that a pair has the last word on its byte.
        for (int m = 0; m < codes->nmaps; ++m)
            t.codes[codes->maps[m].from] = codes->maps[m].to;
    }
    return t;
}

const std::vector<cat_char_table> &builtin_tables(void)
{
    // Built on the first call and never changed afterwards, so pointers into the vector stay valid
    // until the program ends.
    static const std::vector<cat_char_table> tables = [] {
        std::vector<cat_char_table> out;
        for (const entry_spec &e : k_entries)
            out.push_back(make_entry(e.id, e.number, e.name, e.codes));
        // The lookup loop has no count and stops only at this entry, so it must stay last, and no
        // font may use -1 for both numbers.
        out.push_back(make_entry(-1, -1, "LAST", nullptr));
        return out;
    }();
    return tables;
}

// Points into the static vector and owns nothing; null until the tables are installed.
const cat_char_table *g_current = nullptr;
}  // namespace

void install_builtin_char_tables(void)
{
    g_current = builtin_tables().data();
}

const cat_char_table *get_cat_char_tables(void)
{
    return g_current;
}

int util_map_text_chars(int id, const char *text, int length, int number, const char *name, int32_t *codes)
{
    // The cast keeps bytes above 127 positive: 0xC4 becomes 196, not -60, which would index
    // outside the 256 codes later.
    for (int i = 0; i < length; ++i)
        codes[i] = static_cast<unsigned char>(text[i]);
    if (!g_current)
        return -1;
    for (const cat_char_table *t = g_current; !(t->id == -1 && t->number == -1); ++t) {
        if (t->id != id)
            continue;
        // With a number of 1 or more the name is ignored: identifier 4 with number 10 finds GREEK,
        // so KRW_GREEK is reached only with a number below 1 and its name. A null name then
        // matches nothing.
        bool match = number < 1 ? (name && strncmp(t->name, name, CAT_CHAR_TABLE_NAME) == 0) : t->number == number;
        if (!match)
            continue;
        // Maps in place: each code still holds its byte value, 0 to 255, and is used as the index.
        // With DIN, byte 91 turns into 196.
        for (int i = 0; i < length; ++i)
            codes[i] = t->codes[codes[i]];
        return 0;
    }
    return -1;
}
