// The envelope of each entry of a GCO dump file after its id: the header,
// relations and attributes blocks, each writer beside its reader.
#include "gco/dump/dump_file.h"

#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads one integer that must equal `want`. On a mismatch the position goes back to its start
// before the failure is raised, so it marks the wrong integer and not what follows. If the read
// itself failed, that failure stands.
void expect_int(gco_file_reader *r, int32_t want, const char *what)
{
    const int64_t start = r->pos;
    const int32_t v = gco_get_int(r);
    if (r->status == 0 && v != want) {
        r->pos = start;
        gco_read_fail(r, what);
    }
}

}  // namespace

// The leading 2 is what get_header_block checks for. The fields have no names or tags in the file,
// so their order and widths must stay the same in both functions.
void put_header_block(gco_file_writer *w, const entity_header *h)
{
    gco_put_int(w, 2);
    gco_put_char(w, (char)h->entity_type);
    gco_put_int(w, h->layer_number);
    gco_put_char(w, h->realm);
    gco_put_int(w, h->realm_id);
    gco_put_char(w, h->status);
    gco_put_char(w, h->visible);
    gco_put_char(w, h->usage);
}

entity_header *get_header_block(gco_file_reader *r)
{
    expect_int(r, 2, "a header block expected");
    const char type = gco_get_char(r);
    const int32_t layer = gco_get_int(r);
    const char realm = gco_get_char(r);
    const int32_t realm_id = gco_get_int(r);
    const char status = gco_get_char(r);
    const char visible = gco_get_char(r);
    const char usage = gco_get_char(r);
    // One check covers all the reads above; none of the values is used before it.
    if (r->status != 0)
        return nullptr;
    entity_header *h =
        create_entity_header(HEADER_FIELDS, int(type), layer, int(realm), int(status), int(visible), int(usage));
    if (!h) {
        gco_read_fail(r, "no memory for a header");
        return nullptr;
    }
    // The realm id is not among the arguments of create_entity_header, so it is filled in
    // afterwards.
    h->entity_type = type;
    h->realm_id = realm_id;
    return h;
}

// Writes 10, the entry count, then flag, code and value of each entry. A missing or empty list
// becomes a count of 0, which reads back as null.
void put_relations_block(gco_file_writer *w, const relations *r)
{
    gco_put_int(w, 10);
    if (!r || r->count <= 0 || !r->items) {
        gco_put_int(w, 0);
        return;
    }
    gco_put_short(w, r->count);
    for (int i = 0; i < r->count && w->status == 0; i++) {
        gco_put_char(w, r->items[i].flag);
        gco_put_int(w, r->items[i].code);
        gco_put_int(w, r->items[i].value);
    }
}

// Null stands for an empty block as well as for a failure; the caller tells them apart by
// r->status.
relations *get_relations_block(gco_file_reader *r)
{
    expect_int(r, 10, "a relations block expected");
    const int16_t n = gco_get_short(r);
    if (r->status != 0 || n == 0)
        return nullptr;
    // An entry takes at least 9 bytes in the binary form: 1 for the flag and 4 each for code and
    // value. The check comes before the vector is sized from a count taken from the file.
    if (!gco_count_fits(r, n, 9, "a relation count beyond the file"))
        return nullptr;
    std::vector<Gco_relation> items(static_cast<size_t>(n));
    for (Gco_relation &it : items) {
        it.flag = gco_get_char(r);
        it.code = gco_get_int(r);
        it.value = gco_get_int(r);
    }
    if (r->status != 0)
        return nullptr;
    // The vector is gone when this function returns, so the list must hold its own copy of the
    // entries.
    relations *list = create_relations(RELATIONS_COPY, int(n), items.data());
    if (!list)
        gco_read_fail(r, "no memory for relations");
    return list;
}

