// The weather texts a year can show, for weather 2 to 10.
#pragma once

// Indexed by weather minus 2, so weather 5 reads entry 3, "Average Weather.  Good Year."; only
// weather 2 to 10 has an entry.
inline const char* const kWeatherTexts[] = {
    "Poor Weather Conditions.  Crops Suffer.",  // 2
    "Early Freeze.  Crops Were Affected.",      // 3
    "Flash Floods.  Too Much Rain.",            // 4
    "Average Weather.  Good Year.",             // 5
    "Fine Weather.  Long Summer.",              // 6
    "Good Weather.  Long Summer.",              // 7
    "Fantastic Weather!  Great Year!",          // 8
    "Outstanding Weather!  Crops Flourish!",    // 9
    "Perfect Weather!  Fantastic Crops!",       // 10
};
