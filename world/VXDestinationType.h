#pragma once

// The kind of a destination marker: the game asks for 1 (fire sites), 3 (the fire station) and
// 4 (fuel stations); the templates also use 2 (car washes) and 5 (toll gates).
enum VXDestinationType : int {
    VXDestination1 = 1,
    VXDestination2 = 2,
    VXDestination3 = 3,
    VXDestination4 = 4,
    VXDestination5 = 5,
};
