// The walk over a model file's 80-byte records: pointer records, the models
// one after another, other objects between them, and the three sections of
// the model asked for.
#include "catia4_read/file/model_file.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstring>
#include <string>

namespace {
// MODEL section offsets the reader takes.
enum {
    // Byte offsets from the start of the section. The two ends count double words (8 bytes), and
    // the background plane value is an INDEX entry position, not yet a plane number.
    MODEL_DATA_END = 40,
    MODEL_INDEX_END = 44,
    MODEL_BPLN = 612,
    MODEL_MASTER_WSP = 648,
    MODEL_LAYER = 888,
    MODEL_CURVE_TOL = 1104,
    MODEL_POINT_TOL = 1112,
    MODEL_UNIT = 1208,
    MODEL_DIMENSION = 1216,
};

const uint32_t k_ebcdic_blanks = 0x40404040u;
std::string g_open_path;  // path of the file whose models the cells describe

bool is_end_record(const unsigned char *record)
{
    return util_get_be_int(record) == -1;
}

bool is_ascii_marker(const unsigned char *record)
{
    return memcmp(record, "CATIA   ", 8) == 0;
}

bool is_ebcdic_marker(const unsigned char *record)
{
    static const unsigned char cati[4] = {0xC3, 0xC1, 0xE3, 0xC9};
    return memcmp(record, cati, 4) == 0;
}

// Reads record P and parses it as a pointer record.
void read_pointer(int position, int *count, int *status)
{
    // When the record cannot be read, count keeps the caller's value; a record that fails the
    // parse sets it to 0.
    unsigned char record[CAT_RECORD_SIZE];
    read_cat_record(position, record, status);
    if (*status == 0)
        parse_cat_ptr_record(record, count, status);
}

void take_model_values(int *status)
{
    int size = 0;
    const unsigned char *m = get_cat_block_data(CAT_BLOCK_MODEL, &size);
    // The size test comes before any field is read, since the offsets below are used without
    // further checks. A failure already reported by the load is kept in place of the
    // shorter-section status.
    if (!m || size < CAT_MODEL_MIN_SIZE) {
        progress_error("Error: MODEL section of %d bytes is shorter than the %d bytes of a model\n", size,
                       CAT_MODEL_MIN_SIZE);
        if (*status == 0)
            *status = CAT_ST_MODEL_TOO_SHORT;
        return;
    }
    int data_end = util_get_be_int(m + MODEL_DATA_END);
    int index_end = util_get_be_int(m + MODEL_INDEX_END);
    int ent_count = index_end / 5;
    int bpln = util_get_be_int(m + MODEL_BPLN);
    int wsp = util_get_be_int(m + MODEL_MASTER_WSP);
    int layer = util_get_be_int(m + MODEL_LAYER);
    set_cat_data_end(&data_end);
    set_cat_index_end(&index_end);
    set_cat_ent_count(&ent_count);
    set_cat_cur_bpln(&bpln);
    set_cat_cur_wsp(&wsp);
    set_cat_cur_layer(&layer);
    translator_options.model_curve_tolerance = util_read_model_double(m + MODEL_CURVE_TOL);
    translator_options.model_point_tolerance = util_read_model_double(m + MODEL_POINT_TOL);
    // The unit is kept as two raw words, second half in cell 0 and first half in cell 1;
    // get_cat_unit_raw relies on this arrangement to put the eight bytes together again.
    int32_t w0 = util_get_be_int(m + MODEL_UNIT + 4);
    int32_t w1 = util_get_be_int(m + MODEL_UNIT);
    int i0 = 0, i1 = 1;
    set_cat_unit_word(&w0, &i0);
    set_cat_unit_word(&w1, &i1);
    translator_options.model_dimension = util_read_model_double(m + MODEL_DIMENSION);
}

// The background plane number is kept in the INDEX entry that MODEL 612
// names, at its bytes 10-11; a view entry may keep it at bytes 6-7 instead
// (the view number) with bytes 10-11 zero. A number that points outside the
// INDEX section is damage.
void take_background_plane(int *status)
{
    int b = 0;
    get_cat_cur_bpln(&b);
    int size = 0;
    const unsigned char *index = get_cat_block_data(CAT_BLOCK_INDEX, &size);
    // The entry number counts double words from 1, so the entry starts at (b - 1) * 8 and its
    // bytes 10-11 lie at b * 8 + 2. For b = 3 the entry starts at byte 16 and the plane is at 26.
    int64_t at = int64_t(b) * 8 + 2;
    if (!index || b < 0 || at + 2 > size) {
        progress_error("Error: background plane entry %d lies outside the INDEX section of %d bytes\n", b, size);
        if (*status == 0)
            *status = CAT_ST_BPLN_OUTSIDE;
        return;
    }
    int plane = util_get_be_short(index + at);
    // Relative to the plane field, at - 6 is byte 4 of the entry, its type, and at - 4 is bytes
    // 6-7. The test b >= 1 keeps these reads from going before the section, as b = 0 would give
    // offset -4.
    if (plane == 0 && b >= 1 && index[at - 6] == 30)
        plane = util_get_be_short(index + at - 4);
    // From here on the cell holds the plane number instead of the entry number that
    // take_model_values put there.
    set_cat_cur_bpln(&plane);
}
}  // namespace

