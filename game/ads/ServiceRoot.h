#pragma once

class SDKManager;

// The service root with the game's services on it, in their start order: the ad dispatcher,
// both ad networks and the cross-promotion. Services already on the root are kept.
SDKManager* StartServices();
