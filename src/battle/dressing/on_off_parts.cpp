#include "battle/dressing/on_off_parts.h"