void read_cat_record(int n, unsigned char *buffer, int *status)
{
    // Records are numbered from 1: record 1 starts at byte 0 and record 5 at byte 320. A number
    // below 1 is reported as a read error without touching the file.
    int r =
        n >= 1 ? read_cat_file_bytes(int64_t(n - 1) * CAT_RECORD_SIZE, CAT_RECORD_SIZE, buffer) : CAT_BLOCK_READ_ERROR;
    *status = r == 0 ? 0 : r == CAT_BLOCK_EOF ? CAT_ST_UNEXPECTED_EOF : CAT_ST_RECORD_READ;
}

void parse_cat_ptr_record(const unsigned char *record, int *count, int *status)
{
    *count = 0;
    // Word 0 is the section length in bytes. An end record has -1 here and would fail as negative,
    // so a walk that may meet one has to test is_end_record first.
    int length = util_get_be_int(record);
    if (length < 0) {
        *status = CAT_ST_PTR_NEGATIVE;
        return;
    }
    if (length % 4 != 0) {
        *status = CAT_ST_PTR_NOT_WORDS;
        return;
    }
    // The other 19 words must be zero or EBCDIC blanks; anything else shows that the walk has
    // landed on a record that is not a pointer record.
    for (int i = 1; i < 20; ++i) {
        uint32_t w = static_cast<uint32_t>(util_get_be_int(record + 4 * i));
        if (w != 0 && w != k_ebcdic_blanks) {
            *status = CAT_ST_PTR_BAD_CHAR;
            return;
        }
    }
    // Twenty words fill a record and a partly filled one counts as whole: 164 bytes are 41 words,
    // hence 3 records. A length of 0 gives no records.
    int words = length / 4;
    *count = words / 20 + (words % 20 != 0 ? 1 : 0);
    *status = 0;
}

void set_cat_mvs_flag(int flag)
{
    // The comparison has to come before the assignment below, which overwrites the selected value.
    if (translator_options.debug_level == 4) {
        int old = translator_options.mvs;
        if (flag == 0)
            progress_debug(old ? "Debug: Part is AIX but MVS was selected\n"
                               : "Debug: Part is AIX and MVS was not selected\n");
        else
            progress_debug(old ? "Debug: Part is MVS and MVS was selected\n"
                               : "Debug: Part is MVS and MVS was not selected\n");
    }
    translator_options.mvs = flag;
}

void skip_cat_model(int *position, int *status)
{
    *status = 0;
    *position += 4;
    // On entry position is the record before the title, so the four added above reach the first
    // pointer record. With start 0 and sections of 3, 5 and 2 records the pointer records are 4, 8
    // and 14, and position ends at 17, the same place where read_cat_section leaves it after
    // INDEX.
    for (int section = 0; section < 3; ++section) {
        int count = 0;
        read_pointer(*position, &count, status);
        if (*status != 0)
            return;
        *position += count + 1;
    }
}

