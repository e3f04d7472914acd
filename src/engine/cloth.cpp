#include "engine/cloth.h"
