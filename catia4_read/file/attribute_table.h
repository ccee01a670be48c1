// The project attribute table of CATIA V4 user attributes and the
// attribute entries of elements. Elements carry discrete (1), numeric (2),
// alphanumeric (3) and binary (4) attributes as numbers in their
// sub-records 52 to 55; the table, in sub-record 280 of the model's project
// element or in a project site file (".Attribute.project"), gives each
// number its ident, texts, unit and values. The table is read once per run
// and kept for every model of the run.
#ifndef QX_CATIA4_READ_ATTRIBUTE_TABLE_H
#define QX_CATIA4_READ_ATTRIBUTE_TABLE_H

struct gco_data;

// Status of a number the table does not define.
enum { CAT_ATTR_UNDEFINED = 71, CAT_ATTR_DAMAGED = 72 };
// Texts handed out: at most 80 characters and a NUL.
enum { CAT_ATTR_TEXT_SIZE = 81 };

// Loads the table once: from the project model element of the current
// model, else from the site file of the option read_props_file. A table
// that is cut short or whose counts run past its data is refused with an
// error line and counts as a read failure.
void read_cat_attribute_table(void);
// 1 read, -1 none (tried and failed), 0 not tried yet.
int get_cat_attribute_table_state(void);
// Forgets the table (the next lookup reads it again).
void free_cat_attribute_table(void);

// The number of the attribute of the kind that follows `previous` on the
// element (its DATA record's dw number; 0 the current workspace), the
// first for previous 0; end 1 and next 0 after the last. ier
// CAT_ATTR_DAMAGED, after an error line, when the sub-record's entries run
// past it.
void get_cat_next_attribute(int element, int kind, int previous, int *next, int *end, int *ier);
// Definitions by number; ier 0, or CAT_ATTR_UNDEFINED. Texts are buffers
// of CAT_ATTR_TEXT_SIZE bytes.
void get_discrete_attribute_def(int number, int *value_count, char *ident, char *text, int *ier);
void get_discrete_attribute_value(int number, int i, char *text, int *ier);
void get_numeric_attribute_def(int number, char *unit, char *ident, char *comment, int *ier);
void get_alphanumeric_attribute_def(int number, char *ident, char *text, int *ier);
void get_binary_attribute_def(int number, char *ident, char *text, int *ier);
// The element's own value of a numeric or alphanumeric attribute: found 1
// when it has one.
void get_cat_numeric_value(int element, int number, int *found, double *value, int *ier);
void get_cat_alphanumeric_value(int element, int number, int *found, char *text, int *ier);

// Adders of user attributes (code 44444, flag 'u', the name cut to 80
// characters); 0. A null name or text adds nothing.
int add_cat_text_attribute(gco_data *entry, const char *name, const char *text);
int add_cat_int_attribute(gco_data *entry, const char *name, int value);
int add_cat_double_attribute(gco_data *entry, const char *name, double value);

#endif
