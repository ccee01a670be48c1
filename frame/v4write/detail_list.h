// The run's list of details already given a sub-part file, one record per
// detail and scale; owned by the per-part driver.
#ifndef QX_FRAME_V4WRITE_DETAIL_LIST_H
#define QX_FRAME_V4WRITE_DETAIL_LIST_H

enum { DETAIL_NAME_SIZE = 86, DETAIL_FILE_NAME_SIZE = 258 };

struct detail_file_record {
    char detail_name[DETAIL_NAME_SIZE];     // the detail's TAG name; empty for a name made without one
    char file_name[DETAIL_FILE_NAME_SIZE];  // the sub-part path without ".model"; empty until chosen
    double scale;                           // the scale the name was made for
    int detail_id;                          // gco id of the detail named
    detail_file_record *next;
};

// Frees every record and empties the list.
void free_detail_list(detail_file_record **list);

#endif
