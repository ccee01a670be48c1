// The object stream of a CATIA V4 assembly file. Every offset, length and
// reference taken from the file is checked against the file's size before
// it is used: a value outside the file makes the file unusable.
#include "catia4_read/file/assembly_file.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/component_models.h"
#include "frame/log/run_log.h"
#include "catia4_read/file/input_kind.h"
#include "frame/log/translator_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
enum { TOKEN_TRACE_LEVEL = 2 };

// Subtracting p from the size, rather than adding p and n, keeps the sum from overflowing. In a
// file of 100 bytes, p 96 with n 4 passes and p 97 with n 4 fails; n 0 passes even at p 100.
bool within(const assembly_file *f, long p, long n)
{
    return p >= 0 && n >= 0 && p <= f->size && n <= f->size - p;
}

// A signed big-endian word, or -1 outside the file. A stored word can itself be negative, so
// read_assembly_ref_table refuses every value below 0 and need not tell the two apart.
long word_at(const assembly_file *f, long p)
{
    return within(f, p, 4) ? (long)util_get_be_int(f->bytes + p) : -1;
}

// The -1 for a position outside the file equals no byte value, so token tests on it fail without a
// bounds check of their own.
int byte_at(const assembly_file *f, long p)
{
    return within(f, p, 1) ? f->bytes[p] : -1;
}

// Tracing is on at exactly this level; a higher debug level does not include it.
bool tracing(void)
{
    return translator_options.debug_level == TOKEN_TRACE_LEVEL;
}

// The entity's name and its length; false when it lies outside the file.
bool entity_name(const assembly_file *f, long e, const char **name, long *n)
{
    *n = assembly_short(f, e + 3);
    // An entity starts with 25 0 0 and a two-byte length, five bytes in all, and its name follows
    // without a terminator. An empty name is accepted here; entity_is turns it down.
    if (*n < 0 || !within(f, e + 5, *n))
        return false;
    *name = reinterpret_cast<const char *>(f->bytes + e + 5);
    return true;
}

// Whether the entity at e is called `wanted`, compared over its own name.
bool entity_is(const assembly_file *f, long e, const char *wanted)
{
    // An offset of 0 is find_assembly_ref's answer for a missing reference, so such a result can
    // be passed in directly and gives false.
    const char *name;
    long n;
    if (e <= 0 || !entity_name(f, e, &name, &n) || n == 0)
        return false;
    // The length test must come first, as it keeps wanted[n] inside the string. The last test
    // demands a full match: the 7-byte name "product" agrees with the start of
    // "product_definition", but wanted[7] is '_', so it is refused.
    return (size_t)n <= strlen(wanted) && strncmp(name, wanted, size_t(n)) == 0 && wanted[n] == '\0';
}

// Copies a text whose two-byte length and first byte lie at separate offsets. Null when either
// part leaves the file.
char *text_at(const assembly_file *f, long length_at, long text_at)
{
    const long n = assembly_short(f, length_at);
    if (n < 0 || !within(f, text_at, n))
        return nullptr;
    return copy_component_text(reinterpret_cast<const char *>(f->bytes + text_at), int(n));
}

long name_length(const assembly_file *f, long e)
{
    return assembly_short(f, e + 3);
}

// The values of a "transformation": three to a row, at most four rows; the
// rows it lacks keep the identity's values.
int read_transformation(const assembly_file *f, long e, component_ref *c)
{
    const long n = name_length(f, e);
    // The list has the layout of the 23 token in token_length: a two-byte count, then nine bytes a
    // value, the double after one leading byte.
    const long count = assembly_short(f, e + n + 20);
    if (n < 0 || count < 0)
        return -1;
    // Only whole rows are taken, and the cap bounds the writes to placement at 12 values. A count
    // of 10 gives 3 rows and its tenth value is ignored; a count of 12 puts the last double at e +
    // n + 122.
    long rows = count / 3;
    if (rows > 4)
        rows = 4;
    for (long i = 0; i < rows * 3; ++i) {
        const long p = e + n + 22 + i * 9 + 1;
        if (!within(f, p, 8))
            return -1;
        c->placement[i] = util_get_model_double(f->bytes + p);
    }
    return 0;
}

