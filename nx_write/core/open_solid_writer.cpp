// Open solids written in process; see open_solid_writer.h.
#include "nx_write/core/open_solid_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/body_matching.h"
#include "nx_write/core/surface_check.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/core/solid_identities.h"
#include "parasolid/write/ps_signal_handler.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Code of the attribute that lists the tags of all bodies when one open solid became several.
const int ATTR_MULT_BODIES_CREATED = 20190226;

// The extra save asked by nx_extra_save, with its announcement.
void open_solid_extra_save(const char *announcement)
{
    // Does nothing unless the option is on. A failed save is logged only, and the conversion goes
    // on.
    if (!translator_options.nx_extra_save)
        return;
    progress_debug("%s", announcement);
    int s = UF_PART_save();
    if (check_uf_status("UF_PART_save", s) != 0)
        progress_debug("Error in UF_PART_save - %d\n", s);
}

// The kernel colour definition, 0 when there is none.
int open_solid_colour_definition(void)
{
    // The kernel finds attribute definitions by name and length. A 0 from here makes the caller
    // skip the colouring of the whole body.
    const char *name = "SDL/TYSA_COLOUR";
    int length = static_cast<int>(std::strlen(name)), def = 0, ifail = 0;
    ENDFNM(&length, name, &def, &ifail);
    if (ifail != 0 || def == 0) {
        progress_error("ERROR : %d attempting to get COLOUR attribute type tag\n", ifail);
        return 0;
    }
    return def;
}

// The colour of one NX face from its kernel colour attribute. False when
// the face has none.
bool open_solid_face_colour(tag_t face, int definition)
{
    tag_t ps = NULL_TAG;
    // The colour attribute sits on the kernel face, so the NX face tag has to be turned into its
    // Parasolid tag first.
    int s = UF_PS_ask_ps_tag_of_object(face, &ps);
    if (s != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(s, message);
        progress_error("ERROR : in getting ps tag for face %u\n", face);
        progress_error("ERROR : code %d, %s\n", s, message);
        // True although no colour was set: the result says only whether the attribute is absent,
        // and errors must not be counted as colourless faces.
        return true;
    }
    if (nx_writer.debug)
        progress_debug("<DIAGS> : UG face ent %u has PS tag id %u\n", face, ps);
    int entity = static_cast<int>(ps), attribute = 0, ifail = 0;
    // Looks on this entity for an attribute of the given definition. An error and an absent
    // attribute are treated alike, as no colour.
    IDATEN(&entity, &definition, &attribute, &ifail);
    if (ifail != 0 || attribute == 0) {
        if (nx_writer.debug)
            progress_debug("no colour attribute found for ps tag %u\n", ps);
        return false;
    }
    // Zero means no list was made, which the clean-up below relies on when OUTATT fails early.
    int ints = 0, strings = 0, reals = 0, count = 0, ignored = 0;
    double rgb[3] = {0, 0, 0};
    OUTATT(&attribute, &ints, &strings, &reals, &ifail);
    bool read = false;
    if (ifail != 0) {
        progress_error("ERROR : %d outputting attribute\n", ifail);
    } else {
        COLIST(&reals, &count, &ifail);
        // Kernel lists count from 1, so this reads items 1 to 3 as red, green and blue. The comma
        // expression runs GTRLLI first and then tests the ifail it has just set.
        int start = 1, three = 3;
        if (ifail != 0)
            progress_error("ERROR : %d counting items in list\n", ifail);
        else if (GTRLLI(&reals, &start, &three, rgb, &ifail), ifail != 0)
            progress_error("ERROR : %d getting real item from list\n", ifail);
        else
            read = true;
    }
    // The lists belong to this function once OUTATT returns them. They are deleted before any
    // return, with a separate ifail so that the result of the read is not overwritten.
    for (int list : {ints, strings, reals})
        if (list != 0)
            DELENT(&list, &ignored);
    if (!read)
        return true;
    if (nx_writer.debug)
        progress_debug("<DIAGS> : RGB values = %f %f %f\n", rgb[0], rgb[1], rgb[2]);
    int colour = 0;
    if (UF_DISP_ask_closest_color(0, rgb, 1, &colour) != 0) {
        progress_error("ERROR : obtaining UG colour from rgb value\n");
        // Without a matching colour in NX's table the face still gets a colour, number 2.
        colour = 2;
    }
    if (UF_OBJ_set_color(face, colour) == 0 && nx_writer.debug)
        progress_debug("<DIAGS> : colour %d set on face entity %u\n", colour, face);
    return true;
}

