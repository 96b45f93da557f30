// Start-up shared by every front end, reaching into one of them.
#include "app/desktop/window.h"
