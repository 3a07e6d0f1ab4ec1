// The picture box BxPctrF put into the state its settings describe: colours, font and
// automatic redraw. The procedures live with the other apply steps of the settings.
#pragma once
#include "core/settings_apply.h"
