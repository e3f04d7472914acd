#include "lobby/on_off_parts.h"
