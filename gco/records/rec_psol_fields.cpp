// The walk over a primitive record's field list: construction from
// arguments, deep copy and release.
#include "gco/records/rec_psol_fields.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gco/store/gco_error.h"
#include "gco/records/rec_psol.h"

namespace {

// Nothing checks T against the member stored at off. The field's kind decides which T is used, so
// a list entry must name the kind that matches the member's real type.
template <typename T>
T &at(void *record, size_t off)
{
    return *reinterpret_cast<T *>(static_cast<char *>(record) + off);
}

template <typename T>
const T &at(const void *record, size_t off)
{
    return *reinterpret_cast<const T *>(static_cast<const char *>(record) + off);
}

// The number of entries of an array field of the record.
int32_t count_of(const void *record, const psol_field &f)
{
    // The info is read at offset 0, so a kind using this flag must have info as its first member,
    // and the info must be filled before the arrays and released after them.
    if (f.flags & PF_COUNT_FROM_INFO) {
        const feature_info *info = at<feature_info *>(record, 0);
        return info ? info->num_faces : 0;
    }
    return at<int32_t>(record, f.count_off);
}

// A null text is a valid value and sets no error, so a null result means failure only when *err is
// set as well.
char *copy_text(const char *text, int *err)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char *copy = static_cast<char *>(malloc(n));
    if (!copy) {
        *err = GCO_ALLOC_FAILED;
        return nullptr;
    }
    memcpy(copy, text, n);
    return copy;
}

// A copy of n elements of `width` bytes; null for n below 1. A missing
// source of a non-empty array is error 7.
void *copy_block(const void *source, int32_t n, size_t width, int *err)
{
    // The length test comes before the source test, so an empty array may have a null source.
    if (n < 1)
        return nullptr;
    if (!source) {
        *err = GCO_NULL_POINTER;
        return nullptr;
    }
    void *copy = malloc((size_t)n * width);
    if (!copy) {
        *err = GCO_ALLOC_FAILED;
        return nullptr;
    }
    memcpy(copy, source, (size_t)n * width);
    return copy;
}

char **copy_texts(char *const *source, int32_t n, int *err)
{
    if (n < 1)
        return nullptr;
    if (!source) {
        *err = GCO_NULL_POINTER;
        return nullptr;
    }
    // calloc keeps the slots that are not reached null. If the second of three texts fails, the
    // array is {text, null, null}, and it is still returned so that releasing the record frees the
    // first text.
    char **copy = static_cast<char **>(calloc((size_t)n, sizeof *copy));
    if (!copy) {
        *err = GCO_ALLOC_FAILED;
        return nullptr;
    }
    for (int32_t i = 0; i < n && !*err; i++)
        copy[i] = copy_text(source[i], err);
    return copy;
}

void *copy_sub(const psol_desc *sub, const void *source, int *err)
{
    if (!source) {
        *err = GCO_NULL_POINTER;
        return nullptr;
    }
    void *s = const_cast<void *>(source);
    void *copy = psol_copy(sub, &s);
    // psol_copy returns only null on failure, so whatever went wrong inside the sub-record reaches
    // the outer record as this one code.
    if (!copy)
        *err = GCO_ALLOC_FAILED;
    return copy;
}

void **copy_subs(const psol_desc *sub, void *const *source, int32_t n, int *err)
{
    if (n < 1)
        return nullptr;
    if (!source) {
        *err = GCO_NULL_POINTER;
        return nullptr;
    }
    void **copy = static_cast<void **>(calloc((size_t)n, sizeof *copy));
    if (!copy) {
        *err = GCO_ALLOC_FAILED;
        return nullptr;
    }
    // A null element in the source counts as an error, unlike a null text in copy_texts. The
    // partly filled array is returned for the record's release to clean up.
    for (int32_t i = 0; i < n && !*err; i++)
        copy[i] = copy_sub(sub, source[i], err);
    return copy;
}

// Scales v in place to unit length: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
void normalise(double v[3])
{
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length <= 0.0)
        return;  // no length to divide by: the readers reject such vectors first
    double inverse = 1.0 / length;
    for (int i = 0; i < 3; i++)
        v[i] *= inverse;
}