void find_next_cat_model(int *position, int *status)
{
    unsigned char record[CAT_RECORD_SIZE];
    for (;;) {
        *position += 1;
        read_cat_record(*position, record, status);
        if (*status != 0)
            return;
        // Stepping back one record leaves position where it was before this round, so a repeated
        // call meets the same end record again.
        if (is_end_record(record)) {
            *status = CAT_ST_END_OF_MODELS;
            *position -= 1;
            return;
        }
        *position += 1;
        read_cat_record(*position, record, status);
        if (*status != 0)
            return;
        // The marker is the second header record; going back two gives the record before the
        // title, the form in which model starts are stored and skip_cat_model expects them.
        if (memcmp(record, "CATIA", 5) == 0 || is_ebcdic_marker(record)) {
            *position -= 2;
            return;
        }
        // Another kind of object: three header records, then sections
        // behind pointer records up to a record whose word 0 is -1.
        *position += 2;
        // This is the first pointer record of the object. The loop stops on the closing record,
        // and the next round begins with the record after it.
        read_cat_record(*position, record, status);
        while (*status == 0 && !is_end_record(record)) {
            int count = 0;
            parse_cat_ptr_record(record, &count, status);
            if (*status != 0)
                return;
            *position += count + 1;
            read_cat_record(*position, record, status);
        }
        if (*status != 0)
            return;
    }
}

int count_cat_models(void)
{
    int position = 0, status = 0, models = 0;
    find_next_cat_model(&position, &status);
    while (status == 0) {
        // A model counts as soon as its header is found, before its sections are walked.
        ++models;
        skip_cat_model(&position, &status);
        if (status == 0)
            find_next_cat_model(&position, &status);
    }
    // A file whose last model is not followed by end records still ends.
    return status == CAT_ST_END_OF_MODELS || status == CAT_ST_UNEXPECTED_EOF ? models : -1;
}

void read_cat_section(int section, int *position, int *status)
{
    // On entry position is the record before the title for MODEL, and the last record of the
    // preceding section for DATA and INDEX, so the sections must be read in file order.
    if (section < 1 || section > 3) {
        *status = CAT_ST_BAD_SECTION;
        return;
    }
    unsigned char record[CAT_RECORD_SIZE];
    if (section == CAT_BLOCK_MODEL) {
        *position += 1;
        read_cat_record(*position, record, status);
        if (*status != 0)
            return;
        char title[CAT_TITLE_SIZE];
        memcpy(title, record, CAT_RECORD_SIZE);
        title[CAT_RECORD_SIZE] = '\0';
        set_cat_title(title);
        *position += 1;
        read_cat_record(*position, record, status);
        if (*status != 0)
            return;
        // A marker that matches neither form leaves the flag as it was. The flag has to be set
        // before the MODEL values are taken, because their doubles depend on the number format.
        if (is_ascii_marker(record))
            set_cat_mvs_flag(0);
        else if (is_ebcdic_marker(record))
            set_cat_mvs_flag(1);
        *position += 2;
    } else {
        *position += 1;
    }
    int count = 0;
    read_pointer(*position, &count, status);
    if (*status != 0)
        return;
    int load = load_cat_block(section, *position, count);
    *position += count;
    if (section == CAT_BLOCK_MODEL) {
        *status = load == CAT_BLOCK_NO_MEMORY ? CAT_ST_NO_DATA_MEMORY : load;
        // Values are taken even after another load failure; take_model_values checks the size
        // itself and does not replace a status already set.
        if (load != CAT_BLOCK_NO_MEMORY)
            take_model_values(status);
    } else if (section == CAT_BLOCK_DATA) {
        *status = load == CAT_BLOCK_EOF || load == CAT_BLOCK_NO_MEMORY ? CAT_ST_NO_DATA_MEMORY : load;
    } else {
        *status = load == CAT_BLOCK_EOF || load == CAT_BLOCK_NO_MEMORY ? CAT_ST_NO_INDEX_MEMORY : load;
        // This needs the entry number from the MODEL section, so MODEL has to be loaded before
        // INDEX.
        if (load != CAT_BLOCK_NO_MEMORY)
            take_background_plane(status);
        *position += 1;
    }
}

void open_cat_file(const char *path, int *status)
{
    // Another file: the model positions and the current model of the last
    // one say nothing about it.
    if (!path || g_open_path != path) {
        // Zero in the start table means unknown. Reopening the same path keeps the table, so
        // models already passed are found without another walk.
        int zero = 0;
        set_cat_cur_model(&zero);
        set_cat_record_pos(&zero);
        set_cat_reload_flag(&zero);
        for (int i = 0; i < CAT_MODEL_STARTS; ++i)
            set_cat_model_start(&zero, &i);
        g_open_path = path ? path : "";
    }
    *status = open_cat_stream(path) == 0 ? 0 : CAT_ST_CANNOT_OPEN;
}

