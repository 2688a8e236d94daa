#pragma once
#include <string>
#include "platform/Other.h"
#include "ops/Desktop.h"