void copy_doubles(double *to, const double *from, int n, int *err)
{
    if (!from) {
        *err = GCO_NULL_POINTER;
        return;
    }
    memcpy(to, from, (size_t)n * sizeof *to);
}

// Stores one field from the source value `from` (an argument or the source
// record's field); *err is set on failure.
void fill_field(void *record, const psol_field &f, const void *from_record, va_list *ap, int *err)
{
    // A non-null ap selects the constructor's arguments, otherwise the value comes from
    // from_record, which is null during construction. Each case must take exactly its own
    // arguments from ap, even when the value is null, or the later fields would read the wrong
    // ones.
    switch (f.kind) {
    case PF_INFO: {
        const feature_info *info = ap ? va_arg(*ap, const feature_info *) : at<feature_info *>(from_record, f.off);
        if (!info) {
            *err = GCO_NULL_POINTER;
            return;
        }
        at<feature_info *>(record, f.off) = copy_feature_info(info);
        if (!at<feature_info *>(record, f.off))
            *err = GCO_NULL_POINTER;
        return;
    }
    case PF_INT:
    case PF_COUNT:
        at<int32_t>(record, f.off) = ap ? va_arg(*ap, int) : at<int32_t>(from_record, f.off);
        return;
    case PF_DOUBLE:
        at<double>(record, f.off) = ap ? va_arg(*ap, double) : at<double>(from_record, f.off);
        return;
    case PF_TEXT:
        at<char *>(record, f.off) = copy_text(ap ? va_arg(*ap, const char *) : at<char *>(from_record, f.off), err);
        return;
    case PF_VEC3:
    case PF_PLANE:
    case PF_MATRIX: {
        int n = f.kind == PF_VEC3 ? 3 : f.kind == PF_PLANE ? 9 : 12;
        // As an argument the vector arrives as a pointer, but in a record it is stored inline, so
        // the copy path takes the address of the field itself.
        const double *from = ap ? va_arg(*ap, const double *) : &at<double>(from_record, f.off);
        copy_doubles(&at<double>(record, f.off), from, n, err);
        if (!*err && (f.flags & PF_NORMALISE))
            normalise(&at<double>(record, f.off));
        return;
    }
    case PF_INTS5:
        for (int i = 0; i < 5; i++)
            (&at<int32_t>(record, f.off))[i] = ap ? va_arg(*ap, int) : (&at<int32_t>(from_record, f.off))[i];
        return;
    case PF_CONTOUR: {
        cont_def *from = ap ? va_arg(*ap, cont_def *) : at<cont_def *>(from_record, f.off);
        if (!from)
            return;
        // The record gets its own profile, so after a create the caller still owns the one it
        // passed in and has to free it.
        cont_def *copy = copy_cont_def(&from);
        at<cont_def *>(record, f.off) = copy;
        if (!copy)
            *err = GCO_ALLOC_FAILED;
        return;
    }
    case PF_IDS:
    case PF_DOUBLES: {
        size_t width = f.kind == PF_IDS ? sizeof(int32_t) : sizeof(double);
        const void *from = ap ? va_arg(*ap, const void *) : at<void *>(from_record, f.off);
        // This test must come before copy_block, which treats a null source with a positive count
        // as an error.
        if (!from && (f.flags & PF_MAY_BE_ABSENT)) {
            at<void *>(record, f.off) = nullptr;
            return;
        }
        // The count is read from the new record, not the source, which works only because its
        // count or info entry was filled earlier in the list.
        at<void *>(record, f.off) = copy_block(from, count_of(record, f), width, err);
        return;
    }
    case PF_TEXTS: {
        char *const *from = ap ? va_arg(*ap, char *const *) : at<char **>(from_record, f.off);
        at<char **>(record, f.off) = copy_texts(from, count_of(record, f), err);
        return;
    }
    case PF_RECORDS: {
        void *const *from = ap ? va_arg(*ap, void *const *) : at<void **>(from_record, f.off);
        at<void **>(record, f.off) = copy_subs(f.sub, from, count_of(record, f), err);
        return;
    }
    default:
        return;
    }
}

