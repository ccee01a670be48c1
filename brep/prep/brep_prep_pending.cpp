// Stand-ins of the B-rep preparation services. Each writes one "not built
// yet" line, counts a failure and answers failure, so that the writers go
// the way they go when the service fails. Delete each when its real
// function lands.
#include "brep/prep/brep_prep_pending.h"