// Form 1 holds the model location as one counted text. Form 2 holds "location;qualifier:rest"
// inside a longer block, and what follows the colon is dropped. An offset of 0 means that no
// location entity was referenced.
int read_ds_location(const assembly_file *f, int form, long e, component_ref *c)
{
    if (e == 0)
        return ASSEMBLY_NO_LOCATION;
    if (!entity_is(f, e, "DS_ExternalLocation"))
        return -2;
    const long n = name_length(f, e);
    if (form == 1) {
        c->model_location = text_at(f, e + n + 17, e + n + 19);
        return c->model_location ? 0 : -1;
    }
    // The block length b counts from the end of the name, e + n + 5, while the text starts 39
    // bytes further on. With b = 60 the text has 21 bytes; b below 39 is refused.
    const long b = assembly_short(f, e + n + 9);
    const long from = e + n + 44, to = e + n + 5 + b;
    if (b < 0 || to < from || !within(f, from, to - from))
        return -1;
    const char *text = reinterpret_cast<const char *>(f->bytes + from);
    const long length = to - from;
    // The text has no terminator, so the searches are bounded by length; string functions would
    // run on into the following bytes.
    const char *semi = static_cast<const char *>(memchr(text, ';', size_t(length)));
    if (!semi)
        return -3;
    // The colon is looked for after the semicolon only, so a colon within the location, as in
    // "C:/a;q:x", does not cut it short: the location is "C:/a" and the qualifier "q".
    const char *colon = static_cast<const char *>(memchr(semi + 1, ':', size_t(text + length - semi - 1)));
    if (!colon)
        return -5;
    c->model_location = copy_component_text(text, int(semi - text));
    c->qualifier = copy_component_text(semi + 1, int(colon - semi - 1));
    return c->model_location && c->qualifier ? 0 : -1;
}

// Follows the references usage, documents, formation, product, checking each entity's name before
// going on, since a reference's position alone does not prove what it points to. The location
// hangs on the documents entity, not on the product.
int read_product_definition(const assembly_file *f, long usage, component_ref *c)
{
    const long docs = find_assembly_ref(f, 2, usage);
    if (docs == 0)
        return -1;
    if (!entity_is(f, docs, "product_definition_with_associated_documents"))
        return -2;
    const long formation = find_assembly_ref(f, 1, docs);
    if (formation == 0)
        return -1;
    if (!entity_is(f, formation, "product_definition_formation_with_specified_source"))
        return -2;
    const long product = find_assembly_ref(f, 1, formation);
    if (product == 0)
        return -3;
    if (!entity_is(f, product, "product"))
        return -4;
    c->ref_name = text_at(f, product + 17, product + 19);
    if (!c->ref_name)
        return -5;
    // The location's codes are passed on unchanged, so -3 can mean a missing product reference or
    // a location without a semicolon.
    return read_ds_location(f, 2, find_assembly_ref(f, 2, docs), c);
}

// A placed component: its placement, instance name, product and location.
int read_component(const assembly_file *f, long e, component_ref *c)
{
    // The component's first reference leads to its placement and its second to its usage. The
    // numbers passed to find_assembly_ref count references from 1, in file order.
    const long relation = find_assembly_ref(f, 1, e);
    if (relation == 0) {
        progress_error("Error failed to find transformation block offset\n");
        return -1;
    }
    if (!entity_is(f, relation, "representation_relationship_with_transformation")) {
        progress_error("Error failed to find transformation block\n");
        return -1;
    }
    const long transformation = find_assembly_ref(f, 3, relation);
    if (transformation == 0) {
        progress_error("Error failed to get offset for rrwt\n");
        return -1;
    }
    if (!entity_is(f, transformation, "transformation")) {
        progress_error("Error offset returned is not for transformation\n");
        return -2;
    }
    if (read_transformation(f, transformation, c) != 0)
        return -1;
    const long usage = find_assembly_ref(f, 2, e);
    if (usage == 0) {
        progress_error("Error failed to find next_assembly_usage_occurrence offset\n");
        return -1;
    }
    if (!entity_is(f, usage, "next_assembly_usage_occurrence")) {
        progress_error("Error failed to find next_assembly_usage_occurrence\n");
        return -1;
    }
    const long n = name_length(f, usage);
    // The instance name is the second text of the usage, so its place depends on the first one's
    // length. With l1 = 3 its length is at usage + n + 19 and its bytes start at usage + n + 21.
    const long l1 = assembly_short(f, usage + n + 10);
    if (l1 < 0)
        return -1;
    c->instance_name = text_at(f, usage + n + l1 + 16, usage + n + l1 + 18);
    if (!c->instance_name)
        return -1;
    return read_product_definition(f, usage, c);
}

