// The role a feature's reference plays, as a number: NX describes each
// reference by a role text ("Tool Body", " Face  from TRIM"); the feature
// readers ask which reference is the tool, the target, a blend's edges, the
// placement face.
#ifndef QX_NX_READ_FEATURES_PARENT_TYPES_H
#define QX_NX_READ_FEATURES_PARENT_TYPES_H

// Parent type codes (0 not recognised).
enum {
    FEAT_PARENT_NONE = 0,
    FEAT_PARENT_TOOL_BODY = 1,
    FEAT_PARENT_TARGET_BODY = 2,
    FEAT_PARENT_BLEND_DEF_EDGE = 3,
    FEAT_PARENT_CHAMFER_DEF_EDGE = 4,
    FEAT_PARENT_BOSS_PARMS = 5,
    FEAT_PARENT_EXTRUDED_REF = 6,
    FEAT_PARENT_TRIM_FACE = 7,
    FEAT_PARENT_RPO_TARGET = 8,
    FEAT_PARENT_EID_REFS = 9,
    FEAT_PARENT_PLANAR_FACE = 10,
    FEAT_PARENT_SWEEP_GUIDE = 11,
    FEAT_PARENT_PLACEMENT_FACE = 12,
    FEAT_PARENT_ROTATION_AXIS = 13,
    FEAT_PARENT_FACE_REF = 14,
    FEAT_PARENT_SMART_POINT = 15,
    FEAT_PARENT_PIERCED_FACE = 16,
    FEAT_PARENT_MIRROR_PLANE = 17,
    FEAT_PARENT_EDGE_REF = 18,
    FEAT_PARENT_RETAINED = 19,
    FEAT_PARENT_SUBDIV_CURVE = 20,
    FEAT_PARENT_ATTACHMENT_FACE = 21,
    FEAT_PARENT_SELECTED_FACES = 22
};

// The parent type of a role text: the built-in table of role beginnings,
// then the file QXL_PARENT_TYPE_FILE names, then (unless
// QXL_NO_EXTRA_LOGIC is set) a search for keywords in the lower-cased text.
int get_feat_parent_type(const char *role);
// The code of the first line of the parent type file whose quoted role
// text occurs in `role`; 0 when none does or the file cannot be opened.
// The file is read once while it stays as it is (its size and time), so
// its faults are reported once; lines are read whole, whatever their length.
int read_parent_type_file(const char *role, const char *path);

#endif
