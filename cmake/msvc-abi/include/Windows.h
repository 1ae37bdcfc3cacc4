// The standard library's sources spell it so; the header is <windows.h>.
#pragma once
#include <windows.h>
