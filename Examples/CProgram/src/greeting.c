/*
 * Joins two literals at compile time, so `VERSION` must expand to a string literal.
 */
#include "greeting.h"

const char* greeting(void) { return "Hello from version " VERSION; }
