// User attributes of objects and parts: assignment, the part's list and the
// iterator walk.
#include "platform/nx_core/nx_attr_slots.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_rule_calls.h"
#include "platform/nx_ugopen/uf_attr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>

using namespace nx;

namespace {

// The attribute list of an object or of a part (by the part's tag): where
// its first index is kept, and the part whose array holds the list.
int attr_list(tag_t tag, int **head, Part **owner)
{
    // A part's tag leads to the part's own list, any other tag must be a live object. The caller
    // gets the address of the head, not its value, because adding to an empty list has to change
    // it. A negative head or next index ends a list.
    if (Part *p = find_part(tag)) {
        *head = &p->attrs;
        *owner = p;
        return 0;
    }
    Object *o;
    int status = live_object(tag, &o);
    if (status != 0)
        return status;
    *head = &o->attrs;
    *owner = o->part;
    return 0;
}

// "16 Dec 2026 21:37:05" from days since 1 Jan 1970 and seconds of the day.
std::string time_text(const int t[2])
{
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Shifts the count to start at 1 March of year 0. With years that begin in March the leap day
    // comes last, so it does not disturb the month arithmetic.
    long long z = (long long)t[0] + 719468;
    // An era is 400 years, or 146097 days. The adjustment makes the division round down for dates
    // before year 0, where C++ would round towards zero.
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // The corrections take the leap days out before dividing by 365. For day 0, z is 719468, era
    // 4, doe 135080 and yoe 369, which gives y = 1969 in years that begin in March.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March have lengths that repeat over 153 days for five months, so the month
    // number follows by division. Day 0 continues with doy 306, mp 10 and d 1.
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    // Turns March-based months 0 to 11 into calendar months 1 to 12. January and February belong
    // to the next calendar year, so day 0 ends as 01 Jan 1970.
    long long m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        y++;
    int secs = t[1];
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld %s %lld %02d:%02d:%02d", d, months[m - 1], y, secs / 3600, secs / 60 % 60,
                  secs % 60);
    return buf;
}

// Tells whether an attribute passes the iterator's filters for type, title and unset state. No
// iterator at all means that every attribute passes, unset ones included.
bool selects(const UF_ATTR_iterator_t *iter, const Part *owner, const AttrRec &a)
{
    if (iter == nullptr)
        return true;
    if (iter->type != UF_ATTR_any && iter->type != a.type)
        return false;
    if (iter->title[0] != '\0' && attr_title(owner, a) != iter->title)
        return false;
    // Attributes of the null type are passed over unless the iterator's unset flag is on, even
    // when its type filter asks for just that type.
    return iter->unset || a.type != UF_ATTR_null;
}

// Writes an attribute into the caller's info with texts that the info owns.
void fill_info(const Attr &a, UF_ATTR_info_t *info)
{
    // The texts of the previous answer are released first, so one info can serve a whole walk
    // without leaking. It also means that the info must have been initialised before its first
    // use, or stray pointers would be freed.
    UF_ATTR_free_user_attribute_info_strings(info);
    info->title = dup_text(a.title);
    info->type = a.type;
    info->unset = a.type == UF_ATTR_null ? TRUE : FALSE;
    info->array = a.array_index >= 0 ? TRUE : FALSE;
    // An attribute outside an array has index -1 in the store and is shown as index 0, with array
    // FALSE to tell it from a first element.
    info->index = a.array_index >= 0 ? a.array_index : 0;
    info->owned_by_system = FALSE;
    info->int_value = a.int_value;
    // A bool is stored in int_value, so int_value above holds its 0 or 1 as well.
    info->bool_value = a.type == UF_ATTR_bool && a.int_value != 0 ? TRUE : FALSE;
    info->real_value = a.real_value;
    info->time_value[0] = a.time[0];
    info->time_value[1] = a.time[1];
    if (a.type == UF_ATTR_time)
        info->time_string = dup_text(time_text(a.time));
    if (a.type == UF_ATTR_string)
        info->string_value = dup_text(a.text);
    if (a.type == UF_ATTR_reference)
        info->reference_value = dup_text(a.text);
}

