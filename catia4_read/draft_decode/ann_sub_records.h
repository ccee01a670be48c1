// The sub-records 160 to 167 of a CATIA V4 annotation element, read
// through bounded spans (draft_span.h): the codes they hold, the section
// starts of sub-record 161, the positions that depend on the annotation
// (the extension-line and symbol words of sub-record 163) and the walks
// over the variable parts: the leader groups of sub-record 163, the text
// items of sub-record 165 and the descriptions of sub-record 166.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_SUB_RECORDS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_SUB_RECORDS_H

#include "catia4_read/draft_decode/draft_span.h"

// Annotation types as sub-record 160 byte 4 holds them.
enum {
    ANN_DISTANCE = 1,
    ANN_LENGTH = 2,
    ANN_ANGULAR = 3,
    ANN_RADIUS = 4,
    ANN_DIAMETER = 5,
    ANN_CHAMFER = 6,
    ANN_SIMPLE_TEXT = 9,
    ANN_TEXT_LEADER = 15,
};
// Dimension standard codes (sub-record 160 byte 1).
enum { ANN_STD_ISO = 1, ANN_STD_ANSI = 2, ANN_STD_DIN = 3, ANN_STD_JIS = 4, ANN_STD_ASME = 5 };
// Reader types of an annotation element and of a member of its chain, and
// the tag of the chain pointers.
enum { ANN_ELEMENT = 98, ANN_MEMBER = -123, ANN_OTHER_KIND = 95, ANN_CHAIN_TAG = 122 };

// Codes of the walks: one that runs out of sub-record, a description
// class that is not valid.
enum { ANN_RAN_OUT = -4, ANN_BAD_CLASS = -4 };

// Length in bytes of one value block of sub-record 164: 40 when the
// graphism id of the value text (half-word 15) is 48, 32 otherwise. Every
// reader of the value blocks takes it from here.
int ann_value_block_length(int graphism);
// Byte offset of value block k (0-based) of sub-record 164.
int ann_value_block_at(const draft_span *s164, int k);
// Display format codes 6, 7, 8, 9, 12 and 13 are angular.
int is_ann_angular_format(int code);

// Section starts of sub-record 161 from its header: section 2 at double
// word d, section 3 (4-byte reals) at word w, section 4 (half-words) at
// half-word h, section 5 (bytes) at byte b. 0 or SPAN_SHORT.
struct ann_sections {
    int d, w, h, b;
};
int ann_value_sections(const draft_span *s161, ann_sections *out);

// Positions in sub-record 163 (in half-words). P1: the single extension
// line code; P2: the number of symbols. second_group is 1 when byte 4 of
// sub-record 163 is 2, plot4 when byte 2 is 4, single when the code at P1
// is 1.
int ann_ext_code_position(int type, int second_group, int plot4);
int ann_symbols_position(int type, int subtype, int second_group, int plot4, int single);

// Byte 5 of sub-record 163 (types other than chamfers) counts the
// secondary components of the dimension line in its bits above bit 0; the
// dimension line has the main component, those and the second group.
int ann_secondary_count(int byte5);
// Byte of sub-record 163 that holds the size of the second group: 58 for
// angular annotations and length annotations of subtype 2, else 42.
int ann_second_group_at(int type, int subtype);

// One leader group of a text with leader (sub-record 163 from byte 56).
struct ann_leader_group {
    int points;       // signed byte p + 8
    int leader_code;  // byte p + 13
    int size;         // 16 + 24 n bytes, 8 more with an attribute block
};
// The group at byte p; 0 or SPAN_SHORT.
int ann_leader_group_at(const draft_span *s163, int p, ann_leader_group *g);
// Walks the leader groups (their count is half-word 24): the sum of their
// point counts and the leader code of the last one (0 when none).
int walk_ann_leader_groups(const draft_span *s163, int *points, int *last_code);

// The text items of sub-record 165, one after the other.
struct ann_text_walk {
    int count;        // items announced (half-word 1)
    int done;         // items given so far
    int q;            // half-word index of the next item
    int first_group;  // group code of the first item
};
struct ann_text_item {
    int q;       // half-word index of its length half-word
    int length;  // L, in bytes
    int kind;    // byte 2q + 4
    int group;   // byte 2q + 7
};
int start_ann_text_walk(const draft_span *s165, ann_text_walk *w);
// 1 with the next item, 0 when the announced items are all given, or
// ANN_RAN_OUT when the sub-record ends first.
int next_ann_text_item(const draft_span *s165, ann_text_walk *w, ann_text_item *item);

// What the size of a description of sub-record 166 depends on.
struct ann_desc_context {
    int type, subtype;
    int ansi;    // 1 for the ANSI standard
    int dual;    // 1 with a dual value
    int values;  // number of values of sub-record 164 (chamfers)
    int masks;   // low 12 bits of half-word 3: mask A bits 0-4, mask B bits 5-9
};
// Size in bytes of a text description, or of a group description of class
// 40, at byte n of sub-record 166: 16 + 4 for each of the flag bits 0 and 1
// of byte n + 3, bits 4, 5 and 7 of byte n + 1, and, when bit 7 is set,
// bits 0 and 1 of the byte at n + 16 + 4 (bit 0 + bit 1 of byte n + 3).
// 0 or SPAN_SHORT. The text layout reader and the description walk step
// over such descriptions by it.
int ann_text_desc_bytes(const draft_span *s166, int n, int *bytes);

// Size in half-words of a description of class cls, sub-kind w and frame
// nibble f; 0, or ANN_BAD_CLASS for a class that is not valid.
int ann_desc_size(const ann_desc_context *c, int cls, int w, int f, int *size);

#endif