namespace {

// Writes the values in one of three shapes: the view mask, the eight fixed cells of code 2, or one
// item per cell chosen by the type letter. get_attribute_item picks the shape by the same code and
// letter, so a change here needs its match there.
void put_attribute_values(gco_file_writer *w, const Gco_attribute *a)
{
    const gco_attr_cell *v = a->values;
    if (a->code == ATTR_VIEW_VIS_BITMASK) {
        // The view visibility mask: the entry count, then the mask's own
        // length of (n + 8) / 8 bytes, one signed byte per item. A mask
        // without its block shows every entry: every bit set.
        int32_t n = (v && a->count > 0) ? v[0].i : 0;
        gco_put_int(w, n);
        // An entry count of 10 gives 18 / 8 = 2 bytes, 16 gives 3 and 0 gives 1; a negative count
        // gives none.
        int bytes = n >= 0 ? (n + 8) / 8 : 0;
        const signed char *mask = (v && a->count > 1) ? static_cast<const signed char *>(v[1].p) : nullptr;
        // With a mask cell whose pointer is null, each byte is written as -1, all bits set.
        // Without a mask cell at all, each byte is 0.
        const int unmade = v && a->count > 1 ? -1 : 0;
        for (int k = 0; k < bytes && w->status == 0; k++)
            gco_put_int(w, mask ? mask[k] : unmade);
        return;
    }
    if (a->code == 2) {
        // Eight cells of fixed types whatever the item says.
        static const char kinds[8] = {'i', 'i', 'd', 'i', 'd', 'i', 'i', 'i'};
        for (int k = 0; k < 8 && w->status == 0; k++) {
            // Cells the item does not have are written as zeros, so that eight values stand in the
            // file whatever a->count says. The reader takes eight in any case.
            bool have = v && k < a->count;
            if (kinds[k] == 'd')
                gco_put_double(w, have ? v[k].d : 0.0);
            else
                gco_put_int(w, have ? v[k].i : 0);
        }
        return;
    }
    if (!v)
        return;
    for (int k = 0; k < a->count && w->status == 0; k++) {
        switch (a->type) {
        case 'c':
            gco_put_char(w, v[k].c);
            break;
        case 'd':
            gco_put_double(w, v[k].d);
            break;
        case 'f':
            // A float is stored as a double; the reader narrows it again.
            gco_put_double(w, (double)v[k].f);
            break;
        case 'i':
            gco_put_int(w, v[k].i);
            break;
        case 's':
            gco_put_short(w, v[k].s);
            break;
        case 't':
            gco_put_string(w, v[k].t);
            break;
        default:
            return;
        }
    }
}

// One attribute item's values, appended to the list as the writer wrote
// them: the view mask and code 2 by their fixed forms, others by type.
void get_attribute_item(gco_file_reader *r, attributes **list)
{
    const char flag = gco_get_char(r);
    const int32_t code = gco_get_int(r);
    char *name = gco_get_string(r);
    const char type = gco_get_char(r);
    const int16_t count = gco_get_short(r);
    // The name moves into a string and its block is freed at once, so none of the returns below
    // has to release it.
    const std::string held = name ? name : "";
    free(name);
    if (r->status != 0)
        return;
    if (count < 0) {
        gco_read_fail(r, "a negative value count");
        return;
    }
    int made = -1;
    if (code == ATTR_VIEW_VIS_BITMASK) {
        const int32_t n = gco_get_int(r);
        // The sum is done in 64 bits because n comes from the file and n + 8 could overflow an
        // int32_t.
        const int64_t bytes = n >= 0 ? (int64_t(n) + 8) / 8 : 0;
        // Each mask byte was written as a whole integer, hence 4 bytes of file for each.
        if (!gco_count_fits(r, bytes, 4, "a view mask beyond the file"))
            return;
        // The extra byte keeps the block from having size zero when n is negative and there are no
        // mask bytes.
        std::vector<signed char> mask(size_t(bytes) + 1, 0);
        for (int64_t k = 0; k < bytes; ++k)
            mask[size_t(k)] = static_cast<signed char>(gco_get_int(r));
        if (r->status != 0)
            return;
        // The item is first made of two integer cells, the entry count and a placeholder. Once it
        // is in the list, the pointer to the mask block replaces the placeholder in the second
        // cell.
        const int32_t cells[2] = {n, 0};
        made = append_attribute(list, code, flag, held.c_str(), 'i', 2, cells);
        if (made == 0) {
            void *block = malloc(mask.size());
            Gco_attribute &item = (*list)->items[(*list)->count - 1];
            if (block) {
                memcpy(block, mask.data(), mask.size());
                item.values[1].p = block;
            } else {
                // The half-made item stays in the list, but the failure raised at the end makes
                // get_attributes_block free the whole list.
                made = -1;
            }
            item.type = type;
        }
    } else if (code == 2) {
        // Cells 2 and 4 are left unset here; their values go to `reals`, and the loop that stores
        // them makes the same choice.
        int32_t cells[8];
        double reals[8] = {0};
        for (int k = 0; k < 8; ++k) {
            if (k == 2 || k == 4)
                reals[k] = gco_get_double(r);
            else
                cells[k] = gco_get_int(r);
        }
        if (r->status != 0)
            return;
        // All eight values are read, but the item gets `count` cells: with a count of 3 the last
        // five values are dropped, with 10 the last two cells stay zero.
        std::vector<int32_t> zeros(size_t(count), 0);
        made = append_attribute(list, code, flag, held.c_str(), 'i', count, zeros.data());
        if (made == 0) {
            Gco_attribute &item = (*list)->items[(*list)->count - 1];
            for (int k = 0; k < 8 && k < count; ++k) {
                if (k == 2 || k == 4)
                    item.values[k].d = reals[k];
                else
                    item.values[k].i = cells[k];
            }
            // The cells hold numbers whatever the type letter says: a text
            // letter would have them taken, and freed, as text addresses.
            item.type = type == 't' ? 'i' : type;
        }
    } else {
        // These are the smallest sizes a value can have in the binary form, 4 for a text being its
        // length alone. A double takes 8, so a count can pass here and still run out of data; the
        // status checks after the reads catch that.
        if (!gco_count_fits(r, count, type == 'c' ? 1 : type == 't' ? 4 : 4, "a value count beyond the file"))
            return;
        switch (type) {
        case 'c': {
            std::vector<char> v(static_cast<size_t>(count));
            for (char &c : v)
                c = gco_get_char(r);
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count, v.data());
            break;
        }
        case 'd':
        case 'f': {
            std::vector<double> v(static_cast<size_t>(count));
            for (double &d : v)
                d = gco_get_double(r);
            // Both letters are stored as doubles. The array handed over must have the element type
            // the letter names, so 'f' gets the narrowed copy and 'd' the values as read.
            std::vector<float> f(v.begin(), v.end());
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count,
                                        type == 'd' ? static_cast<const void *>(v.data()) : f.data());
            break;
        }
        case 'i': {
            std::vector<int32_t> v(static_cast<size_t>(count));
            for (int32_t &i : v)
                i = gco_get_int(r);
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count, v.data());
            break;
        }
        case 's': {
            std::vector<int16_t> v(static_cast<size_t>(count));
            for (int16_t &s : v)
                s = gco_get_short(r);
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count, v.data());
            break;
        }
        case 't': {
            std::vector<std::string> texts;
            std::vector<const char *> v;
            for (int k = 0; k < count && r->status == 0; ++k) {
                char *t = gco_get_string(r);
                texts.push_back(t ? t : "");
                free(t);
            }
            // The pointers are taken only after the last text is in, because a growing vector
            // moves its strings and would leave earlier pointers dangling.
            for (const std::string &t : texts)
                v.push_back(t.c_str());
            if (r->status == 0)
                made = append_attribute(list, code, flag, held.c_str(), type, count, v.data());
            break;
        }
        default:
            // The writer writes no values for a type letter it does not know.
            made = append_attribute(list, code, flag, held.c_str(), 'i', 0, nullptr);
            // The item is made as an empty integer list and then given its own letter back, so
            // writing it again keeps the letter, now with a count of 0.
            if (made == 0)
                (*list)->items[(*list)->count - 1].type = type;
            break;
        }
    }
    // `made` starts at -1, so a path that appended nothing ends here too. A read that has already
    // failed keeps its own message.
    if (r->status == 0 && made != 0)
        gco_read_fail(r, "an attribute item that cannot be kept");
}

}  // namespace