// The next attribute that the iterator selects. iter->next_ is 0 before the
// first attribute, else one more than the index of the last one passed.
int walk(UF_ATTR_iterator_t *iter, UF_ATTR_info_t *info, logical *has_attribute)
{
    int *head;
    Part *owner;
    int status = attr_list(iter->object_, &head, &owner);
    if (status != 0)
        return status;
    // Goes on from the attribute after the last one passed: next_ 5 means that index 4 was the
    // last, and its next link is followed. The order is that of the links, not of the indices.
    int i = iter->next_ > 0 ? attr_at(owner, iter->next_ - 1).next : *head;
    for (; i >= 0; i = attr_at(owner, i).next) {
        // Moved on for attributes that are not selected too, so the next call does not look at
        // them again. At the end of the list it stays on the last attribute, and further calls
        // find nothing.
        iter->next_ = i + 1;
        if (!selects(iter, owner, attr_at(owner, i)))
            continue;
        fill_info(attr_value(owner, attr_at(owner, i)), info);
        *has_attribute = TRUE;
        return 0;
    }
    // Running out is not an error. The caller has set has_attribute to FALSE beforehand and it is
    // left so.
    return 0;
}

}  // namespace

namespace {

// An attribute of a title and a value, checked as UF_ATTR_assign checks it.
int make_attr(const char *title, int type, int integer, double real, const int time[2], const char *text, Attr *a)
{
    // Shared by UF_ATTR_assign and the array branch of UF_ATTR_set_user_attribute. Only the value
    // that matches the type is read and checked, so callers may pass anything harmless for the
    // others. The array index is left for the caller to set.
    if (title == nullptr || *title == '\0')
        return NX_ERR_BAD_ARGUMENT;
    if (std::strlen(title) > ATTR_TITLE_MAX)
        return NX_ERR_NAME_TOO_LONG;
    a->title = title;
    a->type = type;
    switch (type) {
    case UF_ATTR_integer:
        a->int_value = integer;
        break;
    case UF_ATTR_real:
        if (!finite_values(&real, 1))
            return NX_ERR_BAD_ARGUMENT;
        a->real_value = real;
        break;
    case UF_ATTR_time:
        // Seconds of a day run from 0 to 86399. The day number is not limited and may be negative,
        // for dates before 1970.
        if (time[1] < 0 || time[1] >= 86400)
            return NX_ERR_BAD_ARGUMENT;
        a->time[0] = time[0];
        a->time[1] = time[1];
        break;
    case UF_ATTR_null:
        break;
    case UF_ATTR_string:
    case UF_ATTR_reference:
        if (text == nullptr)
            return NX_ERR_BAD_ARGUMENT;
        if (std::strlen(text) > ATTR_STRING_MAX)
            return NX_ERR_NAME_TOO_LONG;
        a->text = text;
        break;
    // Types not listed are refused, bool among them. A bool is set with
    // UF_ATTR_set_bool_user_attribute, which does not pass through here.
    default:
        return NX_ERR_BAD_ARGUMENT;
    }
    return 0;
}

}  // namespace

// Gives a title its single value, replacing one already there whatever its type. Elements of an
// array with the same title are left alone.
extern "C" int UF_ATTR_assign(tag_t object, const char *title, UF_ATTR_value_t value)
{
    NX_ENTER_INIT("UF_ATTR_assign");
    int *head;
    Part *owner;
    int status = attr_list(object, &head, &owner);
    if (status != 0)
        return status;
    Attr a;
    // The value is a union, so a text pointer is taken from it only when the type says that it
    // holds one.
    const char *text = value.type == UF_ATTR_string      ? value.value.string
                       : value.type == UF_ATTR_reference ? value.value.reference
                                                         : nullptr;
    status = make_attr(title, value.type, value.value.integer, value.value.real, value.value.time, text, &a);
    if (status != 0)
        return status;
    // Reached only after all checks, so a refused call does not mark the part as changed.
    part_changed(owner);
    // Titles are held once per part and attributes refer to them by slot. When the part does not
    // know the title, no attribute can carry it and the loop ends at once. Otherwise comparing
    // slots takes the place of comparing texts.
    int same = find_attr_title(owner, title);
    for (int i = *head; same >= 0 && i >= 0; i = attr_at(owner, i).next) {
        AttrRec &old = attr_at(owner, i);
        if (old.title == (uint32_t)same && old.array_index < 0) {
            set_attr(owner, old, a);
            return 0;
        }
    }
    append_attr(owner, head, a);
    return 0;
}

