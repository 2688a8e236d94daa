#include "methods/Routine.h"
#include "platform/File.h"
