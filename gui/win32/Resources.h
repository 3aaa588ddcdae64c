// Resource numbers shared by Evlora.rc and the code that loads them; plain
// macros, since the resource compiler reads this file too.
#pragma once

// The application icon: the program file's first icon, which Explorer shows.
#define EVLORA_ICON 1
