// The GCO dump file's frame, written and read back: its header, one
// envelope per entry followed by its body, and the optional facet block;
// the report of a write. A file is read whole and walked once, so reading
// is linear in its size, and a file refused half way hands nothing over.
#include "gco/dump/dump_file.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_temp.h"
#include "gco/dump/dump_facets.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Turns a store into a dump and back. The three public put functions lead to put_gco_entries,
// which writes version, count and units factor, then per entry an envelope and, for a non-zero
// type, the body picked by type. Reading goes from get_gco_file through get_gco_bytes to
// read_entries, which takes the items in the same order and checks ids across entries once they
// are all loaded. Writing is not free of side effects: it can change headers in the caller's
// entries and sets fields of translator_options.
int gco_dump_debug_level = 0;

// Asks the same lookup that put_gco_entries later calls through, so a supported type has a writer
// to call.
int gco_entity_supported(int type)
{
    return gco_body_writer_of(type) != nullptr;
}

namespace {

// The result is either a literal or the caller's buffer, so it must not outlive that buffer. The
// longest text for a signed char type is "type -128", which fits the caller's 32 bytes.
const char *unsupported_word(int type, char *buffer, size_t size)
{
    if (type == DESIGN_INSTANCE)
        return "Design Instance";
    if (type == COMPLEX)
        return "Complex";
    snprintf(buffer, size, "type %d", type);
    return buffer;
}

void read_dump_debug_level()
{
    // Cleared first, so a level from an earlier dump in the same process does not linger when the
    // variable is gone or out of range.
    gco_dump_debug_level = 0;
    const char *value = getenv("PUTGCODEBUG");
    if (!value)
        return;
    long level = strtol(value, nullptr, 10);
    // 20003 gives level 3, while 20000 or less, or text that is no number, leaves 0. The upper
    // bound also drops the value strtol clamps to on overflow where long has 32 bits.
    if (level > 20000 && level < 2147483647L) {
        screen_print("DEBUG put gco debug level %ld\n", level);
        progress_debug("DEBUG put gco debug level %ld\n", level);
        gco_dump_debug_level = (int)(level - 20000);
    }
}

// The end-of-dump report: a box for the viewer, else the final status.
void report_gco_file_result(const char *name, int failed, int passed, int omitted)
{
    const char *errors_found = " \n  Write errors found - see progress file\n \n";
    if (translator_options.viewer) {
        if (failed) {
            fputs(errors_found, stderr);
            // passed includes the entry whose writing failed, because the loop index steps before
            // the status is tested. A failure inside the very first entry thus arrives as 1 and
            // counts as nothing written.
            if (passed > 1) {
                fputs("  ZYM write failure during part output\n", stderr);
                progress_error("  ZYM write failure during part output\n");
                fputs("  Not all of part has been output\n", stderr);
                progress_error("  Not all of part has been output\n");
            } else {
                fputs("  Failure to write entities to ZYM file\n", stderr);
                progress_error("  Failure to write entities to ZYM file\n");
            }
            return;
        }
        if (omitted > 0)
            fputs(errors_found, stderr);
        const char *stars = "  *******************************************\n";
        fputs(stars, stderr);
        progress_footer("%s", stars);
        if (omitted > 0) {
            fputs("  *       Model processed  with omissions   *\n", stderr);
            progress_footer("  *       Model processed with omissions    *\n");
        } else {
            fputs("  *   Model successfully processed          *\n", stderr);
            progress_footer("  *   Model successfully processed          *\n");
        }
        fputs(stars, stderr);
        progress_footer("%s", stars);
        return;
    }
    // Code 1 means neither failure nor omission, 2 a failure with at most one entry passed, and 0
    // a partial result. A failure in the fifth entry and a finished dump with two omissions both
    // give 0.
    int code = 1;
    if (failed)
        code = passed <= 1 ? 2 : 0;
    else if (omitted > 0)
        code = 0;
    if (code != 1)
        fputs(errors_found, stderr);
    // quiet holds back only this status; the error lines above still go to stderr.
    if (!translator_options.quiet)
        print_final_status("ZYM", "", name, 1, code);
}

}  // namespace