void trace_bytes(const char *head, const assembly_file *f, long t, int count)
{
    // Leaves before the line is built, so a run without tracing pays nothing for the text.
    if (!tracing())
        return;
    std::string line(head);
    char cell[8];
    for (int i = 0; i < count && within(f, t + i, 1); ++i) {
        snprintf(cell, sizeof cell, " %3d", f->bytes[t + i]);
        line += cell;
    }
    progress_debug("%ld %s\n", t, line.c_str());
}

// The length of the token at t; 0 when it runs outside the file.
long token_length(const assembly_file *f, long t, long *entity_name_length)
{
    // Bytes outside the file come back as -1 and match no pattern below.
    const int b0 = byte_at(f, t), b1 = byte_at(f, t + 1), b2 = byte_at(f, t + 2), b3 = byte_at(f, t + 3);
    const int before = byte_at(f, t - 1);
    *entity_name_length = -1;
    // After a 28, the bytes 25 0 0 belong to a text token and not to an entity name. This is the
    // only branch that sets the name length, which is how the scan recognises an entity.
    if (b0 == 25 && b1 == 0 && b2 == 0 && before != 28) {
        const long n = assembly_short(f, t + 3);
        *entity_name_length = n;
        return n < 0 ? 0 : 5 + n;
    }
    // A list of k values at nine bytes each: k = 12 gives a token of 113 bytes.
    if (b0 == 23 && b1 == 0 && b2 == 0 && before != 28) {
        const long k = assembly_short(f, t + 3);
        if (tracing())
            progress_debug("%ld -  23   0   0  %ld\n", t, k);
        return k < 0 ? 0 : 5 + 9 * k;
    }
    if (b0 == 28 && b2 == 0 && b3 == 0 && (b1 == 24 || b1 == 25 || b1 == 26)) {
        if (b1 == 24)
            return 10;
        const long n = assembly_short(f, t + 4);
        if (tracing() && b1 == 25 && n >= 0 && within(f, t + 6, n))
            progress_debug("%ld - 28 25 0 0 %ld %.*s\n", t, n, int(n), (const char *)f->bytes + t + 6);
        if (b1 == 26)
            trace_bytes("-  28  26   0   0", f, t + 4, 2);
        return n < 0 ? 0 : 6 + n;
    }
    // Two tag bytes and a four-byte value; for 34 that value is the entity id that
    // find_assembly_ref looks up.
    if (b0 == 28 && (b1 == 33 || b1 == 34)) {
        trace_bytes(b1 == 33 ? "-  28  33" : "-  28  34", f, t + 2, 4);
        return 6;
    }
    if (b0 == 28 && b1 == 27) {
        if (tracing())
            progress_debug("%ld -  28  27\n", t);
        return 2;
    }
    if ((b0 == 27 || b0 == 0) && tracing())
        progress_debug("%ld -  27\n", t);
    // An unrecognised byte is stepped over singly, so the scan carries on with the next byte
    // instead of failing.
    return 1;
}
}  // namespace

// The value is unsigned, 0 to 65535, which leaves -1 free to mean outside the file: stored bytes
// FF FF give 65535.
long assembly_short(const assembly_file *f, long p)
{
    return within(f, p, 2) ? (long)(uint16_t)util_get_be_short(f->bytes + p) : -1;
}

