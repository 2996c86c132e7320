#pragma once
// Text measuring lives in the text engine (engine/text/font.h).
#include "engine/text/font.h"
