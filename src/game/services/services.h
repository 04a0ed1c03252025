#pragma once
// The platform services of the game: ads, the web portal's page bridge, and the promotion,
// link and share elements.
#include "game/services/ads.h"
#include "game/services/portal.h"
#include "game/services/promo.h"
#include "game/services/CrossPromo.h"
