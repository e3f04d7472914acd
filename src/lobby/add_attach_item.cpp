#include "lobby/add_attach_item.h"