// Returns a malloc buffer that the caller frees, with no terminator after the last byte. On
// failure it is null, size stays 0 and status tells why: 2 unusable or not opened, 3 no memory, 4
// file shorter than measured, 5 read error or empty file.
unsigned char *load_assembly_file(const char *path, int top_level, long *size, int *status)
{
    *size = 0;
    *status = 0;
    if (identify_input_kind(path, top_level) == INPUT_KIND_UNUSABLE) {
        *status = 2;
        return nullptr;
    }
    FILE *fp = fopen(path, "rb");
    if (!fp) {
        progress_error("Error failed to open file %s\n", path);
        *status = 2;
        return nullptr;
    }
    long n = -1;
    if (fseek(fp, 0, SEEK_END) == 0)
        n = ftell(fp);
    if (n <= 0 || fseek(fp, 0, SEEK_SET) != 0) {
        fclose(fp);
        progress_error("Error unknown file error occured reading %s\n", path);
        *status = 5;
        return nullptr;
    }
    unsigned char *bytes = static_cast<unsigned char *>(malloc(size_t(n)));
    if (!bytes) {
        fclose(fp);
        progress_error("Error failed to allocate buffer memory for %s\n", path);
        *status = 3;
        return nullptr;
    }
    const size_t got = fread(bytes, 1, size_t(n), fp);
    // The error flag must be read before fclose, after which the stream may not be touched.
    const bool error = ferror(fp) != 0;
    fclose(fp);
    if (got != size_t(n)) {
        progress_error(error ? "Error unknown file error occured reading %s\n"
                             : "Error unexpected end of file occured reading %s\n",
                       path);
        *status = error ? 5 : 4;
        free(bytes);
        return nullptr;
    }
    *size = n;
    return bytes;
}

// Finds the entity area and fills the map from entity id to file offset. It must succeed before
// find_assembly_ref or scan_assembly_entities is used, as both rely on what it sets.
int read_assembly_ref_table(assembly_file *f)
{
    const long l1 = word_at(f, 32), l2 = word_at(f, 36), l3 = word_at(f, 40);
    if (l1 < 0 || l2 < 0 || l3 < 0 || l1 > f->size || l2 > f->size || l3 > f->size)
        return -1;
    f->code_length = l1;
    // Lengths 100, 200 and 300 give d = 600; with l4 = 1000 the table starts at t = 1672.
    f->d = l1 + l2 + l3;
    const long l4 = word_at(f, f->d + 80);
    if (l4 < 0 || l4 > f->size)
        return -1;
    f->t = f->d + l4 + 72;
    // Entities begin at d + 117, so the table may not start before that, nor past the end of the
    // file. This check also keeps every 16-byte entry read below within the file.
    if (f->t < f->d + 117 || f->t > f->size)
        return -1;
    // The table runs to the end of the file; a remainder shorter than 16 bytes is ignored.
    const long entries = (f->size - f->t) / 16;
    for (long i = 0; i < entries; ++i) {
        const long p = f->t + 16 * i;
        const int32_t id = util_get_be_int(f->bytes + p);
        // Stored offsets count from d + 56, so 61 is the smallest one accepted.
        const long at = f->d + 56 + (long)util_get_be_int(f->bytes + p + 4);
        if (tracing())
            progress_debug("(b %ld) %3d %3d %3d %3d\n", p, f->bytes[p], f->bytes[p + 1], f->bytes[p + 2],
                           f->bytes[p + 3]);
        // An entity outside the entity area cannot be one of this file's.
        if (at < f->d + 117 || at >= f->t)
            return -1;
        f->entity_at.emplace(id, at);
    }
    return f->entity_at.empty() ? -1 : 0;
}