namespace {

int put_gco_entries(const char *path, int form, gco_data *entries, int count, bool boxed)
{
    // The factor is millimetres per unit: 1.0, 25.4 for inches and 1000.0 for metres. Any other
    // code keeps the factor set before, and that value goes into the header, so this has to run
    // before the header is written.
    switch (translator_options.part_units_code) {
    case 1:
        translator_options.units_factor = 1.0;
        break;
    case 2:
        translator_options.units_factor = 25.4;
        break;
    case 3:
        translator_options.units_factor = 1000.0;
        break;
    default:
        break;
    }
    read_dump_debug_level();

    gco_file_writer w;
    // w has no initialiser, so open_gco_file must set w.stream even when it fails: the branch
    // below reads it.
    int opened = open_gco_file(path, form, &w) == 0;
    int failed = 0;
    int passed = 0;
    int omitted = 0;
    if (!opened || !entries || count <= 0) {
        failed = 1;
        // The stream is open here when only the entries are missing. passed stays 0, so the report
        // tells of a failure to write entities.
        if (w.stream) {
            w.fill = 0;  // the file is left empty: no header without entities
            fclose(w.stream);
            w.stream = nullptr;
        }
    } else {
        // read_entries takes version, count and units factor in exactly this order, after the
        // eight bytes that name the format.
        gco_put_int(&w, GCO_DUMP_VERSION);
        gco_put_int(&w, count);
        gco_put_double(&w, translator_options.units_factor);
        gco_end_text_line(&w);
        int i = 0;
        for (; i < count && w.status == 0; i++) {
            gco_data *e = &entries[i];
            // An entry without a header is still written, as type 0. Skipping it would break the
            // run of ids from 0 to count - 1 that the reader insists on.
            if (!e->header) {
                e->header = create_entity_header(HEADER_FIELDS, 0, 0, 'm', 'y', 'y', 'g');
                if (!e->header) {
                    w.status = -1;
                    break;
                }
            } else if (e->header->entity_type != 0 && !gco_entity_supported((signed char)e->header->entity_type)) {
                char word[32];
                progress_error("Unsupported entity id %d - %s\n", i,
                               unsupported_word((signed char)e->header->entity_type, word, sizeof word));
                // Cleared before put_header_block runs, so the header in the file already says
                // type 0 and the body test below skips the entry.
                e->header->entity_type = 0;
                omitted++;
            }
            // The id is the entry's index, which is what ids inside the records refer to.
            gco_put_id(&w, i);
            gco_put_int(&w, e->he_id);
            gco_put_int(&w, e->tg_id);
            put_header_block(&w, e->header);
            put_relations_block(&w, e->relations);
            put_attributes_block(&w, e->attributes);
            gco_end_text_line(&w);
            int type = e->header->entity_type;
            if (type != 0 && w.status == 0) {
                gco_body_writer_of(type)(&w, e->entity);
                gco_end_text_line(&w);
            }
        }
        // Equals count after a full run; a header that could not be made leaves it at that entry's
        // index.
        passed = i;
        if (translator_options.facet_block_flag)
            write_facet_block(&w, entries, count);
        // A failure in the loop or the facet block is not copied into failed here. It reaches the
        // result only through close_gco_file, which therefore has to answer non-zero when w.status
        // is set.
        if (close_gco_file(&w) != 0)
            failed = 1;
    }
    if (boxed)
        report_gco_file_result(path ? path : "", failed, passed, omitted);
    // Set on failure and not cleared on success, so one failed dump stays visible after later good
    // ones.
    if (failed)
        translator_options.write_status = 1;
    return failed ? -1 : 0;
}

}  // namespace

int put_gco_file(const char *path, int form, gco_data *entries, int count)
{
    return put_gco_entries(path, form, entries, count, true);
}

