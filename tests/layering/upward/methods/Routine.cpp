#include "methods/Routine.h"
#include "platform/File.h"
#include "services/Wipe.h"