// The faces of a body coloured one by one; the faces without a colour
// attribute are counted into *colourless.
void open_solid_colour_faces(tag_t body, int *colourless)
{
    uf_list_p_t faces = nullptr;
    int s = UF_MODL_ask_body_faces(body, &faces);
    if (s != 0) {
        progress_error("ERROR : %d getting faces for UG body (tag %u)\n", s, body);
        return;
    }
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    if (nx_writer.debug)
        progress_debug("<DIAGS> : checking %d faces for colour\n", n);
    // Looked up once per body, not per face. When it is 0 the loop does not run, so no face is
    // counted as colourless either.
    int definition = open_solid_colour_definition();
    for (int i = 0; definition != 0 && i < n; i++) {
        tag_t face = NULL_TAG;
        if (UF_MODL_ask_list_item(faces, i, &face) == 0 && !open_solid_face_colour(face, definition))
            (*colourless)++;
    }
    // The face list is allocated by NX for the caller and has to be freed on this path whether or
    // not faces were coloured.
    UF_MODL_delete_list(&faces);
}

// What the call knows of the solid.
struct open_solid_call {
    gco_data *entries = nullptr;
    int num_ents = 0;
    int index = 0;
    std::string name_base;
    bool named = false;
    int colour = -1;          // 0 or more: the whole body's; else face by face
    bool identities = false;  // associative output, surface check or names
    int first = 0, last = 0;  // the solid's range
    int colourless = 0;
};

// One kernel body made an NX body and finished. 0, or the status that
// failed it (the body is then not in the list).
int open_solid_body(open_solid_call &c, int i, int ps_tag, tag_t *body_out)
{
    translator_option_state &o = translator_options;
    *body_out = NULL_TAG;
    int type = 0, ifail = 0;
    ENBYTY(&ps_tag, &type, &ifail);
    if (ifail != 0) {
        progress_error("ERROR : enquiring body type of PS body %d\n", ps_tag);
        set_write_error_indicator();
        return ifail;
    }
    // Other body types, such as wires, are skipped without an error: the status is 0 and the body
    // tag stays null, so the caller neither lists them nor fails.
    if (type != KI_body_sheet && type != KI_body_solid)
        return 0;
    // Merging comes before the NX object is created, so that NX takes over the merged topology.
    // Finding nothing to merge is a normal outcome, and a real failure is logged without failing
    // the body.
    if (o.mergen) {
        MERGEN(&ps_tag, &ifail);
        if (ifail == 0)
            progress_write_ents("INFO : Entities merged via MERGEN on tag %d\n", ps_tag);
        else if (ifail != KI_nothing_merged)
            progress_error("ERROR : %d in MERGEN call for BODY tag %d\n", ifail, ps_tag);
    }
    tag_t body = NULL_TAG;
    // From here on the kernel body is known to NX under its own tag, which naming, colouring and
    // matching below work on.
    int s = UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(ps_tag), &body);
    if (s != 0) {
        progress_error("ERROR : creating UG object from PS tag %d\n", ps_tag);
        set_write_error_indicator();
        return s;
    }
    *body_out = body;
    if (o.nocheck && o.heal_nx)
        heal_imported_body(body);
    std::string name = c.named ? imported_body_name(c.name_base, i) : std::string();
    // The fallback ENT name is used both when there is no name to give and when NX refuses the one
    // given, so the body is not left unnamed by a bad attribute text.
    if (name.empty() || UF_OBJ_set_name(body, name.c_str()) != 0)
        set_ent_name_ug(body);
    char asked[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    // The name is read back because the progress line should show what NX holds, which may be the
    // fallback.
    ask_ug_obj_name(body, asked, &length);
    if (c.colour >= 0) {
        if (UF_OBJ_set_color(body, c.colour) == 0 && nx_writer.debug)
            progress_debug("<DIAGS> : colour %d set on solid entity %u\n", c.colour, body);
    } else {
        open_solid_colour_faces(body, &c.colourless);
    }
    // Zeroed so that the line below prints colour 0, not a random number, when the query fails.
    UF_OBJ_disp_props_t props{};
    s = UF_OBJ_ask_display_properties(body, &props);
    progress_write_ents(type == KI_body_sheet ? "INFO : Body %d : Tag %u : Type SHEET BODY : Ident %s : Colour %d \n"
                                              : "INFO : Body %d : Tag %u : Type SOLID BODY : Ident %s : Colour %d \n",
                        i + 1, body, asked, props.color);
    if (c.identities) {
        int definition = 0;
        // The definition exists only if something in this session has created it. Without it,
        // matching still runs when names are to be written, and it is then handed a definition
        // that find_ps_attribute_definition did not confirm.
        bool known = find_ps_attribute_definition("QXL/HE_ID", &definition) == 0 && definition != 0;
        if (known || o.write_names) {
            match_body_faces_edges_ug(body, definition, c.index, c.entries, c.first, c.last);
            if (o.surf_check)
                check_brep_ent_range(body, c.entries, c.index, c.num_ents);
        }
    }
    // This is the status of the display-properties query. Failed merging, naming or colouring was
    // dealt with above and does not reach the caller.
    return s;
}

}  // namespace

// Sizes the tag array before the number of bodies is known, with proportionally more room for
// small stores: 999 entries give 20000 places, 9999 give 99990, 10000 give 20000 and 50000 give
// 50000.
int open_solid_body_capacity(int num_ents)
{
    if (num_ents < 1000)
        return 20000;
    if (num_ents < 10000)
        return 10 * num_ents;
    if (num_ents < 50000)
        return 2 * num_ents;
    return num_ents;
}

