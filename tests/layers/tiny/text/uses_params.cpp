/*
 * Reaches Value() in params from text through a quoted include.
 */
#include "params/value.h"

int Forbidden() { return Value(); }