int put_gco_temp_file(const char *path, int form, gco_data *entries, int count)
{
    return put_gco_entries(path, form, entries, count, false);
}

char *put_gco_diagnostic_file(const char *name, const char *extension, int form, gco_data *entries, int count)
{
    char *path = util_process_temp_file_path(name, extension);
    if (!path) {
        progress_error("Error - cannot create diagnostic dump file %s\n", name ? name : "");
        return nullptr;
    }
    // Goes through the boxed writer, so a failed diagnostic dump also reports its result and sets
    // write_status.
    if (put_gco_file(path, form, entries, count) != 0) {
        free(path);
        return nullptr;
    }
    return path;
}

namespace {

// The smallest envelope of an entry in the binary form: id, he_id, tg_id,
// the header block, the relations and attributes blocks with no items.
const int k_min_envelope_bytes = 12 + 4 + 1 + 4 + 1 + 4 + 3 + 8 + 8;

// Reads a whole file into memory; empty with a message when it cannot.
bool read_whole_file(const char *path, std::vector<unsigned char> &out)
{
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f) {
        progress_error("Error - gco dump %s cannot be opened\n", path ? path : "");
        return false;
    }
    // Sized once for a regular file, so the bytes are held only once.
    if (fseek(f, 0, SEEK_END) == 0) {
        // A stream that cannot seek skips the reserve and is still read to its end by the loop
        // below.
        const long size = ftell(f);
        if (size > 0)
            out.reserve(size_t(size));
        rewind(f);
    }
    unsigned char chunk[65536];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    // fread answers 0 both at the end and on an error; ferror tells them apart and has to be asked
    // before fclose.
    const bool ok = ferror(f) == 0;
    fclose(f);
    if (!ok)
        progress_error("Error - gco dump %s cannot be read\n", path);
    return ok;
}

// Whether an id read from a dump names an entry of it (or none, below 0).
bool id_ok(int32_t id, int32_t count)
{
    // With 10 entries, 9 and -1 pass and 10 does not.
    return id < count;
}

bool ids_ok(const int32_t *ids, int32_t n, int32_t count)
{
    // A null list is fine as long as its count is zero or negative; the loop then has nothing to
    // visit.
    if (n > 0 && !ids)
        return false;
    for (int32_t i = 0; i < n; i++)
        if (!id_ok(ids[i], count))
            return false;
    return true;
}

// Whether every id an entry's record holds names an entry of the dump: the
// store's users index the entries with them unchecked. A face's loop entry
// is an edge id, or minus a vertex id; an open solid is a B-rep record too.
bool record_ids_ok(const gco_data &e, int32_t count)
{
    // Entries of type 0 and absent records have no body, hence no ids to test.
    if (!e.header || !e.entity)
        return true;
    switch (e.header->entity_type) {
    case VERTEX: {
        const vertex *v = static_cast<const vertex *>(e.entity);
        return id_ok(v->solid, count) && ids_ok(v->edgelist, v->ncurves, count);
    }
    case EDGE: {
        const edge *d = static_cast<const edge *>(e.entity);
        return id_ok(d->curvid, count) && ids_ok(d->faceid, 2, count) && ids_ok(d->vertid, 2, count);
    }
    case FACE: {
        const face *f = static_cast<const face *>(e.entity);
        if (!id_ok(f->solid, count) || !id_ok(f->surfid, count))
            return false;
        const int32_t n = face_entry_count(f);
        if (n > 0 && !f->edgeptr)
            return false;
        // INT32_MIN is refused first because negating it overflows. Otherwise the sign is dropped
        // before the test: -7 is checked as id 7 and passes with 8 entries.
        for (int32_t i = 0; i < n; i++)
            if (f->edgeptr[i] == INT32_MIN || !id_ok(f->edgeptr[i] < 0 ? -f->edgeptr[i] : f->edgeptr[i], count))
                return false;
        return true;
    }
    case BREPSOL:
    case OPENSOL: {
        const brep *b = static_cast<const brep *>(e.entity);
        // Counted as the record holds its ids: negative counts add none.
        int64_t n = 0;
        // The sum is 64 bits wide, since two shells with large counts can already pass the int
        // range.
        for (int32_t s = 0; s < b->nshells && b->nfaces; s++)
            n += b->nfaces[s] > 0 ? b->nfaces[s] : 0;
        // The range test has to stand before the cast, so that ids_ok never gets a truncated
        // count.
        return n <= INT32_MAX && ids_ok(b->faceid, int32_t(n), count);
    }
    case COMP_CRV: {
        const comp_crv *c = static_cast<const comp_crv *>(e.entity);
        return ids_ok(c->curve_ids, c->ncurves, count);
    }
    default:
        return true;
    }
}

