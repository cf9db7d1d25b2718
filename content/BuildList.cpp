#include "content/BuildList.h"
