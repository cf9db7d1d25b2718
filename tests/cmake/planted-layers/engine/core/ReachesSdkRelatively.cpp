// Planted: the engine reaches into the SDK stand-ins by a relative path.
#include "../../sdk/ads/Banner.h"