// Sets an attribute from an info record. A value outside an array goes through UF_ATTR_assign,
// while an array element is placed among the others of its title here.
extern "C" int UF_ATTR_set_user_attribute(tag_t object, const UF_ATTR_info_t *info, logical update)
{
    (void)update;
    NX_ENTER_INIT("UF_ATTR_set_user_attribute");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (!info->array) {
        UF_ATTR_value_t v = {};
        v.type = info->type;
        switch (info->type) {
        case UF_ATTR_integer:
            v.value.integer = info->int_value;
            break;
        case UF_ATTR_real:
            v.value.real = info->real_value;
            break;
        case UF_ATTR_time:
            v.value.time[0] = info->time_value[0];
            v.value.time[1] = info->time_value[1];
            break;
        case UF_ATTR_string:
            v.value.string = info->string_value;
            break;
        case UF_ATTR_reference:
            v.value.reference = info->reference_value;
            break;
        // Other types go on without a value and are settled by make_attr: null is accepted there,
        // bool is refused.
        default:
            break;
        }
        return UF_ATTR_assign(object, info->title, v);
    }
    if (info->index < 0)
        return NX_ERR_BAD_ARGUMENT;
    int *head;
    Part *owner;
    int status = attr_list(object, &head, &owner);
    if (status != 0)
        return status;
    Attr a;
    // For types that are not texts this passes the reference pointer, which make_attr does not
    // read for them.
    const char *text = info->type == UF_ATTR_string ? info->string_value : info->reference_value;
    status = make_attr(info->title, info->type, info->int_value, info->real_value, info->time_value, text, &a);
    if (status != 0)
        return status;
    a.array_index = info->index;
    // The search below either replaces or adds, so from here on the part does change.
    part_changed(owner);
    // The elements of an array stay together: a new one follows the last
    // element of its title, an existing one is replaced.
    int last = -1;
    for (int i = *head; i >= 0; i = attr_at(owner, i).next) {
        AttrRec &old = attr_at(owner, i);
        if (old.array_index < 0 || attr_title(owner, old) != a.title)
            continue;
        if (old.array_index == a.array_index) {
            set_attr(owner, old, a);
            return 0;
        }
        last = i;
    }
    // No element of the title yet, so there is no place to keep and the new one goes to the end of
    // the list.
    if (last < 0) {
        append_attr(owner, head, a);
        return 0;
    }
    // Made as a list of its own, then linked in after the last element.
    int index = -1;
    append_attr(owner, &index, a);
    // The new element must take over the old link before that link is overwritten. In the other
    // order it would point to itself and the rest of the list would be lost. With A[0], A[1], B in
    // the list, a new A[2] comes between A[1] and B.
    attr_at(owner, index).next = attr_at(owner, last).next;
    attr_at(owner, last).next = index;
    return 0;
}