// On failure the entries read so far stay in block, and the caller frees them. The block must have
// been set up with init_gco_block.
int read_entries(gco_file_reader *r, gco_block *block, int *unknown, int *facets, ogl_fsurf ***surfaces, double *units)
{
    // Keeps the comparisons below inside the data; null data ends here too, as get_gco_bytes gives
    // it size 0.
    if (r->size < 8) {
        gco_read_fail(r, "no dump header");
        return -1;
    }
    // The letter case of the opening eight bytes alone tells the binary form from the text form.
    if (memcmp(r->data, "qxc gco ", 8) == 0) {
        r->form = GCO_DUMP_BINARY;
    } else if (memcmp(r->data, "QXC GCO ", 8) == 0) {
        r->form = GCO_DUMP_TEXT;
    } else {
        gco_read_fail(r, "not a GCO dump file");
        return -1;
    }
    r->pos = 8;
    // Reading the item moves r->pos past it, so its start is kept and put back before a failure,
    // for the message to name that byte.
    const int64_t version_at = r->pos;
    const int32_t version = gco_get_int(r);
    // Only an exact match is read: with version 9 here, 10 is called newer and 8 unknown.
    if (r->status == 0 && version != GCO_DUMP_VERSION) {
        r->pos = version_at;
        gco_read_fail(r, version > GCO_DUMP_VERSION ? "a newer dump version" : "an unknown dump version");
    }
    const int64_t count_at = r->pos;
    const int32_t count = gco_get_int(r);
    const double file_units = gco_get_double(r);  // millimetres per unit of the writing run
    // Filled before any entry is checked, so the caller may rely on it only when the call
    // succeeds.
    if (units && r->status == 0)
        *units = file_units;
    // Every entry takes at least k_min_envelope_bytes in the binary form and
    // as many characters in the text form.
    if (r->status == 0 &&
        (count <= 0 || count > (r->size - r->pos) / (r->form == GCO_DUMP_TEXT ? 30 : k_min_envelope_bytes))) {
        // The divisor is 45 in the binary form, the sum in k_min_envelope_bytes, and 30 in the
        // text form. With 450 bytes left, at most 10 or 15 entries are accepted, before memory is
        // reserved for them.
        r->pos = count_at;
        gco_read_fail(r, "an entity count beyond the file");
    }
    if (r->status == 0 && reserve_gco_entries(block, count) != 0)
        gco_read_fail(r, "no memory for the entries");
    std::vector<int64_t> starts;  // where each entry begins, for the messages
    for (int32_t i = 0; i < count && r->status == 0; ++i) {
        const int64_t id_at = r->pos;
        starts.push_back(id_at);
        const int32_t id = gco_get_id(r);
        // Records name each other by index, so an id that differs from its position would make
        // those references point at the wrong entry.
        if (r->status == 0 && id != i) {
            r->pos = id_at;
            gco_read_fail(r, "entity ids out of order");
            break;
        }
        const int32_t he_id = gco_get_int(r);
        const int32_t tg_id = gco_get_int(r);
        const int32_t at = add_gco_entry(block);
        if (at < 0) {
            gco_read_fail(r, "no memory for an entry");
            break;
        }
        gco_data *e = &block->gco_data[at];
        e->he_id = he_id;
        e->tg_id = tg_id;
        // Each part is stored in the entry at once, so after a failure free_gco_block finds and
        // releases what was read.
        e->header = get_header_block(r);
        e->relations = get_relations_block(r);
        e->attributes = get_attributes_block(r);
        if (r->status != 0 || !e->header)
            break;
        const int type = static_cast<signed char>(e->header->entity_type);
        if (type == 0)
            continue;
        const gco_body_reader body = gco_body_reader_of(type);
        if (!body) {
            // As the writer does with a type it cannot write.
            e->header->entity_type = 0;
            if (unknown)
                ++*unknown;
            continue;
        }
        // Reset for each body; a mark left by an earlier entry would make a failed allocation look
        // like an absent record.
        r->absent_record = 0;
        e->entity = body(r);
        // A null record has three causes: a failed item, which the status tells, an absent record,
        // which the mark tells, and otherwise a lack of memory.
        if (r->status == 0 && !e->entity && !r->absent_record)
            gco_read_fail(r, "no memory for a record");
    }
    // Runs only after the last entry is in, because a record may name a later one: entry 0 can
    // refer to entry 9.
    for (int32_t i = 0; i < block->num_ents && r->status == 0; ++i)
        if (!record_ids_ok(block->gco_data[i], block->num_ents)) {
            r->pos = starts[size_t(i)];
            gco_read_fail(r, "an entity that names an entry beyond the file");
        }
    // Without this, a line end after the last item would count as leftover data and be taken for a
    // facet block.
    if (r->form == GCO_DUMP_TEXT)
        gco_skip_separators(r);
    // With no bytes left, *facets keeps the -1 that get_gco_bytes put there.
    if (r->status == 0 && r->pos < r->size) {
        const int m = get_facet_block(r, surfaces);
        if (facets && r->status == 0)
            *facets = m;
    }
    return r->status == 0 ? 0 : -1;
}

}  // namespace

