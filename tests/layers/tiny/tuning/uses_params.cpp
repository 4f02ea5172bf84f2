/*
 * Uses params from tuning, with the same quoted include as text.
 */
#include "params/value.h"

int Allowed() { return Value(); }
