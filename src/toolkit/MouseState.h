#pragma once

// The value type lives with the drawing layer, which needs it below the toolkit.
#include "graphics/MouseState.h"