void read_cat_model_section(int model, int step, const char *path, int *status)
{
    *status = 0;
    int current = 0, position = 0;
    get_cat_cur_model(&current);
    get_cat_record_pos(&position);
    if (step == 0) {
        open_cat_file(path, status);
        return;
    }
    if (step == 1) {
        if (model == current) {
            *status = CAT_ST_MODEL_CURRENT;
            return;
        }
        int known = 0;
        int slot = model - 1;
        // The start table remembers the first 200 models only: one below
        // the current model but beyond the table is found by walking from
        // the start of the file, never taken for model 1.
        const bool from_start = model < current && slot >= CAT_MODEL_STARTS;
        if (model > current || from_start) {
            const int after = from_start ? 0 : current;
            if (from_start)
                position = 0;
            get_cat_model_start(&known, &slot);
            if (known != 0) {
                // A start of 0, which model 1 may have, looks the same as an unknown one and just
                // leads to the walk, which finds it again.
                position = known;
            } else {
                int reload = 0;
                get_cat_reload_flag(&reload);
                if (!from_start && reload && current > 0) {
                    int cur_slot = current - 1;
                    // With the reload flag set the saved record position is not used; the walk
                    // resumes from the stored start of the current model and skips its sections.
                    get_cat_model_start(&position, &cur_slot);
                    skip_cat_model(&position, status);
                }
                if (*status == 0)
                    find_next_cat_model(&position, status);
                // Each start passed is stored on the way. From model 1 to model 4, the search
                // above finds model 2, then i = 1 stores it and moves to model 3, and i = 2 stores
                // that and moves to model 4, whose own slot is filled after the loop.
                for (int i = after; *status == 0 && i <= model - 2; ++i) {
                    set_cat_model_start(&position, &i);
                    skip_cat_model(&position, status);
                    if (*status == 0)
                        find_next_cat_model(&position, status);
                }
            }
        } else {
            position = 0;
            // An earlier model within the table was passed on the way to the current one, so its
            // start is known, and 0 is a valid answer for model 1.
            get_cat_model_start(&position, &slot);
        }
        if (*status == 0) {
            set_cat_model_start(&position, &slot);
            read_cat_section(CAT_BLOCK_MODEL, &position, status);
        }
        set_cat_record_pos(&position);
        return;
    }
    if (step == 2) {
        if (model != current) {
            *status = CAT_ST_MODEL_NOT_CURRENT;
            return;
        }
        read_cat_section(CAT_BLOCK_DATA, &position, status);
        if (*status == 0)
            read_cat_section(CAT_BLOCK_INDEX, &position, status);
        // The position is saved even after a failure; after success it lies behind the INDEX
        // section, where the search for a later model begins.
        set_cat_record_pos(&position);
        return;
    }
    *status = CAT_ST_BAD_STEP;
}

void read_cat_model(int model, const char *path, char *title_out, int *status)
{
    *status = 0;
    if (model < 0) {
        *status = CAT_ST_NEGATIVE_MODEL;
        return;
    }
    int current = 0, reload = 0;
    get_cat_cur_model(&current);
    get_cat_reload_flag(&reload);
    int start = 1;
    // Start 3 runs no step, so asking again for a loaded model only copies its title. Step 0 is
    // not run from here: the file must already be open.
    if (model == current)
        start = reload ? 2 : 3;
    for (int step = start; step <= 2; ++step) {
        read_cat_model_section(model, step, path, status);
        if (*status != 0)
            return;
        // Step 2 refuses a model that is not current, so the cell is set between the steps and not
        // after the loop.
        set_cat_cur_model(&model);
    }
    int zero = 0;
    set_cat_reload_flag(&zero);
    char title[CAT_TITLE_SIZE];
    get_cat_title(title);
    // The caller's buffer must hold CAT_TITLE_SIZE bytes; it is left untouched on every failure
    // above.
    memcpy(title_out, title, CAT_TITLE_SIZE);
}