// Returns all of a part's attributes at once in the order of its list, array elements as separate
// records with the same title.
extern "C" int UF_ATTR_ask_part_attrs(tag_t part, int *num_attrs, UF_ATTR_part_attr_t **attrs)
{
    NX_ENTER_INIT("UF_ATTR_ask_part_attrs");
    if (num_attrs == nullptr || attrs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_attrs = 0;
    *attrs = nullptr;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    // No attributes: the answer is 0 and a null pointer, and no block is allocated.
    if (p->attrs < 0)
        return 0;
    // One block: the records, then the texts they point to.
    size_t n = 0;
    size_t size = 0;
    for (int i = p->attrs; i >= 0; i = attr_at(p, i).next) {
        n++;
        // Each attribute is counted with room for its text and the closing zero, also when its
        // type has none, so the block may be a little larger than needed but not too small. Two
        // attributes with texts of 3 and 0 characters need two records and 5 bytes.
        size += sizeof(UF_ATTR_part_attr_t) + attr_text(p, attr_at(p, i)).size() + 1;
    }
    char *block = static_cast<char *>(std::calloc(1, size));
    if (block == nullptr)
        return NX_ERR_NO_MEMORY;
    UF_ATTR_part_attr_t *out = reinterpret_cast<UF_ATTR_part_attr_t *>(block);
    // The texts start right behind the last record. They point into the same block, so they live
    // and are freed with it.
    char *text = block + n * sizeof(UF_ATTR_part_attr_t);
    size_t i = 0;
    for (int at = p->attrs; at >= 0; at = attr_at(p, at).next, i++) {
        const Attr a = attr_value(p, attr_at(p, at));
        copy_text(out[i].title, sizeof out[i].title, a.title);
        out[i].value.type = a.type;
        switch (a.type) {
        case UF_ATTR_integer:
            out[i].value.value.integer = a.int_value;
            break;
        case UF_ATTR_real:
            out[i].value.value.real = a.real_value;
            break;
        case UF_ATTR_time:
            out[i].value.value.time[0] = a.time[0];
            out[i].value.value.time[1] = a.time[1];
            break;
        case UF_ATTR_string:
        case UF_ATTR_reference:
            // The size plus one copies the closing zero too, and text then moves on to the free
            // space behind it.
            std::memcpy(text, a.text.c_str(), a.text.size() + 1);
            out[i].value.value.string = text;
            text += a.text.size() + 1;
            break;
        default:
            break;
        }
    }
    *num_attrs = (int)n;
    *attrs = out;
    return 0;
}

// Sets an iterator to pass every attribute except unset ones. A program narrows it by filling in
// type or title before the first call.
extern "C" int UF_ATTR_init_user_attribute_iterator(UF_ATTR_iterator_t *iter)
{
    if (iter == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *iter = UF_ATTR_iterator_t{};
    iter->type = UF_ATTR_any;
    iter->unset = FALSE;
    return 0;
}

// The title is an array inside the iterator, so there is nothing to free and clearing it is
// enough. The iterator then no longer filters by title.
extern "C" int UF_ATTR_free_user_attribute_iterator_strings(UF_ATTR_iterator_t *iter)
{
    if (iter == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    iter->title[0] = '\0';
    return 0;
}

// Needed before an info is first handed to a get call, since that call frees the texts it finds in
// it. Used on a filled info it would lose those texts, which the free call below releases.
extern "C" int UF_ATTR_init_user_attribute_info(UF_ATTR_info_t *info)
{
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *info = UF_ATTR_info_t{};
    return 0;
}

extern "C" int UF_ATTR_free_user_attribute_info_strings(UF_ATTR_info_t *info)
{
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::free(info->title);
    std::free(info->time_string);
    std::free(info->string_value);
    std::free(info->reference_value);
    // The pointers are cleared so that a second call, or the next fill_info, frees nothing twice.
    info->title = info->time_string = info->string_value = info->reference_value = nullptr;
    return 0;
}

// Counts single attributes, so an array of three elements counts as 3. A null iterator counts
// everything.
extern "C" int UF_ATTR_count_user_attributes(tag_t object, const UF_ATTR_iterator_t *iter, int *count)
{
    NX_ENTER_INIT("UF_ATTR_count_user_attributes");
    if (count == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    int *head;
    Part *owner;
    int status = attr_list(object, &head, &owner);
    if (status != 0)
        return status;
    for (int i = *head; i >= 0; i = attr_at(owner, i).next)
        if (selects(iter, owner, attr_at(owner, i)))
            ++*count;
    return 0;
}

// Starts a walk: the iterator is bound to the object and set back to the beginning, while its
// filters stay as the caller set them. Finding nothing gives status 0 with has_attribute FALSE.
extern "C" int UF_ATTR_get_user_attribute(tag_t object, UF_ATTR_iterator_t *iter, UF_ATTR_info_t *info,
                                          logical *has_attribute)
{
    NX_ENTER_INIT("UF_ATTR_get_user_attribute");
    if (iter == nullptr || info == nullptr || has_attribute == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *has_attribute = FALSE;
    iter->object_ = object;
    iter->next_ = 0;
    return walk(iter, info, has_attribute);
}

// Continues with the object and place that the iterator keeps, so UF_ATTR_get_user_attribute has
// to come first. The object is looked up again at each step, and one that is no longer live ends
// the walk with an error.
extern "C" int UF_ATTR_get_next_user_attribute(UF_ATTR_iterator_t *iter, UF_ATTR_info_t *info, logical *has_attribute)
{
    NX_ENTER_INIT("UF_ATTR_get_next_user_attribute");
    if (iter == nullptr || info == nullptr || has_attribute == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *has_attribute = FALSE;
    return walk(iter, info, has_attribute);
}

namespace {

// The quick test in reserved relies on these first letters. A title that begins with another
// letter needs that test widened, or it would not be recognised.
const char *const reserved_titles[] = {"MATERIAL", "DB_PART_NAME", "DB_PART_NO", "DB_PART_REV", "DB_PART_DESC"};

// Tells whether a title is one that set_value must refuse, whatever its case.
bool reserved(const char *title)
{
    // Every reserved title begins with an M or a D: most titles are passed
    // by their first letter (strcasecmp folds only ASCII letters here).
    const char first = char(title[0] | 0x20);
    if (first != 'm' && first != 'd')
        return false;
    for (const char *r : reserved_titles)
        if (strcasecmp(r, title) == 0)
            return true;
    return false;
}

// One value of a title, checked against what the title holds already.
int set_value(const char *name, tag_t object, const char *title, int index, Attr a)
{
    NX_ENTER_INIT(name);
    if (title == nullptr || *title == '\0')
        return NX_ERR_BAD_ARGUMENT;
    if (std::strlen(title) > ATTR_TITLE_MAX)
        return NX_ERR_NAME_TOO_LONG;
    // UF_ATTR_NOT_ARRAY is tested first, as its value must not be mistaken for a bad index.
    if (index != UF_ATTR_NOT_ARRAY && index < 0)
        return NX_ERR_BAD_ARGUMENT;
    if (reserved(title))
        return NX_ERR_ATTR_RESERVED_TITLE;
    int *head;
    Part *owner;
    int status = attr_list(object, &head, &owner);
    if (status != 0)
        return status;
    // The store marks a value outside an array by -1, whatever constant the caller used for it.
    a.array_index = index == UF_ATTR_NOT_ARRAY ? -1 : index;
    // A title the part holds already is passed on by its slot, neither
    // copied nor searched again; most objects of a large part carry the
    // same few titles.
    int same = find_attr_title(owner, title);
    if (same < 0)
        a.title = title;
    // Stops at the first attribute that settles the matter: a conflict, a lock or the element to
    // replace. If the title is new to the part, same is negative and the loop does not run.
    for (int i = *head; same >= 0 && i >= 0; i = attr_at(owner, i).next) {
        AttrRec &old = attr_at(owner, i);
        if (old.title != (uint32_t)same)
            continue;
        // A title keeps one type, and is either an array or a single value. With an integer array
        // under a title, a string for it is refused, and so is an integer without an index.
        if (old.type != a.type || (old.array_index < 0) != (a.array_index < 0))
            return NX_ERR_ATTR_TITLE_EXISTS;
        // Another element of the same array. If the title holds 0 and 1 and index 2 is set, both
        // are passed over and the new element is appended below.
        if (old.array_index != a.array_index)
            continue;
        // Looked at only for the element that would be replaced, so a lock on one element does not
        // stop a change to another.
        if (old.locked)
            return NX_ERR_ATTR_LOCKED;
        set_attr(owner, old, a, same);
        part_changed(owner);
        return 0;
    }
    part_changed(owner);
    append_attr(owner, head, a, same);
    return 0;
}

// "16 Dec 2026 21:37:05" as days since 1 Jan 1970 and seconds of the day.
bool parse_time(const char *text, int t[2])
{
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int d = 0, y = 0, hh = 0, mm = 0, ss = 0;
    // Room for three letters and the closing zero, which is the most that %3s writes.
    char mon[4] = "";
    if (text == nullptr || std::sscanf(text, "%d %3s %d %d:%d:%d", &d, mon, &y, &hh, &mm, &ss) != 6)
        return false;
    int m = 0;
    // The comparison is exact, so "dec" or "DEC" is refused. An unknown month leaves m at 12.
    while (m < 12 && std::strcmp(months[m], mon) != 0)
        m++;
    if (m == 12 || d < 1 || d > 31 || hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59)
        return false;
    // The reverse of time_text, again with years that begin in March, so January and February
    // count with the year before. The m here runs from 0, hence the m + 1.
    long long yy = y - (m + 1 <= 2 ? 1 : 0);
    long long era = (yy >= 0 ? yy : yy - 399) / 400;
    long long yoe = yy - era * 400;
    // March becomes 0 and February 11. For 16 Dec 2026, m is 11, mp 9, doy 290, era 5, yoe 26 and
    // doe 9786, which gives day 20803.
    long long mp = (m + 1 + 9) % 12;
    long long doy = (153 * mp + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    t[0] = (int)(era * 146097 + doe - 719468);
    // 21:37:05 gives 75600 + 2220 + 5 = 77825.
    t[1] = hh * 3600 + mm * 60 + ss;
    return true;
}

}  // namespace

// Checks the text itself and leaves title, index, object and conflicts to set_value, as the other
// typed setters do. The unnamed last argument is accepted and ignored.
extern "C" int UF_ATTR_set_string_user_attribute(tag_t object, const char *title, int index, const char *value, logical)
{
    if (value == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (std::strlen(value) > ATTR_STRING_MAX)
        return NX_ERR_NAME_TOO_LONG;
    Attr a;
    a.type = UF_ATTR_string;
    a.text = value;
    return set_value("UF_ATTR_set_string_user_attribute", object, title, index, std::move(a));
}

// Infinities and NaN are refused, by the same test that make_attr applies to a real.
extern "C" int UF_ATTR_set_real_user_attribute(tag_t object, const char *title, int index, double value, logical)
{
    if (!finite_values(&value, 1))
        return NX_ERR_BAD_ARGUMENT;
    Attr a;
    a.type = UF_ATTR_real;
    a.real_value = value;
    return set_value("UF_ATTR_set_real_user_attribute", object, title, index, std::move(a));
}

// Any int is valid, so the value needs no check before set_value.
extern "C" int UF_ATTR_set_integer_user_attribute(tag_t object, const char *title, int index, int value, logical)
{
    Attr a;
    a.type = UF_ATTR_integer;
    a.int_value = value;
    return set_value("UF_ATTR_set_integer_user_attribute", object, title, index, std::move(a));
}

extern "C" int UF_ATTR_set_bool_user_attribute(tag_t object, const char *title, int index, logical value, logical)
{
    Attr a;
    a.type = UF_ATTR_bool;
    // Any value other than 0 is stored as 1, so readers find only 0 or 1.
    a.int_value = value ? 1 : 0;
    return set_value("UF_ATTR_set_bool_user_attribute", object, title, index, std::move(a));
}

// Stores a title that has no value. Walks show it only when their iterator asks for unset
// attributes.
extern "C" int UF_ATTR_set_null_user_attribute(tag_t object, const char *title, int index, logical)
{
    Attr a;
    a.type = UF_ATTR_null;
    return set_value("UF_ATTR_set_null_user_attribute", object, title, index, std::move(a));
}

extern "C" int UF_ATTR_set_string_time_user_attribute(tag_t object, const char *title, int index, const char *value,
                                                      logical)
{
    Attr a;
    a.type = UF_ATTR_time;
    // Parsed before set_value is called, so a text that is not a time leaves the object untouched.
    if (!parse_time(value, a.time))
        return NX_ERR_BAD_ARGUMENT;
    return set_value("UF_ATTR_set_string_time_user_attribute", object, title, index, std::move(a));
}

// Counts each title once however many elements it has: an array of three under one title and a
// single value under another give 2.
extern "C" int UF_ATTR_count_user_attribute_titles(tag_t object, const UF_ATTR_iterator_t *iter, int *count)
{
    NX_ENTER_INIT("UF_ATTR_count_user_attribute_titles");
    if (count == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    int *head;
    Part *owner;
    int status = attr_list(object, &head, &owner);
    if (status != 0)
        return status;
    std::set<std::string> titles;
    for (int i = *head; i >= 0; i = attr_at(owner, i).next)
        if (selects(iter, owner, attr_at(owner, i)))
            titles.insert(attr_title(owner, attr_at(owner, i)));
    *count = (int)titles.size();
    return 0;
}

// Finds the one attribute that matches title, type and index together. When none does, the status
// is still 0 and both answers are FALSE.
extern "C" int UF_ATTR_get_user_attribute_lock_with_title_and_type(tag_t object, const char *title, int type, int index,
                                                                   logical *has_attribute, logical *locked)
{
    NX_ENTER_INIT("UF_ATTR_get_user_attribute_lock_with_title_and_type");
    if (title == nullptr || has_attribute == nullptr || locked == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *has_attribute = *locked = FALSE;
    int *head;
    Part *owner;
    int status = attr_list(object, &head, &owner);
    if (status != 0)
        return status;
    // Brings the caller's index to the stored form, as set_value does.
    int wanted = index == UF_ATTR_NOT_ARRAY ? -1 : index;
    for (int i = *head; i >= 0; i = attr_at(owner, i).next) {
        const AttrRec &a = attr_at(owner, i);
        if (attr_title(owner, a) == title && a.type == type && a.array_index == wanted) {
            *has_attribute = TRUE;
            *locked = a.locked ? TRUE : FALSE;
            break;
        }
    }
    return 0;
}

// Locks every attribute of the title, all elements of an array included, so that set_value answers
// NX_ERR_ATTR_LOCKED for them.
extern "C" int nx_test_lock_attribute(tag_t object, const char *title)
{
    int *head;
    Part *owner;
    if (title == nullptr || attr_list(object, &head, &owner) != 0)
        return NX_ERR_NO_ATTRIBUTE;
    int found = NX_ERR_NO_ATTRIBUTE;
    for (int i = *head; i >= 0; i = attr_at(owner, i).next)
        if (attr_title(owner, attr_at(owner, i)) == title) {
            attr_at(owner, i).locked = true;
            found = 0;
        }
    return found;
}

// Reports the type of the first attribute of a title, either of the type asked or, with
// UF_ATTR_any, of whichever type it has. No match leaves 0 in title_type, with status 0.
extern "C" int UF_ATTR_find_attribute(tag_t object, int type, const char *title, int *title_type)
{
    NX_ENTER_INIT("UF_ATTR_find_attribute");
    if (title == nullptr || title_type == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *title_type = 0;
    if (type < UF_ATTR_integer || type > UF_ATTR_bool)
        return NX_ERR_BAD_ARGUMENT;
    int *head;
    Part *owner;
    int status = attr_list(object, &head, &owner);
    if (status != 0)
        return status;
    for (int i = *head; i >= 0; i = attr_at(owner, i).next) {
        const AttrRec &a = attr_at(owner, i);
        if ((type == UF_ATTR_any || (int)a.type == type) && attr_title(owner, a) == title) {
            *title_type = (int)a.type;
            break;
        }
    }
    return 0;
}

// Reads one value by title. The answer is cleared first, so a caller tells a missing attribute
// from a found one by its type and not by the status.
extern "C" int UF_ATTR_read_value(tag_t object, const char *title, int type, UF_ATTR_value_t *value)
{
    NX_ENTER_INIT("UF_ATTR_read_value");
    if (title == nullptr || value == nullptr || type < UF_ATTR_integer || type > UF_ATTR_bool)
        return NX_ERR_BAD_ARGUMENT;
    *value = UF_ATTR_value_t{};
    int *head;
    Part *owner;
    int status = attr_list(object, &head, &owner);
    if (status != 0)
        return status;
    // The first attribute of the title (an array's first element) of the
    // type asked; type 0 in the answer when there is none.
    for (int i = *head; i >= 0; i = attr_at(owner, i).next) {
        const Attr a = attr_value(owner, attr_at(owner, i));
        if (a.title != title || (type != UF_ATTR_any && a.type != type))
            continue;
        switch (a.type) {
        case UF_ATTR_integer:
        case UF_ATTR_bool:  // 0 or 1
            value->value.integer = a.int_value;
            break;
        case UF_ATTR_real:
            value->value.real = a.real_value;
            break;
        case UF_ATTR_time:
            value->value.time[0] = a.time[0];
            value->value.time[1] = a.time[1];
            break;
        case UF_ATTR_string:
        case UF_ATTR_reference: {
            // The caller releases the text with UF_free.
            char *text = static_cast<char *>(std::malloc(a.text.size() + 1));
            if (text == nullptr)
                return NX_ERR_NO_MEMORY;
            // The text is copied because a is a local copy of the attribute and its string ends
            // with this pass of the loop.
            std::memcpy(text, a.text.c_str(), a.text.size() + 1);
            (a.type == UF_ATTR_string ? value->value.string : value->value.reference) = text;
            break;
        }
        default:
            break;
        }
        // Set after the value, so if the text cannot be allocated the type stays 0 and no value is
        // claimed.
        value->type = a.type;
        return 0;
    }
    return 0;
}
