#pragma once
#include <string>
#include "ops/Desktop.h"
#include "platform/Other.h"