void release_field(void *record, const psol_field &f)
{
    switch (f.kind) {
    case PF_INFO:
        free_feature_info(&at<feature_info *>(record, f.off));
        return;
    case PF_TEXT:
    case PF_IDS:
    case PF_DOUBLES:
        // Fields that a failed fill never reached are still null from calloc, and free accepts
        // null, so a half-built record can be released too.
        free(at<void *>(record, f.off));
        at<void *>(record, f.off) = nullptr;
        return;
    case PF_CONTOUR:
        free_cont_def(&at<cont_def *>(record, f.off));
        return;
    case PF_TEXTS:
    case PF_RECORDS: {
        void **array = at<void **>(record, f.off);
        if (!array)
            return;
        // The array alone does not show its length; without the right count the texts or
        // sub-records in it would leak.
        int32_t n = count_of(record, f);
        for (int32_t i = 0; i < n; i++) {
            if (f.kind == PF_TEXTS)
                free(array[i]);
            else
                psol_release(f.sub, &array[i]);
        }
        free(array);
        at<void **>(record, f.off) = nullptr;
        return;
    }
    default:
        return;
    }
}

void *new_default(const psol_desc *desc)
{
    // Zeroed memory gives null pointers and zero counts, the state release_field relies on. The
    // defaults hook then sets only the values that differ from zero.
    void *record = calloc(1, desc->size);
    if (record && desc->defaults)
        desc->defaults(record);
    return record;
}

// The arrays counted by the info are released before the info itself.
void release_fields(const psol_desc *desc, void *record)
{
    // Walking backwards frees a pthck as thickness_exps, thicknesses, info. With the info gone
    // first, count_of would return 0 and the texts would leak.
    for (int i = desc->nfields - 1; i >= 0; i--)
        release_field(record, desc->fields[i]);
}

bool key_is_empty(const psol_desc *desc, const void *record)
{
    if (desc->key < 0)
        return false;
    // The key must be an int32 or a pointer field, since every kind other than PF_INT and PF_COUNT
    // is read as a pointer.
    const psol_field &f = desc->fields[desc->key];
    switch (f.kind) {
    case PF_INT:
    case PF_COUNT:
        return at<int32_t>(record, f.off) == 0;
    default:
        return at<void *>(record, f.off) == nullptr;
    }
}

}  // namespace

void *psol_create(const psol_desc *desc, int mode, va_list *ap)
{
    // Only the low 16 bits of the mode count: 65536 becomes 0 and gives a default record.
    short m = static_cast<short>(mode);
    void *record = new_default(desc);
    if (!record) {
        gco_error(GCO_ALLOC_FAILED, desc->create_name);
        return nullptr;
    }
    if (m == -1 || m == 0)
        return record;
    // An unknown mode is reported but still yields a default record, so a non-null result does not
    // prove that the arguments were used.
    if (m != PSOL_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, desc->create_name);
        return record;
    }
    int err = 0;
    for (int i = 0; i < desc->nfields && !err; i++)
        fill_field(record, desc->fields[i], nullptr, ap, &err);
    if (err) {
        // psol_release also sets record to null, so the return below gives null after an error.
        psol_release(desc, &record);
        gco_error(err, desc->create_name);
    }
    return record;
}

void *psol_copy(const psol_desc *desc, void *const *address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, desc->copy_name);
        return nullptr;
    }
    // A kind with its own copy function skips the key test and the field walk, and a null from it
    // is passed on without a report here.
    if (desc->copy_fn)
        return desc->copy_fn(*address);
    const void *source = *address;
    void *record = new_default(desc);
    if (!record) {
        gco_error(GCO_BAD_OBJECT_TYPE, desc->copy_name);
        return nullptr;
    }
    // An empty key ends the copy early: the result holds the kind's defaults, not the source's
    // other fields.
    if (key_is_empty(desc, source))
        return record;
    int err = 0;
    for (int i = 0; i < desc->nfields && !err; i++)
        fill_field(record, desc->fields[i], source, nullptr, &err);
    if (err) {
        psol_release(desc, &record);
        gco_error(GCO_BAD_OBJECT_TYPE, desc->copy_name);
    }
    return record;
}

void psol_release(const psol_desc *desc, void **address)
{
    if (!address || !*address)
        return;
    // The hook takes over completely, including freeing the record and updating the caller's
    // pointer.
    if (desc->release_fn) {
        desc->release_fn(address);
        return;
    }
    // The fields go first because the list of what to free is read from the record's own memory.
    release_fields(desc, *address);
    free(*address);
    *address = nullptr;
}
