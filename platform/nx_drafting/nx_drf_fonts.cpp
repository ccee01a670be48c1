// The part's font table, the fonts the session knows and the text mode.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_ugopen/uf_text.h"

#include <algorithm>
#include <cstring>

namespace nx {

namespace {

// The fonts an NX installation of the site offers.
const char *const standard_fonts[] = {
    "blockfont", "leroy",      "full_leroy", "kanji",    "chinesef", "chineset", "helvet",
    "iso_font",  "greek",      "fastfont",   "slimfont", "futura",   "lubalins", "blockvar",
    "krw_latin", "ideas_font", "cadds_font", "din_font", "modern",   "script",
};

const size_t FONT_NAME_MAX = 30;

}  // namespace

bool known_font(const std::string &name)
{
    const Session &s = session();
    if (s.test_fonts)
        return std::find(s.known_fonts.begin(), s.known_fonts.end(), name) != s.known_fonts.end();
    for (const char *f : standard_fonts)
        if (name == f)
            return true;
    return false;
}

std::vector<std::string> *fonts_of(const Object *obj)
{
    if (obj == nullptr || obj->type != FONT_TABLE_TYPE || obj->part->drf == nullptr)
        return nullptr;
    auto it = obj->part->drf->font_tables.find(obj->index);
    return it == obj->part->drf->font_tables.end() ? nullptr : &it->second;
}

Object *font_table_of(Part *part)
{
    Object *table = next_of_kind(part, FONT_TABLE_TYPE, 0, nullptr);
    if (table != nullptr)
        return table;
    // Every part has its table: making it when first asked for does not
    // change what the part holds, so it does not mark the part modified.
    bool modified = part->modified;
    Shape shape;
    shape.type = FONT_TABLE_TYPE;
    table = create_object(part, shape);
    if (table == nullptr)
        return nullptr;
    drf_of(part).font_tables[table->index] = {"blockfont"};
    part->modified = modified;
    return table;
}

}  // namespace nx

using namespace nx;

namespace {

int font_table(tag_t tag, Object **obj, std::vector<std::string> **fonts)
{
    int status = typed_object(tag, FONT_TABLE_TYPE, obj);
    if (status != 0)
        return status;
    *fonts = fonts_of(*obj);
    return *fonts != nullptr ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_UGFONT_ask_number_of_fonts(tag_t font_table_tag, int *count)
{
    NX_ENTER_INIT("UF_UGFONT_ask_number_of_fonts");
    if (count == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    Object *o;
    std::vector<std::string> *fonts;
    int status = font_table(font_table_tag, &o, &fonts);
    if (status != 0)
        return status;
    *count = (int)fonts->size();
    return 0;
}

extern "C" int UF_UGFONT_ask_font_name(tag_t font_table_tag, int index, char **font_name)
{
    NX_ENTER_INIT("UF_UGFONT_ask_font_name");
    if (font_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *font_name = nullptr;
    Object *o;
    std::vector<std::string> *fonts;
    int status = font_table(font_table_tag, &o, &fonts);
    if (status != 0)
        return status;
    if (index < 1 || (size_t)index > fonts->size())
        return NX_ERR_BAD_ARGUMENT;
    *font_name = dup_text((*fonts)[(size_t)index - 1]);
    return *font_name != nullptr ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_UGFONT_add_font(tag_t font_table_tag, int *index, const char *font_name)
{
    NX_ENTER_INIT("UF_UGFONT_add_font");
    if (index == nullptr || font_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    std::vector<std::string> *fonts;
    int status = font_table(font_table_tag, &o, &fonts);
    if (status != 0)
        return status;
    std::string name(font_name);
    auto found = std::find(fonts->begin(), fonts->end(), name);
    if (found != fonts->end()) {
        *index = (int)(found - fonts->begin()) + 1;
        return 0;
    }
    if (name.empty() || name.size() > FONT_NAME_MAX)
        return NX_ERR_BAD_ARGUMENT;
    if (!known_font(name))
        return NX_ERR_UNKNOWN_FONT;
    if (fonts->size() >= UF_UGFONT_MAX_FONTS)
        return NX_ERR_BAD_STATE;
    fonts->push_back(name);
    part_changed(o->part);
    *index = (int)fonts->size();
    return 0;
}

extern "C" int UF_TEXT_set_text_mode(int mode)
{
    NX_ENTER_INIT("UF_TEXT_set_text_mode");
    if (mode != 0 && mode != 1)
        return NX_ERR_BAD_ARGUMENT;
    session().text_mode = mode;
    return 0;
}

extern "C" int UF_TEXT_ask_text_mode(int *mode)
{
    NX_ENTER_INIT("UF_TEXT_ask_text_mode");
    if (mode == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *mode = session().text_mode;
    return 0;
}

extern "C" void nx_test_set_known_fonts(int n, const char *const *names)
{
    Session &s = session();
    s.known_fonts.clear();
    s.test_fonts = n >= 0;
    for (int i = 0; i < n && names != nullptr; i++)
        if (names[i] != nullptr)
            s.known_fonts.emplace_back(names[i]);
}