int wr_opensolid_ug(gco_data *entries, int num_ents, int index, tag_t *tag)
{
    translator_option_state &o = translator_options;
    open_solid_call c;
    c.entries = entries;
    c.num_ents = num_ents;
    c.index = index;
    // The text is owned by the caller, so it is cleaned in place, copied into name_base and then
    // freed.
    if (char *text = get_tag_attribute(entries, index)) {
        clean_ug_obj_name(text);
        c.name_base = text;
        c.named = true;
        std::free(text);
    }
    // Starting at -1 lets an entry without a colour fall through: c.colour then also stays -1 and
    // open_solid_body colours face by face.
    int32_t kind = -1, value = -1;
    get_solid_face_colour(entries, index, &kind, &value);
    if (value >= 0)
        map_gco_colour_ug(kind, value, &c.colour);
    std::vector<int> bodies(static_cast<size_t>(open_solid_body_capacity(num_ents)), 0);
    // Wires of failed faces are not wanted in the part from here on.
    o.create_wire = 0;
    // The id range is needed only for matching faces and edges, so it stays 0 to 0 when no
    // identities are wanted.
    c.identities = solid_identities_wanted();
    if (c.identities) {
        get_brep_id_range(entries, index, &c.first, &c.last);
        if (nx_writer.debug)
            progress_debug("<SURF_CHCK> - gco opensolid %d ranges (%d - %d)\n", index, c.first, c.last);
    }
    // Must come before the kernel work, so that the bodies made next belong to the new partition.
    // If it cannot be created, the current one stays in use and the call goes on.
    tag_t partition = NULL_TAG;
    if (check_uf_status("UF_PS_create_partition", UF_PS_create_partition(&partition)) == 0)
        check_uf_status("UF_PS_set_current_partition", UF_PS_set_current_partition(partition));
    open_solid_extra_save("INFO : Calling PS - saving...\n");
    int n = 0;
    // Fills bodies with up to its size in kernel tags and n with their number. The face counts go
    // straight into the writer's run state.
    int status = put_ps_solid_guarded(entries, index, bodies.data(), static_cast<int>(bodies.size()), &n,
                                      &nx_writer.open_solid_ok_faces, &nx_writer.open_solid_failed_faces);
    open_solid_extra_save("INFO : PS file created - saving...\n");
    // With filefail set, a failed status is tolerated as long as at least one body came out. No
    // body at all is an error in either case.
    if ((status != 0 && !o.filefail) || n <= 0) {
        progress_error("ERROR : processing opensolid %d in Parasolid\n", index);
        set_write_error_indicator();
        return -1;
    }
    std::vector<tag_t> made;
    int failure = 0;
    for (int i = 0; i < n; i++) {
        open_solid_extra_save("INFO : Saving PS into NX - saving...\n");
        tag_t body = NULL_TAG;
        int s = open_solid_body(c, i, bodies[static_cast<size_t>(i)], &body);
        // The list can be shorter than n, because skipped body types and bodies NX could not take
        // over give a null tag.
        if (body != NULL_TAG)
            made.push_back(body);
        // Any body that failed fails the call, once the others are written.
        if (s != 0 && failure == 0)
            failure = s;
    }
    // The first body stands for the entry in the store. When no body was made, *tag and tg_id are
    // left untouched, so the caller should set *tag beforehand.
    if (!made.empty()) {
        *tag = made[0];
        entries[index].tg_id = static_cast<int32_t>(made[0]);
    }
    // Needed only for several bodies, since tg_id can hold just one. With three bodies tg_id has
    // the first tag and the attribute has all three, the first included.
    if (made.size() > 1 && failure == 0) {
        std::vector<int32_t> values(made.begin(), made.end());
        add_int_arr_attribute_k_u(entries, index, ATTR_MULT_BODIES_CREATED, "QX_ATTR_MULT_BODIES_CREATED",
                                  static_cast<int>(values.size()), values.data(), 'k');
    }
    if (nx_writer.debug && c.colourless > 0)
        progress_debug("INFO : no colour attributes found on %d faces\n", c.colourless);
    // Bodies already made stay in the part and tg_id keeps the first of them, even though the call
    // returns -1. The message is that of the first failure; later ones were logged where they
    // happened.
    if (failure != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        if (UF_get_fail_message(failure, message) != 0)
            std::strcpy(message, "Unable to obtain UF error message");
        progress_error("ERROR : code %d, %s\n", failure, message);
        set_write_error_indicator();
        return -1;
    }
    return 0;
}

int put_opensolid_ug(gco_data *entries, int num_ents, int index, tag_t *tag)
{
    // NX puts new objects on the work layer, so it has to be set before any body is made. The
    // entry must have a header.
    set_work_layer_ug(entries[index].header->layer_number);
    return wr_opensolid_ug(entries, num_ents, index, tag);
}
