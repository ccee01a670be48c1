// The small readers of a CATIA V4 annotation element that every other
// annotation routine calls: its type, link flag and chain relations, its
// dimension standard, position and angle, the flags of sub-record 163, the
// dual flag of sub-record 164, the sub-text kinds of sub-record 165, the
// description walk of sub-record 166, the layout flags that size the
// variable parts of sub-record 161 and the leader arrangement bytes. Each
// takes the element offset ((element id - 1) x 8) and pointers to its
// outputs and returns 0 or a negative code; a failing nested call gives its
// own code with the caller's offset (-10, -20, ...) added, so that a code
// tells where it arose.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_ACCESSORS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_ACCESSORS_H

// Type (byte 4 of sub-record 160) and subtype (byte 5). A type the
// translator does not handle is warned about in the progress file and
// given as 0. -2 without sub-record 160 (outputs then unset).
int get_ann_type_catia(int offset, int *type, int *subtype);

int get_ann_link_flag_catia(int offset, int *flag);
// Link kind: 0 without the link flag, 4 for the annotation element, 3, 1 or
// 2 for a chain member whose second, first or neither chain pointer leads
// to the annotation element.
int get_ann_link_kind_catia(int offset, int *kind);
// Byte 4 of sub-record 167 of the annotation that owns the member's chain;
// 0 for an element that is no chain member.
int get_ann_chain_kind_catia(int offset, int *kind);
// 1, 2 or 3 for the first, a middle and the last member; 0 for an element
// that is no chain member.
int get_ann_chain_pos_catia(int offset, int *position);
// The element offset of the annotation that owns the chain of the member
// at INDEX offset entry: -3 for a broken chain pointer, -4 when the chain
// reaches no annotation element within the model's element count, -5 when
// the owner has no data.
int ann_chain_owner_of(int entry);
// Standard code 1 ISO, 2 ANSI, 3 DIN, 4 JIS, 5 ASME; QX_CATIA4_DIM_STD,
// when set, replaces it.
int get_ann_std_catia(int offset, int *standard);
int get_ann_position_catia(int offset, double position[2]);
int get_ann_angle_catia(int offset, double *radians);
int is_ann_plot_type4_catia(int offset, int *flag);
int get_ann_ext_line_mode_catia(int offset, int *mode);
int get_ann_dual_flag_catia(int offset, int *dual);
// Twelve slots, 1 absent and 2 present, by the item kinds of sub-record 165.
// The pi the annotation routines compare and convert angles with: ten
// digits, not QX_PI, and the annotations' angles are measured with it.
const double ANN_PI = 3.141592654;

enum { ANN_SUBTEXT_SLOTS = 12 };
int get_ann_subtext_kinds_catia(int offset, int slots[ANN_SUBTEXT_SLOTS]);
// The description walk of sub-record 166; the category code is left as
// given when no category is found. The last successful walk is cached.
int get_ann_desc_flags_catia(int offset, int type, int subtype, int dual, int *category_flag, int *category,
                             int *frame_flag, int *frame_code);
// Forgets the cached walk; the walk also forgets it by itself when the
// model or the held description changes.
void forget_ann_desc_cache(void);
int get_ann_desc_subkind_catia(int offset, int *subkind);
// The type, then the description walk with the annotation's own subtype
// and dual flag: -2 (type), -3 (dual flag), -10 (the walk).
int get_ann_walk_flags_catia(int offset, int *type, int *category_flag, int *category, int *frame_flag);
// Number of values of sub-record 164; -2 when it cannot be read.
int get_ann_value_count_catia(int offset, int *count);

struct ann_layout_flags {
    int second_group;
    int dual;
    int category;
    int frame;
    int first_subtexts;
    int second_subtexts;
    int curvilinear_length;
    int link;
};
int get_ann_layout_flags_catia(int offset, ann_layout_flags *flags);
int get_ann_leader_arrangement_catia(int offset, int *leader_position, int *extension_code, int *shift_flag,
                                     int *text_code);

#endif
