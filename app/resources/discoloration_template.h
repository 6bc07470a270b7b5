// Template of the dialog of the three Z bands in which the work changes
// colour (217). The texts are the Japanese ones; the dialog puts the few
// English ones over them.
#pragma once

#include "platform/dialog.h"

inline constexpr int IDD_DISCOLORATION = 217;
inline constexpr int DISCOLOR_BAND_BOXES[] = {1017, 1020, 1023};
inline constexpr int DISCOLOR_UPPER_FIELDS[] = {1019, 1021, 1024};
inline constexpr int DISCOLOR_LOWER_FIELDS[] = {1018, 1022, 1025};
inline constexpr int DISCOLOR_UPPER_LABELS[] = {1204, 1206, 1208};
inline constexpr int DISCOLOR_LOWER_LABELS[] = {1205, 1207, 1209};
inline constexpr int DISCOLOR_UPPER_PICKS[] = {1169, 1171, 1173};  // "from Measured Data"
inline constexpr int DISCOLOR_LOWER_PICKS[] = {1170, 1172, 1174};

platform::DialogTemplate DiscolorationTemplate();
