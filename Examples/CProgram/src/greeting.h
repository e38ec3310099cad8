/* Declares the greeting, a static string that callers must not free. */
const char* greeting(void);
