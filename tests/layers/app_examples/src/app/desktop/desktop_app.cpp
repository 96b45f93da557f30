// The shipped front end pulling in the test content's components.
#include "app/examples/example_components.h"