// Writes 1, the item count, then for each item its flag, code, name, type letter, value count and
// values. The letter and count go before the values because the reader needs them to know what
// follows.
void put_attributes_block(gco_file_writer *w, const attributes *list)
{
    gco_put_int(w, 1);
    if (!list || list->count <= 0 || !list->items) {
        gco_put_int(w, 0);
        return;
    }
    gco_put_short(w, list->count);
    for (int i = 0; i < list->count && w->status == 0; i++) {
        const Gco_attribute *a = &list->items[i];
        gco_put_char(w, a->flag);
        gco_put_int(w, a->code);
        gco_put_string(w, a->name);
        gco_put_char(w, a->type);
        gco_put_short(w, a->count);
        put_attribute_values(w, a);
    }
}

attributes *get_attributes_block(gco_file_reader *r)
{
    expect_int(r, 1, "an attributes block expected");
    const int16_t n = gco_get_short(r);
    if (r->status != 0 || n == 0)
        return nullptr;
    // The smallest item takes 14 bytes in the binary form: flag 1, code 4, name length 4, type
    // letter 1 and value count 4, with an empty name and no values.
    if (!gco_count_fits(r, n, 14, "an attribute count beyond the file"))
        return nullptr;
    attributes *list = nullptr;
    for (int i = 0; i < n && r->status == 0; ++i)
        get_attribute_item(r, &list);
    // One bad item discards the items read before it as well, so the caller does not get a partial
    // list.
    if (r->status != 0 && list)
        free_attributes(&list);
    return list;
}