int get_gco_bytes(const unsigned char *data, int64_t size, gco_block *block, int *unknown, int *facets,
                  ogl_fsurf ***surfaces, double *units)
{
    // The outputs are set before block is tested, so they are defined on the early return too.
    if (surfaces)
        *surfaces = nullptr;
    if (unknown)
        *unknown = 0;
    if (facets)
        *facets = -1;
    if (!block)
        return -1;
    gco_file_reader r{};
    r.form = GCO_DUMP_BINARY;
    r.data = data;
    r.size = data ? size : 0;
    // Entries go to a store of our own first: a file refused half way
    // hands nothing to the caller.
    gco_block read{};
    init_gco_block(&read, block->source_system);
    if (read_entries(&r, &read, unknown, facets, surfaces, units) != 0) {
        progress_error("Error - gco dump: %s at byte %" PRId64 "\n", r.message, r.error_at);
        free_gco_block(&read);
        // Entries may have been counted before the failure, so both results go back to their
        // starting values.
        if (unknown)
            *unknown = 0;
        if (facets)
            *facets = -1;
        return -1;
    }
    // The old contents are released first, then the struct is copied as a whole. The lists inside
    // now belong to block, so read must not be freed on this path.
    free_gco_block(block);
    *block = read;
    return 0;
}

int get_gco_file(const char *path, gco_block *block, int *unknown, int *facets, ogl_fsurf ***surfaces, double *units)
{
    // Cleared here as well, since a file that cannot be read returns before get_gco_bytes would do
    // it.
    if (surfaces)
        *surfaces = nullptr;
    std::vector<unsigned char> bytes;
    if (!read_whole_file(path, bytes))
        return -1;
    // bytes is gone when this function returns, so nothing stored in block may point into it.
    return get_gco_bytes(bytes.data(), int64_t(bytes.size()), block, unknown, facets, surfaces, units);
}
