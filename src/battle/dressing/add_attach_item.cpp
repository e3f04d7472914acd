#include "battle/dressing/add_attach_item.h"
