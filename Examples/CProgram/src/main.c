/*
 * Prints the greeting and exits with 1 if `puts` fails, else 0.
 */
#include <stdio.h>

#include "greeting.h"

int main(void) { return puts(greeting()) < 0; }