// Offset of the k-th entity that e refers to, or 0 when there are fewer references, the bytes are
// damaged or the id is not in the table. Only 28 34 tokens count as references; the others are
// stepped over.
long find_assembly_ref(const assembly_file *f, int k, long e)
{
    long n = 0;
    const char *name;
    if (e <= 0 || !entity_name(f, e, &name, &n))
        return 0;
    long p = e + 5 + n;
    int seen = 0;
    for (;;) {
        const int b = byte_at(f, p);
        if (b == 27) {
            p += 1;
            continue;
        }
        // Anything but a 28 ends the entity's fields, such as the 25 that opens the next entity.
        // The -1 read past the end of the file also lands here, and as every step is at least 1
        // the loop ends.
        if (b != 28)
            return 0;
        const int next = byte_at(f, p + 1);
        long step;
        if (next == 25 || next == 26) {
            const long len = assembly_short(f, p + 4);
            if (len < 0)
                return 0;
            step = 6 + len;
        } else if (next == 33) {
            step = 6;
        } else if (next == 34) {
            if (!within(f, p + 2, 4))
                return 0;
            if (++seen == k) {
                auto at = f->entity_at.find(util_get_be_int(f->bytes + p + 2));
                return at == f->entity_at.end() ? 0 : at->second;
            }
            // A text nested behind 28 27: seven bytes up to the text, the text itself, then ten
            // more bytes. This test must precede the plain 27 case, which would step only two
            // bytes.
            step = 6;
        } else if (next == 27 && byte_at(f, p + 2) == 25) {
            const long len = assembly_short(f, p + 5);
            if (len < 0)
                return 0;
            step = 17 + len;
        } else if (next == 27) {
            step = 2;
        } else {
            step = 1;
        }
        p += step;
    }
}

// Walks the entity area token by token and appends each component that was read in full. The list
// then owns it; one that failed is freed here.
int scan_assembly_entities(const assembly_file *f, std::vector<component_ref *> *list, int *status)
{
    *status = 0;
    long shape = 0, product_text = 0;
    bool any_component = false;
    for (long t = f->d + 117; t < f->t;) {
        long n;
        const long step = token_length(f, t, &n);
        // A step of 0 would loop forever, and one past f->t would leave the entity area. The check
        // also covers the name read below, which lies within the step.
        if (step <= 0 || step > f->t - t) {
            progress_error("Error: a token at byte %ld runs past the entity area\n", t);
            *status = -1;
            return -1;
        }
        if (n > 0) {
            const char *name = reinterpret_cast<const char *>(f->bytes + t + 5);
            if (tracing())
                progress_debug("%ld - 25 0 0 %ld %.*s\n", t, n, int(n), name);
            auto is = [&](const char *wanted) {
                return (size_t)n <= strlen(wanted) && strncmp(name, wanted, size_t(n)) == 0 && wanted[n] == '\0';
            };
            if (is("context_dependent_shape_representation")) {
                // Set even when the component then fails to read, so a damaged assembly is not
                // taken for a single model after the loop.
                any_component = true;
                component_ref *c = create_component_ref();
                const int s = c ? read_component(f, t, c) : -1;
                *status = s;
                if (s == 0)
                    list->push_back(c);
                else
                    free_component_ref(&c);
            } else if (is("shape_representation")) {
                if (shape == 0)
                    shape = t;
            } else if (is("product")) {
                if (product_text == 0)
                    product_text = t;
            } else if (is("shape_part")) {
                break;
            }
        }
        // For an entity this passes only its head and name; its fields are walked as tokens of
        // their own.
        t += step;
    }
    // Without any placed component, the first shape_representation gives one component, named from
    // the first product and located by the shape's first reference. No placement is read for it.
    if (!any_component && shape != 0) {
        component_ref *c = create_component_ref();
        if (!c)
            return -1;
        if (product_text != 0) {
            const long n = name_length(f, product_text);
            c->ref_name = text_at(f, product_text + n + 9, product_text + n + 11);
        }
        *status = read_ds_location(f, 1, find_assembly_ref(f, 1, shape), c);
        if (*status == 0)
            list->push_back(c);
        else
            free_component_ref(&c);
    }
    progress_debug("\n");
    return 0;
}
