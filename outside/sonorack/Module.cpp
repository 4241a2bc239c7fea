// The Sonorack library's class table, which holds no class yet; the COM server exports over it come from the
// filter layer.
#include <platform/dshow/DllSetup.h>

// One empty entry so the table has an address in this library (registration finds the library's file from
// it); the count keeps every caller off it.
CFactoryTemplate g_Templates[1] = {};
int g_cTemplates = 0;
